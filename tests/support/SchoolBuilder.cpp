/*
 * Fills a test database with a small school. The functions in rows each insert one record, except
 * insertClass, which also inserts its divisions, and insertSchool, which replaces the setup and
 * period rows. SchoolBuilder's setters only record counts and allotments and return the builder
 * for chaining. build() first turns each random fill into allotment rows, keeping every teacher
 * within its periods. It then writes states, cities, school setup, subjects, teachers, classes and
 * allotments inside one transaction and returns how many rows it inserted.
 */
#include "support/SchoolBuilder.h"

#include "shell/rules/SchoolWeek.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace testing {

namespace rows {

void insertState(data::Database& db, int code, const QString& name) {
    db.execute(QStringLiteral("INSERT INTO StateMaster (StateCode, StateName) VALUES (?, ?)"), {code, name});
}

void insertCity(data::Database& db, int code, int stateCode, const QString& name) {
    db.execute(QStringLiteral("INSERT INTO CityMaster (CityCode, StateCode, CityName) VALUES (?, ?, ?)"),
               {code, stateCode, name});
}

void insertSubject(data::Database& db, int code, const QString& name, const QString& shortName) {
    db.execute(QStringLiteral("INSERT INTO SubjectMaster (SubjectCode, SubjectName, SubjectShortName) "
                              "VALUES (?, ?, ?)"),
               {code, name, shortName});
}

// The teacher's code is bound twice, the second time as its SeniorityNo. Every other column gets
// the fixed placeholder value in the statement.
void insertTeacher(data::Database& db, int code, const QString& name, const QString& shortName, int periods) {
    db.execute(QStringLiteral("INSERT INTO TeacherMaster (TeacherCode, SalutationCode, TeacherName, "
                              "TeacherShortName, DOB, MaritalStatus, WeddingDate, JoiningDate, FHName, "
                              "Address1, Address2, CityCode, Pincode, Telephone, BloodGroupCode, "
                              "Qualification, NoOfPeriods, SeniorityNo, ClassCode, DivisionCode, "
                              "SubjectCode, PeriodCode) VALUES (?, 0, ?, ?, NULL, 'S', NULL, NULL, '', "
                              "'', '', 0, '', '', 0, '', ?, ?, 0, 0, 0, 0)"),
               {code, name, shortName, periods, code});
}

// Divisions get codes 1..n and the letters A, B, C… in that order, so a class with 3 divisions has
// A=1, B=2, C=3.
void insertClass(data::Database& db, int code, const QString& name, int divisions, int order) {
    db.execute(QStringLiteral("INSERT INTO ClassDivisionMaster (ClassCode, ClassName, NoOfDivisions, "
                              "ClassOrder) VALUES (?, ?, ?, ?)"),
               {code, name, divisions, order});
    for (int d = 1; d <= divisions; ++d)
        db.execute(QStringLiteral("INSERT INTO ClassDivisionDetails (ClassCode, DivisionName, DivisionCode) "
                                  "VALUES (?, ?, ?)"),
                   {code, QString(QChar('A' + d - 1)), d});
}

void insertAllotment(data::Database& db, const AllotmentRow& r) {
    db.execute(QStringLiteral("INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, "
                              "SubjectCode, NoOfSectionPeriods) VALUES (?, ?, ?, ?, ?)"),
               {r.teacher, r.classCode, r.division, r.subject, r.periods});
}

// A nonzero group number sets its marker column to "CP", "CC" or "CT", while zero leaves that
// marker null. The group numbers themselves are written as given.
void insertGrouped(data::Database& db, const AllotmentRow& r, int cp, int cc, int ct,
                   const QVariant& ccSystem, const QVariant& ctSystem) {
    auto mark = [](int group, const char* kind) {
        return group ? QVariant(QString::fromLatin1(kind)) : QVariant();
    };
    db.execute(
        QStringLiteral("INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                       "NoOfSectionPeriods, CP, CC, CT, CPGroupNo, CCGroupNo, CTGroupNo, CCSystem, CTSystem) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {r.teacher, r.classCode, r.division, r.subject, r.periods, mark(cp, "CP"), mark(cc, "CC"),
         mark(ct, "CT"), cp, cc, ct, ccSystem, ctSystem});
}

// The marker goes into Manual, and Spare is always written empty.
void insertPlaced(data::Database& db, int classCode, int division, int day, int period, int subject,
                  int teacher, const QString& marker, const QVariant& cc, const QVariant& ct) {
    db.execute(
        QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                       "TeacherCode, Manual, Spare, CC, CT) VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, ?)"),
        {classCode, division, day, period, subject, teacher, marker, cc, ct});
}

