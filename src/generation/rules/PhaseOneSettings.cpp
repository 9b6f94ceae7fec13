/*
 * Loads, checks, saves and clears the first phase's settings: the uniform option in AGP1Master,
 * free-period rows for teachers and subjects in tables whose columns are the day's period names,
 * and subject-teacher period counts. It also works out how many periods a free-period choice
 * leaves in the week, checks class-teacher periods for clashes, and keeps the class-wise working
 * days table in step. Rows travel as FreeRow, with one free flag per period in periodNames order.
 * saveSettings validates everything before it clears anything, then drops and recreates the
 * settings tables inside one transaction. The clash check fills a per-teacher, per-period grid in
 * three passes, Yellow, Green and Red, and a later pass overwrites an earlier mark in the same
 * cell.
 */
#include "generation/rules/PhaseOneSettings.h"

#include "combined/rules/CombinedGroups.h"
#include "data/Database.h"
#include "data/RuntimeTables.h"
#include "masters/rules/MasterLists.h"
#include "structure/rules/ClasswiseDaysRules.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <sqlcipher/sqlite3.h>

namespace generation {

namespace {

// The mark of a free period: it is written exactly as "No" and matched in any case when read.
const QString kNo = QStringLiteral("No");

// The index of a column by name, case aside; -1 when the row has none.
int columnIndex(const data::Row& row, const QString& column) {
    const QStringList& names = row.columns();
    // A linear scan; when two columns differ only in case, the first one wins.
    for (int k = 0; k < names.size(); ++k)
        if (names.at(k).compare(column, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

QString textOf(const data::Row& row, const QString& column) {
    const int k = columnIndex(row, column);
    // A missing column reads as empty text, so a missing period column counts as not free and a
    // missing code parses to 0.
    return k < 0 ? QString() : row.toText(k);
}

// The rows of a settings table; a missing table (before the first save, after a delete) has none.
std::vector<FreeRow> loadFreeRows(data::Database& db, const QString& table, const QString& nameColumn,
                                  const QString& codeColumn, const QStringList& periods) {
    std::vector<FreeRow> rows;
    if (!db.tableExists(table))
        return rows;
    // The table name comes from the fixed list in this file; the period columns are found by name in
    // the result, so no stored column name ever enters a statement.
    for (const data::Row& r : db.select(QStringLiteral("SELECT * FROM ") + data::quotedIdentifier(table) +
                                        QStringLiteral(" ORDER BY rowid"))) {
        FreeRow row;
        row.name = textOf(r, nameColumn);
        // The code is trimmed before parsing; text that is not a number gives 0, which
        // checkSettings later refuses.
        row.code = textOf(r, codeColumn).trimmed().toInt();
        row.noOfPeriods = textOf(r, QStringLiteral("NoOfPeriods"));
        for (const QString& period : periods)
            row.free.push_back(textOf(r, period.trimmed()).trimmed().compare(kNo, Qt::CaseInsensitive) == 0);
        rows.push_back(row);
    }
    return rows;
}

// For 3 periods this gives "?,?,?,"; the trailing comma is completed by the tail that
// insertFreeRows appends.
QString marksPlaceholders(int periods) {
    QString s;
    for (int p = 0; p < periods; ++p)
        s += QStringLiteral("?,");
    return s;
}

void insertFreeRows(data::Database& db, const QString& insertHead, const std::vector<FreeRow>& rows,
                    int periods, const Week& week, bool teachers) {
    // The INSERT names no columns, so the values must follow the table's own column order: the
    // name, one mark per period, then for teachers the code, weekly periods, count and last-day
    // count (8 periods give 12 placeholders); subjects omit the weekly periods.
    const QString sql = insertHead + QStringLiteral("(?,") + marksPlaceholders(periods) +
                        (teachers ? QStringLiteral("?,?,?,?)") : QStringLiteral("?,?,?)"));
    for (const FreeRow& row : rows) {
        data::Params params{row.name};
        for (int p = 0; p < periods; ++p)
            params.push_back(p < int(row.free.size()) && row.free[size_t(p)] ? kNo : QString(""));
        if (teachers) {
            // The teacher code is bound as text, while the subject code below is bound as an int.
            params.push_back(QString::number(row.code));
            params.push_back(row.noOfPeriods);
        } else {
            params.push_back(row.code);
        }
        // Both counts are worked out from the flags at save time and stored as text.
        params.push_back(QString::number(row.count()));
        params.push_back(QString::number(row.lastDayCount(week)));
        db.execute(sql, params);
    }
}

void clearTables(data::Database& db) {
    // The two settings tables are dropped rather than emptied, so that saveSettings can recreate
    // them with the current period columns; the other two tables keep their shape and are only
    // emptied.
    db.execute(QStringLiteral("DELETE FROM AGP1Master"));
    data::dropTeacherSettingsTable(db);
    data::dropSubjectSettingsTable(db);
    db.execute(QStringLiteral("DELETE FROM AGP1SubjectTeacherDetails"));
}

QString limitBlock(const QString& who, const QString& periods, int allowed, const QString& kind,
                   const QString& tail) {
    // \r separates the lines of the message; the tail names the teacher, or the subject's teacher,
    // that the limit applies to.
    return QStringLiteral("No. Of Periods Alloted For ") + who + QStringLiteral(" Is ") + periods +
           QStringLiteral("\rBut This Selection Allows Only ") + QString::number(allowed) +
           QStringLiteral(" Periods To Be Filled\rHence You Cannot Select More '") + kind +
           QStringLiteral(" Uniform Free Periods' For ") + tail;
}

// Refuses (DbError) what the screen's grids cannot hold, in the words the screen uses where it has any:
// one teacher or subject in two rows, marks that are not one per period of the day, weekly periods that
// are no count.
void checkRows(const std::vector<FreeRow>& rows, const QStringList& periods, bool teachers) {
    // Codes must be unique within one table; the first repeat throws, with the screen's wording.
    QSet<int> codes;
    for (const FreeRow& row : rows) {
        if (codes.contains(row.code))
            throw data::DbError(0, teachers ? QStringLiteral("Teacher Already Selected")
                                            : QStringLiteral("Subject Already Selected"));
        codes.insert(row.code);
        const QString who = row.name.trimmed();
        // The flag count must equal the periods of a day exactly, neither more nor fewer.
        if (row.free.size() != size_t(periods.size()))
            throw data::DbError(0, QStringLiteral("Free Periods Of %1 Do Not Match The %2 Periods Of A Day")
                                       .arg(who)
                                       .arg(periods.size()));
        // Blank when the teacher master holds no weekly periods for the teacher.
        const QString weekly = row.noOfPeriods.trimmed();
        bool number = false;
        // A blank weekly count passes; a negative or non-numeric one is refused. Subject rows are
        // not checked for this.
        if (teachers && !weekly.isEmpty() && (weekly.toInt(&number) < 0 || !number))
            throw data::DbError(0, QStringLiteral("No. Of Periods Of %1 Is Not A Number").arg(who));
    }
}

// Refuses (DbError) settings no screen can make: an option other than "YES" and "NO", more rows than the
// grids hold, a row whose code names no teacher or subject (the save's own text for a master row gone),
// and the rows checkRows refuses.
void checkSettings(data::Database& db, const PhaseOneSettings& settings, const QStringList& periods) {
    // Only "YES" or "NO" in upper case, after trimming, are accepted.
    const QString option = settings.uniformPeriod.trimmed();
    if (option != QLatin1String("YES") && option != QLatin1String("NO"))
        throw data::DbError(0, QStringLiteral("Select Whether Uniform Period Is Required Or Not"));
    if (settings.teachers.size() > size_t(kMaxFreeTeachers))
        throw data::DbError(0, QStringLiteral("Uniform Free Periods Can Be Set For %1 Teachers At The Most")
                                   .arg(kMaxFreeTeachers));
    if (settings.subjects.size() > size_t(kMaxFreeSubjects))
        throw data::DbError(0, QStringLiteral("Uniform Free Periods Can Be Set For %1 Subjects At The Most")
                                   .arg(kMaxFreeSubjects));
    // A code of 0 or below is refused without running a query; otherwise the code must exist in
    // the given master table.
    const auto named = [&db](const char* table, const char* column, int code) {
        return code > 0 && db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                         .arg(QLatin1String(table), QLatin1String(column)),
                                     {code});
    };
    // Master references are checked before checkRows, so a vanished teacher or subject is reported
    // ahead of a duplicate row.
    for (const FreeRow& t : settings.teachers)
        if (!named("TeacherMaster", "TeacherCode", t.code))
            throw data::DbError(SQLITE_CONSTRAINT_FOREIGNKEY, data::kSaveRefusedText);
    for (const FreeRow& subject : settings.subjects)
        if (!named("SubjectMaster", "SubjectCode", subject.code))
            throw data::DbError(SQLITE_CONSTRAINT_FOREIGNKEY, data::kSaveRefusedText);
    checkRows(settings.teachers, periods, true);
    checkRows(settings.subjects, periods, false);
}

}   // namespace

// The number of periods of the day marked free.
int FreeRow::count() const { return int(std::count(free.begin(), free.end(), true)); }

// Free flags that fall within the shorter last day, or 0 when the last day is full; for example, a
// 4-period last day with free periods 2 and 6 gives 1.
int FreeRow::lastDayCount(const Week& week) const {
    if (!week.hasShortLastDay())
        return 0;
    int n = 0;
    for (int p = 1; p <= week.periodsOnLastDay && p <= int(free.size()); ++p)
        n += free[size_t(p - 1)] ? 1 : 0;
    return n;
}

// Only PeriodCode > 0, in code order, trimmed; these names become the settings tables' columns and
// the order of FreeRow::free.
QStringList periodNames(data::Database& db) {
    QStringList names;
    for (const data::Row& r : db.select(QStringLiteral(
             "SELECT PeriodName FROM PeriodDuration WHERE PeriodCode > 0 ORDER BY PeriodCode")))
        names << r.toText(0).trimmed();
    return names;
}

// Only AGP1Master is consulted; the detail tables may still be missing.
bool settingsExist(data::Database& db) { return db.exists(QStringLiteral("SELECT 1 FROM AGP1Master")); }

// With AGP1Master empty there are no settings at all; when AGP1Master has rows, only its first
// row's option is used, and a missing detail table yields an empty list.
std::optional<PhaseOneSettings> loadPhaseOneSettings(data::Database& db, const QStringList& periods) {
    const data::Rows master = db.select(QStringLiteral("SELECT UniformPeriod FROM AGP1Master LIMIT 1"));
    if (master.empty())
        return std::nullopt;
    PhaseOneSettings s;
    s.uniformPeriod = master.front().toText(0).trimmed();
    s.teachers = loadFreeRows(db, QStringLiteral("AGP1TeacherDetails"), QStringLiteral("TeacherName"),
                              QStringLiteral("TeacherCode"), periods);
    s.subjects = loadFreeRows(db, QStringLiteral("AGP1SubjectDetails"), QStringLiteral("SubjectName"),
                              QStringLiteral("SubjectCode"), periods);
    for (const data::Row& r : db.select(QStringLiteral(
             "SELECT SubjectName, TeacherName, NoOfPeriods FROM AGP1SubjectTeacherDetails ORDER BY rowid")))
        s.subjectTeachers.push_back({r.toText(0), r.toText(1), r.toInt(2)});
    return s;
}

// checkSettings throws before clearTables, so a refused save writes nothing and the stored
// settings remain.
void saveSettings(data::Database& db, const PhaseOneSettings& settings, const QStringList& periods,
                  const Week& week) {
    data::Transaction t(db);
    checkSettings(db, settings, periods);
    clearTables(db);
    db.execute(QStringLiteral("INSERT INTO AGP1Master (UniformPeriod) VALUES (?)"),
               {settings.uniformPeriod.trimmed()});
    data::createTeacherSettingsTable(db, periods);
    data::createSubjectSettingsTable(db, periods);
    const int p = int(periods.size());
    insertFreeRows(db, QStringLiteral("INSERT INTO AGP1TeacherDetails VALUES "), settings.teachers, p, week,
                   true);
    insertFreeRows(db, QStringLiteral("INSERT INTO AGP1SubjectDetails VALUES "), settings.subjects, p, week,
                   false);
    // Subject-teacher rows are only trimmed, not checked against the masters.
    for (const SubjectTeacher& st : settings.subjectTeachers)
        db.execute(QStringLiteral("INSERT INTO AGP1SubjectTeacherDetails (SubjectName, TeacherName, "
                                  "NoOfPeriods) VALUES (?,?,?)"),
                   {st.subjectName.trimmed(), st.teacherName.trimmed(), st.periods});
    t.commit();
}

void deleteSettings(data::Database& db) {
    data::Transaction t(db);
    clearTables(db);
    t.commit();
}

// Returns the stored settings if there are any; otherwise it saves and returns the option "NO"
// with no teachers, subjects or subject-teachers.
PhaseOneSettings ensureSettings(data::Database& db, const Week& week) {
    const QStringList periods = periodNames(db);
    if (auto saved = loadPhaseOneSettings(db, periods))
        return *saved;
    // Looked for again under the write lock: settings another workstation saved meanwhile are kept.
    data::Transaction t(db);
    if (auto saved = loadPhaseOneSettings(db, periods))
        return *saved;
    PhaseOneSettings s;
    s.uniformPeriod = QStringLiteral("NO");
    saveSettings(db, s, periods, week);
    t.commit();
    return s;
}

// Sums each teacher's section periods for the subject, counting only allotments whose CCSystem is
// NULL or empty; rows are grouped by teacher name, so two teachers sharing a name are summed into
// one row.
std::vector<SubjectTeacher> subjectTeachers(data::Database& db, int subjectCode, const QString& subjectName) {
    std::vector<SubjectTeacher> list;
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT t.TeacherName, SUM(w.NoOfSectionPeriods) FROM WorkAllotmentEntry w "
                                  "JOIN TeacherMaster t ON t.TeacherCode = w.TeacherCode "
                                  "WHERE w.SubjectCode = ? AND (w.CCSystem IS NULL OR w.CCSystem = '') "
                                  "GROUP BY t.TeacherName ORDER BY t.TeacherName"),
                   {subjectCode}))
        list.push_back({subjectName, r.toText(0), r.toInt(1)});
    return list;
}

