#pragma once
// Each teacher's free periods in an average working day, and from them the free-period type that the
// first generation phase consults before it gives a teacher one more period on a day. The table is
// rebuilt whole, from the teacher master and the school's week, each time the generation starts.

#include <QString>

namespace data {
class Database;
}

namespace generation {

// The free-period figures of one teacher for a week of periodsPerWeek periods over workingDays days
// (workingDays above 0).
struct FreePeriods {
    int freeType = 0;          // 2: F of 2 or more; 1: F from 1 up to 2; 3: F below 1
    int weekFreePeriods = 0;   // W = periodsPerWeek - the teacher's periods
    int halfFreePeriods = 0;   // h = floor(b / 2), for each half of the day
    int dayFreePeriods = 0;    // b = floor(F), F = W / workingDays
};
FreePeriods freePeriodsOf(int teacherPeriods, int periodsPerWeek, int workingDays);

// Which teachers a rebuild marks "Y" in TeacherSetting: none, or those the first phase's teacher
// settings name (by name; a missing settings table names nobody).
enum class TeacherSettingMark { None, SetTeachers };

// Replaces every FreePeriodDetails row by one row per teacher, in one transaction. On a failure the
// rows of the previous rebuild stay and the result is the text to show; an empty text means done.
// A week without working days, or a teacher without a number of periods, is such a failure.
QString buildFreePeriodDetails(data::Database& db, int periodsPerWeek, int workingDays,
                               TeacherSettingMark mark = TeacherSettingMark::None);

QString noWorkingDaysText();
QString teacherWithoutPeriodsText(const QString& teacherName);

}   // namespace generation