// Clearing SchoolSetup first leaves exactly one setup row. A morning of 0 means half the day
// rounded down (7 periods give 3). Period rows with code above 0 are replaced by P1..Pn of 40
// minutes each, and rows with code 0 or below are kept.
void insertSchool(data::Database& db, int days, int periodsPerDay, int lastDay, int morning, int cityCode) {
    db.execute(QStringLiteral("DELETE FROM SchoolSetup"));
    db.execute(QStringLiteral("INSERT INTO SchoolSetup (SchoolName, Address1, Address2, CityCode, Pincode, "
                              "NoOfWorkingDays, PeriodsPerDay, PeriodsOnLastWorkingDay, "
                              "PeriodsInMorningSession, DayCode) VALUES ('Test School', 'Street 1', "
                              "'Area 2', ?, '400001', ?, ?, ?, ?, 1)"),
               {cityCode, days, periodsPerDay, lastDay, morning ? morning : periodsPerDay / 2});
    db.execute(QStringLiteral("DELETE FROM PeriodDuration WHERE PeriodCode > 0"));
    for (int p = 1; p <= periodsPerDay; ++p)
        db.execute(
            QStringLiteral("INSERT INTO PeriodDuration (PeriodCode, PeriodName, Minutes) VALUES (?, ?, 40)"),
            {p, QStringLiteral("P%1").arg(p)});
}

}   // namespace rows

// m_week decides whether build() writes the school setup and its periods at all.
SchoolBuilder& SchoolBuilder::week(int days, int periodsPerDay, int periodsOnLastDay, int morning) {
    m_days = days;
    m_periodsPerDay = periodsPerDay;
    m_lastDay = periodsOnLastDay;
    m_morning = morning;
    m_week = true;
    return *this;
}

SchoolBuilder& SchoolBuilder::places(int states, int citiesPerState) {
    m_states = states;
    m_citiesPerState = citiesPerState;
    return *this;
}

SchoolBuilder& SchoolBuilder::subjects(int count) {
    m_subjects = count;
    return *this;
}

SchoolBuilder& SchoolBuilder::teachers(int count, int periodsEach) {
    m_teachers = count;
    m_teacherPeriods = periodsEach;
    return *this;
}

SchoolBuilder& SchoolBuilder::classes(int count, int divisionsEach) {
    m_classes = count;
    m_divisions = divisionsEach;
    return *this;
}

SchoolBuilder& SchoolBuilder::allot(int teacher, int classCode, int division, int subject, int periods) {
    m_allotments.push_back({teacher, classCode, division, subject, periods});
    return *this;
}

SchoolBuilder& SchoolBuilder::allot(const std::vector<AllotmentRow>& rows) {
    m_allotments.insert(m_allotments.end(), rows.begin(), rows.end());
    return *this;
}

// Only recorded here. The rows are drawn in build(), once the explicit allotments are known.
SchoolBuilder& SchoolBuilder::allotRandomly(double share, std::uint32_t seed, int maxPerRow) {
    m_fills.push_back({share, seed, maxPerRow});
    return *this;
}

int SchoolBuilder::periodsPerWeek() const {
    return shell::Week{m_days, m_periodsPerDay, m_lastDay}.periodsPerWeek();
}

namespace {
// Draws from the generator's raw output only, so every standard library gives the same school.
int draw(std::mt19937& engine, int m) {
    // Scales the 32-bit output into [0, 1) and then into 1..m. For example, m = 5 and an output of
    // 2147483648 give floor(2.5) + 1 = 3. The min keeps the result at m or below.
    const int v = 1 + int(std::floor(double(m) * (double(engine()) / 4294967296.0)));
    return std::min(v, m);
}
}   // namespace