// The periods the row's free marks would take from the week if period were marked as well: count +
// 1 per full day, plus, on a short last day, its free marks there and one more when period falls
// within it. With fullDays() 5, two free marks within a 4-period last day and period 3, this gives
// 3*5 + 2 + 1 = 18.
int periodsTakenWith(const Week& week, const FreeRow& row, int period) {
    int taken = (row.count() + 1) * week.fullDays();
    if (week.hasShortLastDay())
        taken += row.lastDayCount(week) + (period <= week.periodsOnLastDay ? 1 : 0);
    return taken;
}

std::optional<QString> teacherLimitRefusal(const Week& week, const FreeRow& teacher, int period) {
    // For example, a 44-period week with 18 taken allows 26; a teacher with "30" weekly periods is
    // refused, and a blank count reads as 0, which is never refused.
    const int allowed = week.periodsPerWeek() - periodsTakenWith(week, teacher, period);
    if (teacher.noOfPeriods.trimmed().toInt() <= allowed)
        return std::nullopt;
    const QString name = teacher.name.trimmed();
    return limitBlock(name, teacher.noOfPeriods.trimmed(), allowed, QStringLiteral("Teachers"),
                      name + QStringLiteral("\r"));
}

std::optional<QString> subjectLimitRefusal(const Week& week, const FreeRow& subject, int period,
                                           const std::vector<SubjectTeacher>& teachers) {
    // One message block for each teacher of this subject whose periods exceed the allowed number,
    // joined together; teachers of other subjects are skipped by trimmed name.
    const int allowed = week.periodsPerWeek() - periodsTakenWith(week, subject, period);
    QString message;
    for (const SubjectTeacher& st : teachers) {
        if (st.subjectName.trimmed() != subject.name.trimmed() || st.periods <= allowed)
            continue;
        const QString who = st.teacherName.trimmed();
        message += limitBlock(who, QString::number(st.periods), allowed, QStringLiteral("Subject"),
                              QStringLiteral("\r") + who + QStringLiteral("\r\r"));
    }
    if (message.isEmpty())
        return std::nullopt;
    return message;
}

