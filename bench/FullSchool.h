#pragma once
// A fully placed week for the benchmarks: every period of every class-division placed, each slot's
// teachers all different (class-division i takes teacher i + 7s of slot s, counted round the teachers).

#include "data/Database.h"

namespace bench {

inline int placeEveryPeriod(data::Database& db, int classes, int divisions, int teachers, int subjects,
                            int days, int periods) {
    data::Transaction t(db);
    data::Statement insert(
        db, QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode,"
                           " SubjectCode, TeacherCode, Manual, Spare, CC, CT)"
                           " VALUES (?, ?, ?, ?, ?, ?, '1', '', '', '')"));
    int rows = 0;
    for (int c = 1; c <= classes; ++c)
        for (int d = 1; d <= divisions; ++d)
            for (int day = 1; day <= days; ++day)
                for (int p = 1; p <= periods; ++p) {
                    const int i = (c - 1) * divisions + (d - 1);
                    const int slot = (day - 1) * periods + (p - 1);
                    insert.bindAll({c, d, day, p, (i + slot) % subjects + 1, (i + 7 * slot) % teachers + 1});
                    insert.next();
                    insert.reset();
                    ++rows;
                }
    t.commit();
    return rows;
}

}   // namespace bench
