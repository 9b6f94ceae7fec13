#pragma once
// The settings of the first generation phase: whether class teachers keep a uniform period, and the
// periods in which up to seven teachers and three subjects must stay free. They live in four tables:
// AGP1Master (the option), AGP1TeacherDetails and AGP1SubjectDetails (one column per period, named by
// the period) and AGP1SubjectTeacherDetails (each set subject's teachers with their weekly periods).
// Everything here takes the database and values, so the second phase can run it without a window.

#include "shell/rules/SchoolWeek.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace data {
class Database;
}

namespace generation {

constexpr int kMaxFreeTeachers = 7;
constexpr int kMaxFreeSubjects = 3;

using shell::Week;

// One row of a settings grid. free[p - 1] is true when the row must stay free in period p.
struct FreeRow {
    QString name;
    int code = 0;
    QString noOfPeriods;   // teachers only: the teacher's weekly periods when picked, as text
    std::vector<bool> free;

    int count() const;
    // The marks in periods that the short last day has; 0 while the last day is not short.
    int lastDayCount(const Week& week) const;
};

struct SubjectTeacher {
    QString subjectName;
    QString teacherName;
    int periods = 0;
};

struct PhaseOneSettings {
    QString uniformPeriod;   // "YES" or "NO"
    std::vector<FreeRow> teachers;
    std::vector<FreeRow> subjects;
    std::vector<SubjectTeacher> subjectTeachers;

    bool uniform() const { return uniformPeriod.trimmed() == QLatin1String("YES"); }
};

// The names of periods 1..n of a day, in period order.
QStringList periodNames(data::Database& db);

bool settingsExist(data::Database& db);

// The saved settings, or nothing when none are saved. Period columns are matched by name: a period the
// tables do not know reads as not free, and a stored column no longer among the periods is ignored, so a
// change of the periods per day since the save never fails a load.
std::optional<PhaseOneSettings> loadPhaseOneSettings(data::Database& db, const QStringList& periods);

// Replaces all four tables in one transaction; on any failure nothing changes and DbError is thrown. An
// option other than "YES" or "NO", more rows than the grids hold, a code that names no teacher or
// subject, one teacher or subject in two rows, marks that are not one per period of `periods`, or weekly
// periods that are no number are refused so, with the text to show.
void saveSettings(data::Database& db, const PhaseOneSettings& settings, const QStringList& periods,
                  const Week& week);

// Empties all four tables in one transaction.
void deleteSettings(data::Database& db);

// The saved settings; when none exist, saves the option "NO" with no teacher or subject first.
PhaseOneSettings ensureSettings(data::Database& db, const Week& week);

// A subject's teachers with their periods in it (counted rows and combined subjects, not combined
// classes), by teacher name.
std::vector<SubjectTeacher> subjectTeachers(data::Database& db, int subjectCode, const QString& subjectName);

// The periods of the week a row's marks take away once the period is marked as well.
int periodsTakenWith(const Week& week, const FreeRow& row, int period);

// The refusal shown when marking the period would leave the teacher fewer periods than allotted, else
// nothing.
std::optional<QString> teacherLimitRefusal(const Week& week, const FreeRow& teacher, int period);

// The same for a subject: one block per teacher of the subject who is over the limit.
std::optional<QString> subjectLimitRefusal(const Week& week, const FreeRow& subject, int period,
                                           const std::vector<SubjectTeacher>& teachers);

// The class-teacher loads behind the uniform period option.
enum class Clash { None, Yellow, Green, Red };

struct ValidityRow {
    int teacherCode = 0;
    QString teacherName;
    std::vector<int> load;      // per period, 1-based period p at index p - 1
    std::vector<Clash> clash;   // the same
};

struct Validity {
    std::vector<ValidityRow> rows;   // every teacher, by name
    bool hasClash = false;

    const ValidityRow* teacher(int teacherCode) const;
};

// For every teacher and period, the days on which class-teacher entries with a uniform period bind the
// teacher there (his own, and those of allotments combined with his), coloured where the uniform option
// cannot be kept: yellow, a class teacher combined in his class with another class teacher of the same
// period; green, more days bound than the period has; red, fewer free days left in the period than
// periods still to place. A later colour of that list replaces an earlier one.
Validity checkClassTeacherClashes(data::Database& db, const Week& week);

// When ClasswiseNoOfWorkingDays is rewritten: when its rows no longer number the classes, or also when
// a row holds more days than the school has.
enum class ClasswiseSync { CountMismatch, CountMismatchOrExcess };

// Keeps one ClasswiseNoOfWorkingDays row per class: rewrites the table at the school's days when `when`
// says so. True when it rewrote.
bool syncClasswiseWorkingDays(data::Database& db, int schoolDays,
                              ClasswiseSync when = ClasswiseSync::CountMismatchOrExcess);

bool phaseOnePeriodsExist(data::Database& db);

}   // namespace generation
