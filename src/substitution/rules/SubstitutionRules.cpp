/*
 * Works out and records substitute periods. A teacher's day is read from the timetable rows
 * (VaviDizer) with the periods already covered for him, and it is laid out as a grid whose cells
 * carry the lesson codes. For a chosen period, the other teachers who may take it are evaluated
 * against the timetable and the existing substitute rows and shown as a candidate grid.
 * allotSubstitute repeats every check inside one transaction before it replaces the period's
 * earlier row and writes the new one. Leave codes 0, 1 and 2 are the full day, first half and
 * second half, with the split given by the week's morning periods; period p sits at index p - 1.
 */
#include "substitution/rules/SubstitutionRules.h"

#include "data/Database.h"
#include "data/Dates.h"
#include "shell/rules/ComboEntry.h"
#include "shell/rules/SchoolWeek.h"
#include "shell/rules/SharedRoutines.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

namespace substitution {

using shell::Shade;
using shell::WeekGrid;

// Codes outside 0 to 2 give an empty text, which choiceRefusal takes as an unknown leave type.
QString leaveText(int leaveCode) {
    switch (leaveCode) {
    case 0:
        return QStringLiteral("Full Day");
    case 1:
        return QStringLiteral("First Half");
    case 2:
        return QStringLiteral("Second Half");
    default:
        return {};
    }
}

// A full day counts as "1" and either half as "0.5"; any other code gives an empty text.
QString leaveDays(int leaveCode) {
    return leaveCode == 0                     ? QStringLiteral("1")
           : leaveCode == 1 || leaveCode == 2 ? QStringLiteral("0.5")
                                              : QString();
}

// The C locale makes the name independent of the system language, so it can be matched against
// DayMaster's DayName.
QString weekdayName(const QDate& date) { return QLocale::c().toString(date, QStringLiteral("dddd")); }

int dayCodeOfDate(data::Database& db, const QDate& date) {
    return db
        .scalar(QStringLiteral("SELECT DayCode FROM DayMaster WHERE DayName = ? AND DayCode > 0"),
                {weekdayName(date)})
        .toInt();
}

// A negative period count is taken as 0, giving an empty vector.
std::vector<bool> coveredPeriods(data::Database& db, const QDate& date, int dayCode, int teacherCode,
                                 int periods) {
    std::vector<bool> covered(size_t(std::max(0, periods)), false);
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT DISTINCT PeriodCode FROM SubstituteAllotment"
                                  " WHERE LeaveDate = ? AND DayCode = ? AND TeacherCode = ?"),
                   {data::storedDate(date), dayCode, teacherCode})) {
        // A row beyond the day (the week shortened since) has no column to show it in.
        const int p = r.toInt(0);
        if (p >= 1 && p <= periods)
            covered[size_t(p - 1)] = true;
    }
    return covered;
}

// Each period of the day starts as a Lesson holding only its period number, so free periods stay
// in the vector. A teacher code of 0 or below reads no lessons but still reads the covered
// periods.
TeacherDay teacherDay(data::Database& db, const shell::Week& week, const QDate& date, int dayCode,
                      int teacherCode) {
    TeacherDay day;
    day.periods = std::max(0, week.periodsOnDay(dayCode));
    day.lessons.resize(size_t(day.periods));
    for (int p = 1; p <= day.periods; ++p)
        day.lessons[size_t(p - 1)].period = p;
    if (teacherCode > 0)
        for (const data::Row& r : db.select(
                 QStringLiteral(
                     "SELECT c.ClassName, d.DivisionName, b.SubjectShortName, a.ClassCode, a.DivisionCode,"
                     " a.SubjectCode, a.PeriodCode FROM VaviDizer a"
                     " JOIN SubjectMaster b ON a.SubjectCode = b.SubjectCode"
                     " JOIN ClassDivisionMaster c ON a.ClassCode = c.ClassCode"
                     " JOIN ClassDivisionDetails d ON a.ClassCode = d.ClassCode AND a.DivisionCode = "
                     "d.DivisionCode"
                     " WHERE a.TeacherCode = ? AND a.DayCode = ? ORDER BY a.rowid"),
                 {teacherCode, dayCode})) {
            // Rows come in storage order, so when two rows share a period the later one overwrites
            // the earlier; periods outside the day are skipped.
            const int p = r.toInt(6);
            if (p < 1 || p > day.periods)
                continue;
            day.lessons[size_t(p - 1)] = {p,           r.toInt(3),  r.toInt(4), r.toInt(5),
                                          r.toText(0), r.toText(1), r.toText(2)};
        }
    day.covered = coveredPeriods(db, date, dayCode, teacherCode, day.periods);
    return day;
}