// The first row with this code, or nullptr when the teacher has no row.
const ValidityRow* Validity::teacher(int teacherCode) const {
    for (const ValidityRow& r : rows)
        if (r.teacherCode == teacherCode)
            return &r;
    return nullptr;
}

namespace {

// One class-teacher assignment from TeacherMaster: the teacher's class, division, subject and
// bound period.
struct Entry {
    int teacher, classCode, division, subject, period;
};

// The rows of the groups of the seed rows, each once, in table order.
std::vector<const combined::GroupRow*> membersOf(const std::vector<combined::GroupRow>& rows,
                                                 const combined::Groups& groups,
                                                 const std::vector<bool>& seed) {
    // Whole groups are taken: every group that holds a seed row is marked, then every row of each
    // marked group is returned in table order. With rows 0 and 2 in one group and only row 2
    // seeded, rows 0 and 2 are returned.
    std::vector<bool> taken(groups.members.size(), false);
    for (size_t i = 0; i < rows.size(); ++i)
        if (seed[i])
            taken[size_t(groups.groupOf[i])] = true;
    std::vector<const combined::GroupRow*> members;
    for (size_t i = 0; i < rows.size(); ++i)
        if (taken[size_t(groups.groupOf[i])])
            members.push_back(&rows[i]);
    return members;
}

}   // namespace

