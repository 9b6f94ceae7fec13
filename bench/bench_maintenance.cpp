// How long backup, restore and compaction take on the database of a generated school of 60
// class-divisions (20 classes of 3), 120 teachers and a week of 6 days of 8 periods, its allotment and
// a full week of placed periods. Prints one line per operation: the best and the median of several
// runs in milliseconds, and the size of the file. Most of each is the key derivation of every file the
// operation opens.

#include "BenchFigures.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kClasses = 20, kDivisions = 3, kTeachers = 120, kSubjects = 12, kDays = 6, kPeriods = 8;
constexpr int kRuns = 9;

// Each allotment row's periods in the first free slots of its class-division.
int placeAllotments(data::Database& db) {
    data::Transaction t(db);
    data::Statement insert(
        db, QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode,"
                           " SubjectCode, TeacherCode, Manual, Spare, CC, CT)"
                           " VALUES (?, ?, ?, ?, ?, ?, '1', '', '', '')"));
    QHash<QPair<int, int>, int> used;
    int rows = 0;
    for (const data::Row& r : db.select(
             QStringLiteral("SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, NoOfSectionPeriods "
                            "FROM WorkAllotmentEntry ORDER BY rowid"))) {
        int& slot = used[{r.toInt(1), r.toInt(2)}];
        for (int n = 0; n < r.toInt(4) && slot < kDays * kPeriods; ++n, ++slot, ++rows) {
            insert.bindAll(
                {r.toInt(1), r.toInt(2), slot / kPeriods + 1, slot % kPeriods + 1, r.toInt(3), r.toInt(0)});
            insert.next();
            insert.reset();
        }
    }
    t.commit();
    return rows;
}

void print(const char* what, const bench::Figures& f) {
    std::printf("%-12s best %7.1f ms, median %7.1f ms\n", what, f.best, f.median);
}

}   // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::TestDatabase t;
    data::Database& db = t.db();
    testing::SchoolBuilder(db)
        .week(kDays, kPeriods, kPeriods)
        .subjects(kSubjects)
        .teachers(kTeachers)
        .classes(kClasses, kDivisions)
        .allotRandomly(0.95, 1)
        .build();
    const int placed = placeAllotments(db);
    QTemporaryDir out;
    const QString backup = out.filePath(QStringLiteral("backup.db"));
    std::printf("school: %d class-divisions, %d teachers, %d placed periods; database %lld bytes\n",
                kClasses * kDivisions, kTeachers, placed, qint64(QFileInfo(t.path()).size()));
    print("backup", bench::timed(kRuns, [&] { maintenance::BackupDatabase(db, backup, testing::kTestKey); }));
    print("restore", bench::timed(kRuns, [&] {
              if (maintenance::RestoreDatabase(db, t.folder(), backup, testing::kTestKey) !=
                  maintenance::Replacement::Done)
                  std::exit(1);
          }));
    print("compaction", bench::timed(kRuns, [&] {
              if (maintenance::CompactDatabase(db, t.folder(), testing::kTestKey) !=
                  maintenance::Replacement::Done)
                  std::exit(1);
          }));
    return 0;
}