namespace {

// With 4 morning periods, the first half is periods 1 to 4 and the second half 5 onward; the final
// return is reached only for a value outside the three enumerators.
bool inHalf(int period, LeaveType leave, int morningPeriods) {
    switch (leave) {
    case LeaveType::FirstHalf:
        return period <= morningPeriods;
    case LeaveType::SecondHalf:
        return period > morningPeriods;
    case LeaveType::FullDay:
        return true;
    }
    return false;
}

}   // namespace

// Only periods with a class are returned. Example: lessons in periods 2, 5 and 7, 4 morning
// periods and FirstHalf leave give {2}.
std::vector<int> periodsToCover(const TeacherDay& day, LeaveType leave, int morningPeriods) {
    std::vector<int> periods;
    for (const Lesson& l : day.lessons)
        if (l.hasClass() && inHalf(l.period, leave, morningPeriods))
            periods.push_back(l.period);
    return periods;
}

// Row 0 holds the headers "P1", "P2", and so on; rows 1 to 3 hold class, division and subject. A
// day of zero periods gets two blank columns and no lesson data.
WeekGrid periodsGrid(const TeacherDay& day) {
    QStringList headers;
    for (int p = 1; p <= day.periods; ++p)
        headers << QStringLiteral("P%1").arg(p);
    const bool empty = headers.isEmpty();
    if (empty)
        headers = QStringList{QString(), QString()};
    WeekGrid g = WeekGrid::list(headers);
    for (int c = 0; c < headers.size(); ++c)
        g.column(c) = {shell::CellAlign::Center, headers[c] + QString(9, QLatin1Char(' '))};
    for (int r = 0; r < 3; ++r)
        g.addRow();
    if (empty)
        return g;
    for (const Lesson& l : day.lessons) {
        const int c = l.period - 1;
        g.setText(1, c, l.className);
        g.setText(2, c, l.divisionName);
        g.setText(3, c, l.subjectShortName);
        // The class, division and subject codes ride on the row-1 cell, where lessonCodesAt reads
        // them back.
        g.cell(1, c).data = QVariantList{l.classCode, l.divisionCode, l.subjectCode};
        // The bounds check keeps a short `covered` vector from being indexed past its end; such a
        // period shades white.
        const bool covered = size_t(c) < day.covered.size() && day.covered[size_t(c)];
        for (int r = 1; r <= 3; ++r)
            g.setShade(r, c, covered ? Shade::LightGreen : Shade::White);
    }
    return g;
}

// A grid without a row 1, a column out of range or a cell without exactly three codes gives the
// default LessonCodes.
LessonCodes lessonCodesAt(const WeekGrid& grid, int column) {
    if (grid.rowCount() < 2 || column < 0 || column >= grid.columnCount())
        return {};
    const QVariantList codes = grid.cell(1, column).data.toList();
    if (codes.size() != 3)
        return {};
    return {codes[0].toInt(), codes[1].toInt(), codes[2].toInt()};
}

QString refusalText(LeaveRefusal refusal) {
    switch (refusal) {
    case LeaveRefusal::AssignedAsSubstitute:
        return kAssignedAsSubstituteText;
    case LeaveRefusal::CoverOutsideHalf:
        return kCoverOutsideHalfText;
    case LeaveRefusal::None:
        break;
    }
    return {};
}

// For a full day, any cover the teacher gives on the date counts; for a half, only cover of a
// teacher absent for the same half. Example: asking FirstHalf while covering a SecondHalf absence
// is allowed, but covering a full-day absence is not.
bool isAssignedAsSubstitute(data::Database& db, const QDate& date, int teacherCode, LeaveType leave) {
    const QString stored = data::storedDate(date);
    const bool sameHalf =
        leave == LeaveType::FullDay
            ? db.exists(
                  QStringLiteral(
                      "SELECT 1 FROM SubstituteAllotment WHERE LeaveDate = ? AND AssignedTeacherCode = ?"),
                  {stored, teacherCode})
            : db.exists(QStringLiteral("SELECT 1 FROM SubstituteAllotment WHERE LeaveDate = ?"
                                       " AND AssignedTeacherCode = ? AND LeaveCode = ?"),
                        {stored, teacherCode, int(leave)});
    // Covering for a teacher absent all day contradicts either half of his own day.
    return sameHalf || db.exists(QStringLiteral("SELECT 1 FROM SubstituteAllotment WHERE LeaveDate = ?"
                                                " AND AssignedTeacherCode = ? AND LeaveCode = 0"),
                                 {stored, teacherCode});
}