Validity checkClassTeacherClashes(data::Database& db, const Week& week) {
    Validity v;
    const int ppd = week.periodsPerDay;
    // One row per teacher in the combo list, with a load of 0 and no clash for each period of the
    // day; teachers missing from that list are skipped by rowOf and mark.
    for (const shell::ComboEntry& t : masters::teacherComboEntries(db))
        v.rows.push_back(
            {t.code, t.name, std::vector<int>(size_t(ppd), 0), std::vector<Clash>(size_t(ppd), Clash::None)});
    auto rowOf = [&v](int teacher) -> ValidityRow* {
        for (ValidityRow& r : v.rows)
            if (r.teacherCode == teacher)
                return &r;
        return nullptr;
    };
    auto mark = [&](int teacher, int period, Clash c) {
        ValidityRow* r = rowOf(teacher);
        // Periods outside 1 to ppd are ignored; any mark sets hasClash.
        if (r && period >= 1 && period <= ppd) {
            r->clash[size_t(period - 1)] = c;
            v.hasClash = true;
        }
    };

    std::vector<Entry> entries;
    // Teachers without a bound period are stored with 0, which never equals an entry's period
    // because entries need a period above 0.
    QHash<int, int> ownPeriod;   // each teacher's class-teacher period
    for (const data::Row& r : db.select(QStringLiteral(
             "SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, PeriodCode FROM TeacherMaster "
             "WHERE TeacherCode > 0 ORDER BY TeacherCode"))) {
        ownPeriod.insert(r.toInt(0), r.toInt(4));
        // Only teachers with a bound period become entries.
        if (r.toInt(4) > 0)
            entries.push_back({r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3), r.toInt(4)});
    }
    const std::vector<combined::GroupRow> allotments = combined::allGroupRows(db);
    // Combined classes do not share the class teacher's period; the clash test follows the groups that
    // share the class instead.
    const combined::Groups sharingTeachers =
        combined::combinedGroups(allotments, combined::kLinkSubject | combined::kLinkTeacher);
    const combined::Groups sharingClasses =
        combined::combinedGroups(allotments, combined::kLinkSubject | combined::kLinkClass);

    // Loads: the entry's days in its period, given to every teacher its allotment is combined with.
    for (const Entry& e : entries) {
        // The entry's own allotment must match on all four codes; without one, or with a period
        // beyond the day, the entry adds no load.
        const auto own =
            std::find_if(allotments.begin(), allotments.end(), [&e](const combined::GroupRow& a) {
                return a.codes == combined::Allotment{e.teacher, e.classCode, e.division, e.subject};
            });
        if (own == allotments.end() || e.period > ppd)
            continue;
        // No more than the days the period exists on: 6 allotted periods in a period held on 5
        // days load 5.
        const int load = std::min(own->periods, week.daysOf(e.period));
        std::vector<bool> seed(allotments.size(), false);
        seed[size_t(own - allotments.begin())] = true;
        // Every teacher in the teacher-linked group gets the load in that period, the entry's own
        // teacher included.
        for (const combined::GroupRow* m : membersOf(allotments, sharingTeachers, seed))
            if (ValidityRow* r = rowOf(m->codes.teacher))
                r->load[size_t(e.period - 1)] += load;
    }

    // Yellow: a class teacher bound to the same period as a teacher combined with the class.
    for (const Entry& e : entries) {
        std::vector<bool> seed(allotments.size(), false);
        bool any = false;
        // The seeds are the allotments of the entry's class and division whose cpGroupNo or
        // ccGroupNo is positive; a class with none has no Yellow test.
        for (size_t k = 0; k < allotments.size(); ++k) {
            const combined::GroupRow& a = allotments[k];
            if (a.codes.classCode == e.classCode && a.codes.division == e.division &&
                (a.cpGroupNo > 0 || a.ccGroupNo > 0))
                seed[k] = any = true;
        }
        if (!any)
            continue;
        for (const combined::GroupRow* m : membersOf(allotments, sharingClasses, seed)) {
            const int teacher = m->codes.teacher;
            // Another teacher of a class-linked group bound to the same period marks both teachers
            // Yellow.
            if (teacher != e.teacher && ownPeriod.value(teacher) == e.period) {
                mark(teacher, e.period, Clash::Yellow);
                mark(e.teacher, e.period, Clash::Yellow);
            }
        }
    }

    // Green: more days bound to a period than the period has.
    for (ValidityRow& r : v.rows)
        for (int p = 1; p <= ppd; ++p)
            if (r.load[size_t(p - 1)] > week.daysOf(p)) {
                // This overwrites a Yellow mark in the same cell.
                r.clash[size_t(p - 1)] = Clash::Green;
                v.hasClash = true;
            }

    // Red: fewer days left free in the period than the periods still to place there.
    auto placed = [&db](const QString& where, const data::Params& params) {
        // The count of placed VaviDizer rows matching the condition, with the values bound as
        // parameters.
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM VaviDizer WHERE ") + where, params).toInt();
    };
    for (const Entry& e : entries) {
        const ValidityRow* r = rowOf(e.teacher);
        if (!r || e.period > ppd)
            continue;
        // a counts this exact allotment already placed in its period; b1 counts the same teacher
        // and class with another subject, b2 the same teacher in another class, and b3 another
        // teacher in this class.
        const int a = placed(QStringLiteral("PeriodCode = ? AND TeacherCode = ? AND ClassCode = ? AND "
                                            "DivisionCode = ? AND SubjectCode = ?"),
                             {e.period, e.teacher, e.classCode, e.division, e.subject});
        const int b1 = placed(QStringLiteral("PeriodCode = ? AND TeacherCode = ? AND ClassCode = ? AND "
                                             "DivisionCode = ? AND SubjectCode <> ?"),
                              {e.period, e.teacher, e.classCode, e.division, e.subject});
        const int b2 = placed(QStringLiteral("PeriodCode = ? AND TeacherCode = ? AND "
                                             "(ClassCode <> ? OR DivisionCode <> ?)"),
                              {e.period, e.teacher, e.classCode, e.division});
        const int b3 = placed(QStringLiteral("PeriodCode = ? AND TeacherCode <> ? AND ClassCode = ? AND "
                                             "DivisionCode = ?"),
                              {e.period, e.teacher, e.classCode, e.division});
        // Red when the load still to place exceeds the days left free after b1, b2, b3 and a. With
        // load 5, 5 days, a = 2 and b1+b2+b3 = 1: 3 > 2, so the cell turns Red, overwriting any
        // earlier mark.
        if (r->load[size_t(e.period - 1)] - a > week.daysOf(e.period) - (b1 + b2 + b3) - a)
            mark(e.teacher, e.period, Clash::Red);
    }
    return v;
}

bool syncClasswiseWorkingDays(data::Database& db, int schoolDays, ClasswiseSync when) {
    // The table is made sure of before the transaction opens; the return value says whether the
    // table was emptied for excess or reseeded.
    data::ensureClasswiseWorkingDaysTable(db);
    data::Transaction t(db);
    // A class with more days than the school has is rewritten like a change of the classes: emptied
    // first, the table no longer matches the classes and is seeded afresh.
    const bool above =
        when == ClasswiseSync::CountMismatchOrExcess &&
        db.exists(QStringLiteral("SELECT 1 FROM ClasswiseNoOfWorkingDays WHERE NoOfWorkingDays > ?"),
                  {schoolDays});
    if (above)
        db.execute(QStringLiteral("DELETE FROM ClasswiseNoOfWorkingDays"));
    const bool reseeded = structure::reseedClasswiseDaysIfClassesChanged(db, schoolDays);
    t.commit();
    return above || reseeded;
}

bool phaseOnePeriodsExist(data::Database& db) {
    // The test compares Manual against the text '1'.
    return db.exists(QStringLiteral("SELECT 1 FROM VaviDizer WHERE Manual = '1'"));
}

}   // namespace generation
