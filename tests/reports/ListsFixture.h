#pragma once
// The school of the register tests (RegisterFixture.h) with what the lists of the Reports menu show:
// two class teachers (one of them without a uniform period) and one whose class is gone, teachers'
// dates and addresses, combined groups of two kinds, and placed periods.

#include "reports/RegisterFixture.h"

#include "output/Report.h"
#include "shell/screens/ReportPreview.h"

#include <QTemporaryDir>

namespace listsfixture {

using namespace registerfixture;

inline void place(data::Database& db, int teacher, int day, int period, int subject, int classCode = 1) {
    db.execute(QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode,"
                              " SubjectCode, TeacherCode, Manual, Spare, CC, CT)"
                              " VALUES (?, 1, ?, ?, ?, ?, 'M', '', '', '')"),
               {classCode, day, period, subject, teacher});
}

// Teachers 1 Asha Menon, 2 Bina Rao, 3 Chris D'Souza, 4 Dev Pillai (RegisterFixture.h).
inline void buildLists(testing::TestDatabase& t) {
    buildSchool(t);
    data::Database& db = t.db();
    data::Transaction tx(db);
    // Class teachers: Asha of 10/B (class code 1) with period 3, Chris of 9/A (class code 2) without one,
    // Dev of a class that no longer exists.
    db.execute("UPDATE TeacherMaster SET ClassCode = 1, DivisionCode = 2, SubjectCode = 2, PeriodCode = 3"
               " WHERE TeacherCode = 1");
    db.execute("UPDATE TeacherMaster SET ClassCode = 2, DivisionCode = 1, SubjectCode = 1, PeriodCode = 0"
               " WHERE TeacherCode = 3");
    db.execute(
        "UPDATE TeacherMaster SET ClassCode = 9, DivisionCode = 1, SubjectCode = 1 WHERE TeacherCode = 4");
    // Dates: Asha all three, Bina none, Chris only a birth date.
    db.execute("UPDATE TeacherMaster SET DOB = '1980-02-29', JoiningDate = '2005-06-01',"
               " WeddingDate = '2008-11-30' WHERE TeacherCode = 1");
    db.execute(
        "UPDATE TeacherMaster SET DOB = NULL, JoiningDate = NULL, WeddingDate = NULL WHERE TeacherCode = 2");
    db.execute("UPDATE TeacherMaster SET DOB = '1975-01-05', JoiningDate = NULL, WeddingDate = NULL"
               " WHERE TeacherCode = 3");
    // Addresses: Asha in full, Bina none at all, Chris a city without pincode.
    db.execute("UPDATE TeacherMaster SET Address1 = '12 Hill Road', Address2 = 'Fort', CityCode = 1,"
               " Pincode = '682001' WHERE TeacherCode = 1");
    db.execute("UPDATE TeacherMaster SET Address1 = '', Address2 = '', CityCode = 0, Pincode = ''"
               " WHERE TeacherCode = 2");
    db.execute("UPDATE TeacherMaster SET Address1 = 'Lane \"B\"', Address2 = '', CityCode = 1, Pincode = ''"
               " WHERE TeacherCode = 3");
    tx.commit();
}

// Allotment rows in combined groups: combined teacher groups 3 (Bina's two rows) and 8 (Chris's and
// Dev's rows), combined subject group 5 (Asha's and Dev's rows).
inline void buildGroups(testing::TestDatabase& t) {
    data::Database& db = t.db();
    data::Transaction tx(db);
    t.addAllotment(2, 1, 1, 2, 4);
    t.addAllotment(2, 1, 2, 2, 4);
    t.addAllotment(3, 2, 1, 3, 5);
    t.addAllotment(4, 3, 1, 3, 5);
    t.addAllotment(1, 1, 1, 1, 6);
    db.execute("UPDATE WorkAllotmentEntry SET CTGroupNo = 3 WHERE TeacherCode = 2");
    db.execute("UPDATE WorkAllotmentEntry SET CTGroupNo = 8 WHERE TeacherCode IN (3, 4)");
    db.execute("UPDATE WorkAllotmentEntry SET CPGroupNo = 5 WHERE TeacherCode IN (1, 4)");
    tx.commit();
}

// Placed periods of 40 minutes each: Asha in periods 1 to 3 of day 1 (Mathematics), Bina in period 1
// of day 2 (English), Dev in periods 1 and 2 of day 1 (Mathematics); Chris in none.
inline void placePeriods(testing::TestDatabase& t) {
    data::Transaction tx(t.db());
    for (int p = 1; p <= 3; ++p)
        place(t.db(), 1, 1, p, 1, 1);
    place(t.db(), 2, 2, 1, 2, 2);
    place(t.db(), 4, 1, 1, 1, 3);
    place(t.db(), 4, 1, 2, 1, 3);
    tx.commit();
}

// The page texts of a report rendered to PDF, each page's lines with their runs of blanks made one.
inline QList<QStringList> printedPages(const output::Report& r, const QTemporaryDir& dir) {
    const QString pdf = dir.filePath(r.layoutName + QStringLiteral(".pdf"));
    output::renderToPdf(r, pdf);
    QList<QStringList> pages;
    for (const QString& page : testing::pdfPages(pdf))
        pages << simplifiedLines(page);
    return pages;
}

}   // namespace listsfixture