// The check looks at the half the teacher would still be present for. Example: with 4 morning
// periods and 8 periods a day, FirstHalf looks for rows covering periods 5 to 8. `from <= to`
// skips the query when that half has no periods.
bool hasCoverOutsideHalf(data::Database& db, const shell::Week& week, const QDate& date, int dayCode,
                         int teacherCode, LeaveType leave) {
    int from = 0, to = 0;
    switch (leave) {
    case LeaveType::FullDay:
        return false;
    case LeaveType::FirstHalf:
        from = week.morningPeriods + 1;
        to = week.periodsPerDay;
        break;
    case LeaveType::SecondHalf:
        from = 1;
        to = week.morningPeriods;
        break;
    }
    return from <= to &&
           db.exists(QStringLiteral("SELECT 1 FROM SubstituteAllotment WHERE LeaveDate = ? AND DayCode = ?"
                                    " AND TeacherCode = ? AND PeriodCode BETWEEN ? AND ?"),
                     {data::storedDate(date), dayCode, teacherCode, from, to});
}

// Any scope other than SameClass is stored as "A".
QString scopeCode(Scope scope) {
    return scope == Scope::SameClass ? QStringLiteral("S") : QStringLiteral("A");
}

// A full-day code, or both halves together, make a whole day.
OwnLeave ownLeaveOf(const std::set<int>& codes) {
    if (codes.count(0) || (codes.count(1) && codes.count(2)))
        return OwnLeave::WholeDay;
    if (codes.count(1))
        return OwnLeave::FirstHalf;
    if (codes.count(2))
        return OwnLeave::SecondHalf;
    return OwnLeave::None;
}