int SchoolBuilder::build() {
    const int week = periodsPerWeek();
    // A per-teacher limit of 0 or less means a teacher may take the whole week.
    const int teacherPeriods = m_teacherPeriods > 0 ? m_teacherPeriods : week;
    // The random fills are drawn first, against what the explicit rows already take.
    std::vector<int> load(size_t(m_teachers) + 1, 0);
    // Rows naming a teacher outside 1..m_teachers add no load. Index 0 of load stays unused.
    for (const AllotmentRow& r : m_allotments)
        if (r.teacher > 0 && r.teacher <= m_teachers)
            load[size_t(r.teacher)] += r.periods;
    for (const RandomFill& fill : m_fills) {
        std::mt19937 engine(fill.seed);
        // Each class division aims at this many periods. For example, a share of 0.5 over a
        // 45-period week gives lround(22.5) = 23.
        const int target = int(std::lround(fill.share * week));
        for (int c = 1; c <= m_classes; ++c)
            for (int d = 1; d <= m_divisions; ++d) {
                // Subjects are drawn without repeats, so a fill gives a division at most one row
                // per subject.
                std::vector<int> subjects;
                for (int s = 1; s <= m_subjects; ++s)
                    subjects.push_back(s);
                int remaining = target;
                while (remaining > 0 && !subjects.empty()) {
                    // Enough per row that the subjects left still fill the share.
                    const int needed = (remaining + int(subjects.size()) - 1) / int(subjects.size());
                    const size_t pick = size_t(draw(engine, int(subjects.size())) - 1);
                    const int subject = subjects[pick];
                    subjects.erase(subjects.begin() + std::ptrdiff_t(pick));
                    std::vector<int> free;
                    for (int t = 1; t <= m_teachers; ++t)
                        if (load[size_t(t)] < teacherPeriods)
                            free.push_back(t);
                    // When every teacher is full, this division stays short of its target and the
                    // next one is tried.
                    if (free.empty())
                        break;
                    const int teacher = free[size_t(draw(engine, int(free.size())) - 1)];
                    // The row takes at least `needed` unless the remaining target or the teacher's
                    // room is smaller. For example, remaining 10, needed 3, a draw of 2 and room 5
                    // give 3.
                    const int periods = std::min({remaining, std::max(needed, draw(engine, fill.maxPerRow)),
                                                  teacherPeriods - load[size_t(teacher)]});
                    load[size_t(teacher)] += periods;
                    remaining -= periods;
                    m_allotments.push_back({teacher, c, d, subject, periods});
                }
            }
    }
    // Dropping the fills stops a later build() from drawing them again. Their rows stay in
    // m_allotments.
    m_fills.clear();

    int written = 0;
    // A negative state count gives one state when a week was set and none otherwise.
    const int states = m_states >= 0 ? m_states : (m_week ? 1 : 0);
    // All the inserts below run in this transaction, which is committed only after the last
    // allotment.
    data::Transaction t(m_db);
    for (int s = 1; s <= states; ++s) {
        rows::insertState(m_db, s, QStringLiteral("State %1").arg(s));
        ++written;
        // City codes run on across states: with 3 cities per state, state 2's cities are 4, 5 and
        // 6.
        for (int c = 1; c <= m_citiesPerState; ++c, ++written)
            rows::insertCity(m_db, (s - 1) * m_citiesPerState + c, s,
                             QStringLiteral("City %1-%2").arg(s).arg(c));
    }
    if (m_week) {
        // The school's city is code 1 whenever any city was written, and 0 otherwise.
        rows::insertSchool(m_db, m_days, m_periodsPerDay, m_lastDay, m_morning,
                           states > 0 && m_citiesPerState > 0 ? 1 : 0);
        // Counts the one setup row plus one row per period.
        written += 1 + m_periodsPerDay;
    }
    for (int s = 1; s <= m_subjects; ++s, ++written)
        rows::insertSubject(m_db, s, QStringLiteral("Subject %1").arg(s), QStringLiteral("S%1").arg(s));
    // Names are zero-padded to four digits ("Teacher 0007", "T0007"), so they sort in code order.
    for (int i = 1; i <= m_teachers; ++i, ++written)
        rows::insertTeacher(m_db, i, QStringLiteral("Teacher %1").arg(i, 4, 10, QLatin1Char('0')),
                            QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0')), teacherPeriods);
    // Class order equals the class code. Each class counts its own row plus one row per division.
    for (int c = 1; c <= m_classes; ++c, written += 1 + m_divisions)
        rows::insertClass(m_db, c, QStringLiteral("Class %1").arg(c), m_divisions, c);
    for (const AllotmentRow& r : m_allotments)
        rows::insertAllotment(m_db, r);
    written += int(m_allotments.size());
    t.commit();
    // Counts inserted rows only; the rows insertSchool deletes are not subtracted.
    return written;
}

}   // namespace testing
