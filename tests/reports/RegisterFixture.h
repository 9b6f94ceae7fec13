#pragma once
// A small school for the register tests: a week of 5 days of 8 periods (40 periods), three subjects,
// four teachers and three classes listed out of code order ("10" with divisions A and B comes after
// "9" with A; "XI" last, with A), with no allotment yet. The shared state is loaded as after a login.

#include "support/PdfText.h"
#include "support/ScreenDriver.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace registerfixture {

inline void buildSchool(testing::TestDatabase& t) {
    data::Transaction tx(t.db());
    t.addState(1, "Kerala");
    t.addCity(1, 1, "Kochi");
    t.setSchool(5, 8, 8, 4, 1);
    t.addSubject(1, "Mathematics", "MAT");
    t.addSubject(2, "English", "ENG");
    t.addSubject(3, "Physics", "PHY");
    t.addTeacher(1, "Asha Menon", "ASH", 30);
    t.addTeacher(2, "Bina Rao", "BIN", 20);
    t.addTeacher(3, "Chris D'Souza", "CHR", 25);
    t.addTeacher(4, "Dev Pillai", "DEV", 10);
    t.addClass(1, "10", 2, 2);
    t.addClass(2, "9", 1, 1);
    t.addClass(3, "XI", 1, 3);
    tx.commit();
    modVaviDizer::LoadSchoolTimings();
}

// A row that a combined teacher ("CT") or combined class ("CC") entry added to its group.
inline void addSystemRow(data::Database& db, const QString& kind, int teacher, int classCode, int division,
                         int subject, int periods) {
    const bool ct = kind == QLatin1String("CT");
    db.execute(
        QStringLiteral("INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                       "NoOfSectionPeriods, CTGroupNo, CCGroupNo, CTSystem, CCSystem) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {teacher, classCode, division, subject, periods, ct ? 1 : 0, ct ? 0 : 1,
         ct ? QStringLiteral("Y") : QString(), ct ? QString() : QStringLiteral("Y")});
}

using testing::gridLines;

// A page's lines with their runs of blanks made one, as a test compares them with what it expects.
inline QStringList simplifiedLines(const QString& page) {
    QStringList lines;
    for (const QString& l : testing::nonEmptyLines(page))
        lines << l.simplified();
    return lines;
}

}   // namespace registerfixture
