#include "generation/rules/FreePeriodDetails.h"

#include "data/Database.h"

#include <cmath>

namespace generation {

FreePeriods freePeriodsOf(int teacherPeriods, int periodsPerWeek, int workingDays) {
    FreePeriods f;
    f.weekFreePeriods = periodsPerWeek - teacherPeriods;
    const double perDay = double(f.weekFreePeriods) / double(workingDays);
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
    if (workingDays <= 0)
        return noWorkingDaysText();
    try {
        data::Transaction tx(db);
        db.execute(QStringLiteral("DELETE FROM FreePeriodDetails"));
        const data::Rows teachers = db.select(QStringLiteral(
            "SELECT TeacherCode, NoOfPeriods, TeacherName FROM TeacherMaster ORDER BY TeacherCode"));
        for (const data::Row& t : teachers) {
            if (t.isNull(1))
                return teacherWithoutPeriodsText(t.toText(2));   // the guard rolls the rebuild back
            const FreePeriods f = freePeriodsOf(t.toInt(1), periodsPerWeek, workingDays);
            db.execute(QStringLiteral("INSERT INTO FreePeriodDetails VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {t.toInt(0), f.freeType, f.weekFreePeriods, f.halfFreePeriods, f.halfFreePeriods,
                        f.dayFreePeriods, QString(QLatin1String(""))});
        }
        if (mark == TeacherSettingMark::SetTeachers && db.tableExists(QStringLiteral("AGP1TeacherDetails")))
            db.execute(
                QStringLiteral("UPDATE FreePeriodDetails SET TeacherSetting = 'Y' WHERE TeacherCode IN "
                               "(SELECT t.TeacherCode FROM TeacherMaster t JOIN AGP1TeacherDetails a "
                               "ON t.TeacherName = a.TeacherName)"));
        tx.commit();
    } catch (const data::DbError& e) {
        return e.description();
    }
    return {};
}

}   // namespace generation