namespace {

// Each teacher's leave codes as absent teacher on the date and day; one teacher's, or everyone's (0).
QHash<int, std::set<int>> leaveCodes(data::Database& db, const QDate& date, int dayCode,
                                     int teacherCode = 0) {
    QHash<int, std::set<int>> codes;
    const QString sql = QStringLiteral("SELECT DISTINCT TeacherCode, LeaveCode FROM SubstituteAllotment"
                                       " WHERE LeaveDate = ? AND DayCode = ?");
    data::Params params{data::storedDate(date), dayCode};
    // The parameter is appended only together with the extra condition below.
    if (teacherCode > 0)
        params.push_back(teacherCode);
    for (const data::Row& r :
         db.select(teacherCode > 0 ? sql + QStringLiteral(" AND TeacherCode = ?") : sql, params))
        codes[r.toInt(0)].insert(r.toInt(1));
    return codes;
}

// Each row is a teacher code and a count; GROUP BY in the callers' SQL gives one row per teacher.
QHash<int, int> countsByTeacher(data::Database& db, const QString& sql, const data::Params& params) {
    QHash<int, int> counts;
    for (const data::Row& r : db.select(sql, params))
        counts.insert(r.toInt(0), r.toInt(1));
    return counts;
}

// The candidates of the list that may take the period, with their figures; a few queries for the whole
// list whatever its length.
std::vector<Candidate> evaluate(data::Database& db, const PeriodChoice& choice,
                                const std::vector<shell::ComboEntry>& list) {
    // Teachers with their own lesson in the chosen day and period are dropped from the list.
    const QString date = data::storedDate(choice.date);
    std::set<int> busy;
    for (const data::Row& r :
         db.select(QStringLiteral(
                       "SELECT DISTINCT TeacherCode FROM VaviDizer WHERE DayCode = ? AND PeriodCode = ?"),
                   {choice.dayCode, choice.period}))
        busy.insert(r.toInt(0));
    // A period of a combined class row is not one of the teacher's own lessons.
    const QHash<int, int> lessons =
        countsByTeacher(db,
                        QStringLiteral("SELECT TeacherCode, count(*) FROM VaviDizer WHERE DayCode = ?"
                                       " AND (CC IS NULL OR CC = '') GROUP BY TeacherCode"),
                        {choice.dayCode});
    // The number of substitute periods each teacher already takes on this date and day.
    const QHash<int, int> assigned = countsByTeacher(
        db,
        QStringLiteral("SELECT AssignedTeacherCode, count(*) FROM SubstituteAllotment WHERE LeaveDate = ?"
                       " AND DayCode = ? GROUP BY AssignedTeacherCode"),
        {date, choice.dayCode});
    // Whom each teacher covers in the chosen period: the first row stored counts.
    QHash<int, int> coversFor;
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT AssignedTeacherCode, TeacherCode FROM SubstituteAllotment"
                                  " WHERE LeaveDate = ? AND DayCode = ? AND PeriodCode = ? ORDER BY SACode"),
                   {date, choice.dayCode, choice.period}))
        if (!coversFor.contains(r.toInt(0)))
            coversFor.insert(r.toInt(0), r.toInt(1));
    const QHash<int, std::set<int>> leaves = leaveCodes(db, choice.date, choice.dayCode);

    std::vector<Candidate> candidates;
    for (const shell::ComboEntry& n : list) {
        // Codes of 0 or below, the absent teacher and busy teachers are never candidates.
        if (n.code <= 0 || n.code == choice.absentTeacher || busy.count(n.code))
            continue;
        Candidate c;
        c.teacherCode = n.code;
        c.name = n.name;
        // Example: 8 periods a day and 6 own lessons give 2 free; 8 own lessons give 0, and the
        // teacher is dropped.
        c.free = choice.periodsOfDay - lessons.value(n.code);
        if (c.free <= 0)
            continue;
        c.assigned = assigned.value(n.code);
        // YesThis when the teacher already covers this same absent teacher in the period, YesOther
        // when he covers someone else; otherwise Allot keeps its default.
        if (const auto it = coversFor.constFind(n.code); it != coversFor.constEnd())
            c.allot = *it == choice.absentTeacher ? Candidate::Allot::YesThis : Candidate::Allot::YesOther;
        c.ownLeave = ownLeaveOf(leaves.value(n.code));
        candidates.push_back(c);
    }
    return candidates;
}

}   // namespace

OwnLeave checkLeaveCode(data::Database& db, int teacherCode, const QDate& date, int dayCode) {
    return ownLeaveOf(leaveCodes(db, date, dayCode, teacherCode).value(teacherCode));
}

// Example: full-day leave chosen, period 6, 4 morning periods and codes {2}: 6 is past the
// morning, so code 2 is checked and the result is true; codes {1} give false.
bool onLeaveInPeriod(const std::set<int>& codes, const PeriodChoice& choice) {
    if (codes.count(0) || codes.count(int(choice.leave)))
        return true;
    // With a half chosen, the period list offers only periods of that half.
    if (choice.leave != LeaveType::FullDay)
        return false;
    return codes.count(choice.period > choice.morningPeriods ? 2 : 1) > 0;
}

bool isOnLeaveInPeriod(data::Database& db, int teacherCode, const PeriodChoice& choice) {
    return onLeaveInPeriod(leaveCodes(db, choice.date, choice.dayCode, teacherCode).value(teacherCode),
                           choice);
}

std::vector<Candidate> freeTeachers(data::Database& db, const PeriodChoice& choice, Scope scope) {
    // A period, day or absent teacher of 0 or below gives an empty list without any query.
    if (choice.period <= 0 || choice.dayCode <= 0 || choice.absentTeacher <= 0)
        return {};
    QString sql = QStringLiteral("SELECT DISTINCT a.TeacherCode, b.TeacherName FROM WorkAllotmentEntry a"
                                 " JOIN TeacherMaster b ON a.TeacherCode = b.TeacherCode"
                                 " WHERE a.TeacherCode <> ? AND a.TeacherCode > 0");
    data::Params params{choice.absentTeacher};
    // SameClass keeps only teachers with a work allotment in the chosen class and division;
    // otherwise every teacher with any allotment is listed.
    if (scope == Scope::SameClass) {
        sql += QStringLiteral(" AND a.ClassCode = ? AND a.DivisionCode = ?");
        params.insert(params.end(), {choice.classCode, choice.divisionCode});
    }
    std::vector<shell::ComboEntry> list;
    for (const data::Row& r :
         db.select(sql + QStringLiteral(" ORDER BY b.TeacherName, a.TeacherCode"), params))
        list.push_back({r.toInt(0), r.toText(1)});
    return evaluate(db, choice, list);
}

