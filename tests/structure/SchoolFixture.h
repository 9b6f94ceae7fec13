#pragma once
// Small helpers shared by the school set-up tests: a school entry as a user would complete it, placed
// periods and substitutions written straight into their tables, and what the week's tables hold.

#include "shell/screens/modVaviDizer.h"
#include "structure/rules/SchoolSetupRules.h"
#include "support/TestDatabase.h"

#include <QStringList>

namespace schoolfixture {

using modVaviDizer::gcnnVaviDizer;
using structure::PeriodRows;
using structure::SchoolEntry;

// Kerala (1) with Kochi (1), and Goa (2) with Panaji (2).
inline void addPlaces(testing::TestDatabase& t) {
    t.addState(1, QStringLiteral("Kerala"));
    t.addState(2, QStringLiteral("Goa"));
    t.addCity(1, 1, QStringLiteral("Kochi"));
    t.addCity(2, 2, QStringLiteral("Panaji"));
}

inline PeriodRows periods(int count, int minutes = 40) {
    PeriodRows rows;
    for (int p = 1; p <= count; ++p)
        rows.push_back({p, structure::periodName(p), minutes});
    return rows;
}

// A complete entry in Kochi with the week given; every period 40 minutes.
inline SchoolEntry entry(int days, int periodsPerDay, int lastDay, int morning = 1, int firstDay = 1) {
    SchoolEntry e;
    e.schoolName = QStringLiteral("Model School");
    e.address1 = QStringLiteral("Main Road");
    e.address2 = QStringLiteral("Ward 4");
    e.stateCode = 1;
    e.cityCode = 1;
    e.pincode = QStringLiteral("682001");
    e.workingDays = days;
    e.periodsPerDay = periodsPerDay;
    e.periodsOnLastDay = lastDay;
    e.periodsInMorning = morning;
    e.firstOriginalDayCode = firstDay;
    e.periods = periods(periodsPerDay);
    return e;
}

// A period placed in the time table ("M" by hand, "1" or "2" by a generation phase).
inline void place(int day, int period, const QString& manual = QStringLiteral("M")) {
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, "
                       "SubjectCode, TeacherCode, Manual, Spare, CC, CT) "
                       "VALUES (1, 1, ?, ?, 0, 1, ?, '', '', '')"),
        {day, period, manual});
}

inline void substitute(int code, int period) {
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO SubstituteAllotment (SACode, LeaveDate, TeacherCode, DayCode, LeaveCode, "
                       "PeriodCode, ClassCode, DivisionCode, SubjectCode, SubstituteScope, "
                       "AssignedTeacherCode) VALUES (?, '2026-01-05', 1, 1, 0, ?, 1, 1, 0, 'S', 2)"),
        {code, period});
}

inline int count(const QString& table) {
    return gcnnVaviDizer.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

// "name:code" of the seven days in OriginalDayCode order.
inline QStringList dayCodes() {
    QStringList l;
    for (const data::Row& r : gcnnVaviDizer.select(
             QStringLiteral("SELECT DayName, DayCode FROM DayMaster ORDER BY OriginalDayCode")))
        l << r.toText(0) + QLatin1Char(':') + r.toText(1);
    return l;
}

// "code:name:minutes" of every PeriodDuration row, code 0 included.
inline QStringList periodTable() {
    QStringList l;
    for (const data::Row& r : gcnnVaviDizer.select(QStringLiteral(
             "SELECT PeriodCode, PeriodName, Minutes FROM PeriodDuration ORDER BY PeriodCode")))
        l << QStringLiteral("%1:%2:%3").arg(r.toText(0), r.toText(1), r.toText(2));
    return l;
}

}   // namespace schoolfixture
