/*
 * Works out each teacher's free periods from the week's periods and the working days, and keeps
 * FreePeriodDetails in step with TeacherMaster. buildFreePeriodDetails reads every teacher in code
 * order, computes seven values per teacher through freePeriodsOf, compares them with the stored
 * rows and rewrites the table only where they differ, all in one transaction. Problems come back
 * as message text, never as exceptions; an empty result means success.
 */
#include "generation/rules/FreePeriodDetails.h"

#include "data/Database.h"

#include <QSet>
#include <array>
#include <cmath>
#include <vector>

namespace generation {

FreePeriods freePeriodsOf(int teacherPeriods, int periodsPerWeek, int workingDays) {
    FreePeriods f;
    f.weekFreePeriods = periodsPerWeek - teacherPeriods;
    const double perDay = double(f.weekFreePeriods) / double(workingDays);
    // Example: 40 periods a week, 34 taught, 6 days gives 6 free a week, 1.0 a day, type 1, 1 a
    // day, 0 per half; two or more a day is type 2, and anything below one, negative shares
    // included, is type 3.
    f.freeType = perDay >= 2.0 ? 2 : perDay >= 1.0 ? 1 : 3;
    // floor, not truncation: a teacher over the week has a negative share, and -0.4 must give -1.
    f.dayFreePeriods = int(std::floor(perDay));
    f.halfFreePeriods = int(std::floor(double(f.dayFreePeriods) / 2.0));
    return f;
}

QString noWorkingDaysText() {
    return QStringLiteral(
        "The school has no working days.\rThe free periods of the teachers cannot be worked "
        "out; enter the working days in School Setup.");
}

QString teacherWithoutPeriodsText(const QString& teacherName) {
    return QStringLiteral("The number of periods of the teacher \"%1\" is not entered.\rThe free periods of "
                          "the teachers cannot be worked out.")
        .arg(teacherName);
}

QString buildFreePeriodDetails(data::Database& db, int periodsPerWeek, int workingDays,
                               TeacherSettingMark mark) {
    // Checked before freePeriodsOf divides by the days, so zero or negative days never reach the
    // division.
    if (workingDays <= 0)
        return noWorkingDaysText();
    try {
        data::Transaction tx(db);
        QSet<int> marked;
        // With SetTeachers and the settings table present, teachers whose name appears in
        // AGP1TeacherDetails are marked; otherwise no teacher is.
        if (mark == TeacherSettingMark::SetTeachers && db.tableExists(QStringLiteral("AGP1TeacherDetails")))
            for (const data::Row& r : db.select(
                     QStringLiteral("SELECT t.TeacherCode FROM TeacherMaster t JOIN AGP1TeacherDetails a "
                                    "ON t.TeacherName = a.TeacherName")))
                marked.insert(r.toInt(0));
        using Values = std::array<int, 7>;   // the seven columns; the mark as 1 ("Y") or 0 ("")
        std::vector<Values> rows;
        for (const data::Row& t : db.select(QStringLiteral(
                 "SELECT TeacherCode, NoOfPeriods, TeacherName FROM TeacherMaster ORDER BY TeacherCode"))) {
            if (t.isNull(1))
                return teacherWithoutPeriodsText(t.toText(2));   // the guard rolls the rebuild back
            const FreePeriods f = freePeriodsOf(t.toInt(1), periodsPerWeek, workingDays);
            // The one half value fills both the first-half and the second-half columns.
            rows.push_back({t.toInt(0), f.freeType, f.weekFreePeriods, f.halfFreePeriods, f.halfFreePeriods,
                            f.dayFreePeriods, marked.contains(t.toInt(0)) ? 1 : 0});
        }
        // The generation opens this rebuild again and again on a school that has not changed: a table
        // that already holds these rows is left as it is.
        std::vector<Values> stored;
        bool comparable = true;
        {   // finished before the table is written
            data::Statement read(
                db, QStringLiteral("SELECT TeacherCode, FreeType, WeekFreePeriods, "
                                   "FirstHalfFreePeriods, SecondHalfFreePeriods, DayFreePeriods, "
                                   "TeacherSetting FROM FreePeriodDetails ORDER BY rowid"));
            // A NULL in any of the six numbers, or a setting other than "Y" or empty, makes the
            // stored rows not comparable and stops the reading, so the table is rewritten.
            while (comparable && read.next()) {
                Values v{};
                for (int i = 0; i < 6 && comparable; ++i) {
                    comparable = !read.columnIsNull(i);
                    v[size_t(i)] = int(read.columnInt(i));
                }
                const QByteArrayView setting = read.columnBytes(6);
                comparable = comparable && !read.columnIsNull(6) && (setting.isEmpty() || setting == "Y");
                v[6] = setting == "Y" ? 1 : 0;
                stored.push_back(v);
            }
        }
        // Vectors compare element by element, so a different row count, or stored rows in another
        // order than the teachers' codes, also forces the rewrite.
        if (!comparable || stored != rows) {
            db.execute(QStringLiteral("DELETE FROM FreePeriodDetails"));
            data::Statement insert(
                db, QStringLiteral("INSERT INTO FreePeriodDetails VALUES (?, ?, ?, ?, ?, ?, ?)"));
            for (const Values& v : rows) {
                // The one prepared insert is reset and bound again for each row, and next is
                // stepped until it reports no more.
                insert.reset();
                insert.bindAll(
                    {v[0], v[1], v[2], v[3], v[4], v[5], v[6] ? QStringLiteral("Y") : QStringLiteral("")});
                while (insert.next()) {
                }
            }
        }
        tx.commit();
    } catch (const data::DbError& e) {
        // The transaction guard, never committed on this path, leaves the table as it was before
        // the rebuild began.
        return e.description();
    }
    return {};
}

}   // namespace generation