// The widths are header-shaped strings sized by their length. `widths` and `aligns` have six
// entries each, so the headers must not number more than six.
WeekGrid candidatesGrid(const std::vector<Candidate>& candidates) {
    static const QStringList widths{
        QStringLiteral("Sl.No. "),
        QStringLiteral("Teacher Name                                                 "),
        QStringLiteral("Free Periods "),
        QStringLiteral("Substitute Assigned "),
        QStringLiteral("Available Free Periods "),
        QStringLiteral("Allot               ")};
    static const shell::CellAlign aligns[] = {shell::CellAlign::Right,  shell::CellAlign::Left,
                                              shell::CellAlign::Right,  shell::CellAlign::Center,
                                              shell::CellAlign::Center, shell::CellAlign::Center};
    QStringList headers;
    for (QLatin1StringView h : kCandidateHeaders)
        headers << h;
    WeekGrid g = WeekGrid::list(headers);
    for (int c = 0; c < headers.size(); ++c)
        g.column(c) = {aligns[c], widths[c]};
    int serial = 0;
    for (const Candidate& cand : candidates) {
        const int r = g.addRow();
        g.setText(r, SlNo, QString::number(++serial));
        g.setText(r, Name, cand.name);
        g.cell(r, Name).data = cand.teacherCode;
        g.setText(r, Free, QString::number(cand.free));
        g.setText(r, Assigned, QString::number(cand.assigned));
        g.setText(r, Available, QString::number(cand.available()));
        g.setText(r, AllotColumn,
                  cand.allot == Candidate::Allot::No ? QStringLiteral("NO") : QStringLiteral("YES"));
        // Green marks a teacher already covering this absent teacher in the period; grey marks one
        // covering someone else.
        if (cand.allot != Candidate::Allot::No)
            g.setShade(r, AllotColumn,
                       cand.allot == Candidate::Allot::YesThis ? Shade::LightGreen : Shade::Grey);
        // The name's shade shows the candidate's own leave that day.
        switch (cand.ownLeave) {
        case OwnLeave::FirstHalf:
            g.setShade(r, Name, Shade::Lavender);
            break;
        case OwnLeave::SecondHalf:
            g.setShade(r, Name, Shade::Rose);
            break;
        case OwnLeave::WholeDay:
            g.setShade(r, Name, Shade::LightBlue);
            break;
        case OwnLeave::None:
            break;
        }
    }
    // The trailing empty row carries no teacher code, so candidateCodeAt returns 0 for it.
    g.addRow();
    return g;
}

int candidateCodeAt(const WeekGrid& grid, int row) {
    // Header rows, rows past the end and a grid without the Name column give 0, as does a row
    // whose Name cell holds no code.
    if (row < grid.headerRows() || row >= grid.rowCount() || grid.columnCount() <= Name)
        return 0;
    return grid.cell(row, Name).data.toInt();
}

namespace {

// What makes a choice one the screen can never hand over; empty when it is sound.
QString choiceRefusal(data::Database& db, const shell::Week& week, const PeriodChoice& choice,
                      int substituteTeacher) {
    // The checks run in order and only the first failure is reported.
    if (!choice.date.isValid())
        return QStringLiteral("Select The Leave Date");
    if (leaveText(int(choice.leave)).isEmpty())
        return QStringLiteral("Leave Code %1 Is Not A Leave Type").arg(int(choice.leave));
    // The day code must be positive and must be the day that the date falls on, looked up by
    // weekday name.
    if (choice.dayCode <= 0 || dayCodeOfDate(db, choice.date) != choice.dayCode)
        return QStringLiteral("The Leave Date %1 Does Not Fall On The Selected Day")
            .arg(data::displayDate(choice.date));
    // The period list offers only the periods of the chosen half; a half-day leave never covers another.
    if (!inHalf(choice.period, choice.leave, week.morningPeriods))
        return QStringLiteral("Period %1 Does Not Come Under The Selected Leave Type").arg(choice.period);
    if (substituteTeacher <= 0 ||
        !db.exists(QStringLiteral("SELECT 1 FROM TeacherMaster WHERE TeacherCode = ?"), {substituteTeacher}))
        return data::kSaveRefusedText;
    return {};
}

}   // namespace

