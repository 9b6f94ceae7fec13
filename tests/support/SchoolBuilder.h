#pragma once
// Writes a whole school for a test or a benchmark in ONE transaction: states and cities, subjects,
// teachers, the school set-up with its periods, classes with their divisions and allotment rows.
//
//     testing::SchoolBuilder(db).week(6, 8, 8).teachers(120).subjects(12).classes(20, 3)
//         .allotRandomly(0.9, 7).build();
//
// Codes are dense from 1 in the order things are asked for: states 1.., cities 1.. (city 1 in state 1
// is the school's), subjects 1.. ("Subject 1", short "S1"), teachers 1.. ("Teacher 0001", short
// "T0001"), classes 1.. ("Class 1", ClassOrder = code) with divisions 1.. named A, B, ...; periods
// P1..Pn of 40 minutes. The builder writes through the connection it is given and never touches the
// shared state of modVaviDizer: a test that drives screens calls LoadSchoolTimings() afterwards.

#include "data/Database.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace testing {

// One row of the weekly work allotment (a counted row: no combined group).
struct AllotmentRow {
    int teacher = 0;
    int classCode = 0;
    int division = 0;
    int subject = 0;
    int periods = 0;
};

class SchoolBuilder {
public:
    explicit SchoolBuilder(data::Database& db) : m_db(db) {}

    // Working days, periods per day, periods on the last day, periods of the morning (0: half a day).
    SchoolBuilder& week(int days, int periodsPerDay, int periodsOnLastDay, int morning = 0);
    SchoolBuilder& places(int states, int citiesPerState);   // default: with week(), one state and city
    SchoolBuilder& subjects(int count);
    // Each teacher's weekly periods: periodsEach, or the whole week when 0.
    SchoolBuilder& teachers(int count, int periodsEach = 0);
    SchoolBuilder& classes(int count, int divisionsEach);
    SchoolBuilder& allot(int teacher, int classCode, int division, int subject, int periods);
    SchoolBuilder& allot(const std::vector<AllotmentRow>& rows);
    // Fills each class-division up to share (0..1) of the week's periods with rows of random subjects
    // (each at most once per class-division) and random teachers with room left in their week, 1 to
    // maxPerRow periods a row (more where the subjects left would not fill the share otherwise). The
    // same seed gives the same rows; a class-division stays short only when the teachers' weeks are full.
    SchoolBuilder& allotRandomly(double share, std::uint32_t seed = 1, int maxPerRow = 6);

    // Writes everything in one transaction (a savepoint when the caller has one open); returns the
    // number of rows written. The builder can be built once.
    int build();

    int periodsPerWeek() const;
    const std::vector<AllotmentRow>& allotments() const { return m_allotments; }

private:
    data::Database& m_db;
    int m_days = 6, m_periodsPerDay = 8, m_lastDay = 8, m_morning = 0;
    bool m_week = false;
    int m_states = -1, m_citiesPerState = 1;   // -1: one state when week() is given, else none
    int m_subjects = 0;
    int m_teachers = 0, m_teacherPeriods = 0;
    int m_classes = 0, m_divisions = 0;
    std::vector<AllotmentRow> m_allotments;
    struct RandomFill {
        double share;
        std::uint32_t seed;
        int maxPerRow;
    };
    std::vector<RandomFill> m_fills;
};

// The single-row inserts behind the builder and TestDatabase's add* helpers. None opens a transaction
// of its own, so any number of them can run inside one.
namespace rows {
void insertState(data::Database& db, int code, const QString& name);
void insertCity(data::Database& db, int code, int stateCode, const QString& name);
void insertSubject(data::Database& db, int code, const QString& name, const QString& shortName);
void insertTeacher(data::Database& db, int code, const QString& name, const QString& shortName, int periods);
void insertClass(data::Database& db, int code, const QString& name, int divisions, int order);
void insertAllotment(data::Database& db, const AllotmentRow& row);
// A row as a combined entry leaves it: the group numbers, each given one with its kind's mark ("CP",
// "CC", "CT"), and the flags of a row that a combined class or teacher entry added (null when not given).
void insertGrouped(data::Database& db, const AllotmentRow& row, int cp, int cc, int ct,
                   const QVariant& ccSystem = {}, const QVariant& ctSystem = {});
// One placed period as the placement screens and the generation phases write it: marker "M" placed by
// hand, "1" or "2" by a phase; cc and ct mark a period of a row that a combined entry added.
void insertPlaced(data::Database& db, int classCode, int division, int day, int period, int subject,
                  int teacher, const QString& marker = QStringLiteral("M"),
                  const QVariant& cc = QStringLiteral(""), const QVariant& ct = QStringLiteral(""));
// Replaces the school set-up row and the periods 1..periodsPerDay.
void insertSchool(data::Database& db, int days, int periodsPerDay, int lastDay, int morning, int cityCode);
}   // namespace rows

}   // namespace testing