AllotResult allotSubstitute(data::Database& db, const shell::Week& week, const PeriodChoice& choice,
                            Scope scope, int substituteTeacher) {
    const QString date = data::storedDate(choice.date);
    // Every check below runs inside the transaction, so they and the writes see the same rows; a
    // refusal or failed check returns before the commit.
    data::Transaction t(db);
    if (const QString refusal = choiceRefusal(db, week, choice, substituteTeacher); !refusal.isEmpty())
        return {AllotOutcome::Refused, LeaveRefusal::None, 0, refusal};
    // The lesson being covered must still be in the timetable with the same class, division and
    // subject.
    if (!db.exists(
            QStringLiteral("SELECT 1 FROM VaviDizer WHERE TeacherCode = ? AND DayCode = ? AND PeriodCode = ?"
                           " AND ClassCode = ? AND DivisionCode = ? AND SubjectCode = ?"),
            {choice.absentTeacher, choice.dayCode, choice.period, choice.classCode, choice.divisionCode,
             choice.subjectCode}))
        return {AllotOutcome::LessonGone};
    // Another workstation may have changed the absent teacher's rows since the leave type was chosen.
    if (isAssignedAsSubstitute(db, choice.date, choice.absentTeacher, choice.leave))
        return {AllotOutcome::LeaveRefused, LeaveRefusal::AssignedAsSubstitute};
    if (hasCoverOutsideHalf(db, week, choice.date, choice.dayCode, choice.absentTeacher, choice.leave))
        return {AllotOutcome::LeaveRefused, LeaveRefusal::CoverOutsideHalf};
    // The substitute must not be on leave for the chosen period himself.
    if (isOnLeaveInPeriod(db, substituteTeacher, choice))
        return {AllotOutcome::OnLeave};
    // A one-entry list runs the chosen substitute through the candidate rules: an empty result
    // means he was dropped (busy, no free period, the absent teacher himself or code 0). He must
    // also not cover anyone in this period yet and must still have an available period.
    const std::vector<Candidate> c = evaluate(db, choice, {{substituteTeacher, QString()}});
    if (c.empty() || c.front().allot != Candidate::Allot::No || c.front().available() <= 0)
        return {AllotOutcome::NotFree};

    // Any earlier substitute of this period for the absent teacher is deleted first, so a second
    // allotment replaces the first rather than adding to it.
    db.execute(QStringLiteral("DELETE FROM SubstituteAllotment WHERE LeaveDate = ? AND DayCode = ?"
                              " AND PeriodCode = ? AND TeacherCode = ?"),
               {date, choice.dayCode, choice.period, choice.absentTeacher});
    // One leave type for all of the absent teacher's rows of the date: the one chosen last.
    db.execute(QStringLiteral(
                   "UPDATE SubstituteAllotment SET LeaveCode = ? WHERE LeaveDate = ? AND TeacherCode = ?"),
               {int(choice.leave), date, choice.absentTeacher});
    // The new code is generated after the delete and inside the transaction.
    const int code =
        modVaviDizer::GenerateCode(db, QStringLiteral("SubstituteAllotment"), QStringLiteral("SACode"));
    db.execute(QStringLiteral(
                   "INSERT INTO SubstituteAllotment (SACode, LeaveDate, TeacherCode, DayCode, LeaveCode,"
                   " PeriodCode, ClassCode, DivisionCode, SubjectCode, SubstituteScope, AssignedTeacherCode)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {code, date, choice.absentTeacher, choice.dayCode, int(choice.leave), choice.period,
                choice.classCode, choice.divisionCode, choice.subjectCode, scopeCode(scope),
                substituteTeacher});
    t.commit();
    return {AllotOutcome::Allotted, LeaveRefusal::None, code};
}

// Returns the number of rows deleted, 0 when the period had no substitute.
int removePeriodSubstitutes(data::Database& db, const QDate& date, int dayCode, int period,
                            int absentTeacher) {
    data::Transaction t(db);
    const int n =
        db.execute(QStringLiteral("DELETE FROM SubstituteAllotment WHERE LeaveDate = ? AND DayCode = ?"
                                  " AND PeriodCode = ? AND TeacherCode = ?"),
                   {data::storedDate(date), dayCode, period, absentTeacher});
    t.commit();
    return n;
}

}   // namespace substitution
