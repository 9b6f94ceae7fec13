// Every save and delete of the rules reads the checks that guard it inside its own transaction: while
// another workstation holds the write lock, a save waits for it (and then answers from what that
// workstation committed) or fails busy having written nothing, never answers from what it read before
// the lock was its own.
//
// Each row gives a school, a change that another connection makes under its write lock, and the save or
// delete with a description of its answer and of what it left. The row runs four times:
//   - on the school as it was, and on the school with the change committed first: the two answers
//     differ for a row whose check the change decides (so the row tests something);
//   - with the lock never given up: the save fails busy and the database is as it was;
//   - on that same database, with the change held uncommitted by the other connection until this save
//     waits for the lock: the answer must be the one the committed change calls for.

#include "allotment/rules/ClassTeacherRules.h"
#include "allotment/rules/WorkAllotmentLists.h"
#include "allotment/rules/WorkAllotmentRules.h"
#include "combined/rules/CombinedGroups.h"
#include "data/Database.h"
#include "data/RuntimeTables.h"
#include "generation/rules/PhaseOneSettings.h"
#include "maintenance/rules/DeleteUtilities.h"
#include "masters/rules/MasterDescription.h"
#include "masters/rules/MasterRules.h"
#include "placement/rules/ManualPlacement.h"
#include "shell/rules/LoginRules.h"
#include "shell/rules/PrivilegeTree.h"
#include "shell/rules/SchoolWeek.h"
#include "structure/rules/ClassRules.h"
#include "structure/rules/ClasswiseDaysRules.h"
#include "structure/rules/SchoolSetupRules.h"
#include "structure/rules/TeacherRules.h"
#include "substitution/rules/SubstitutionRules.h"
#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

using data::Database;

using Step = std::function<void(Database&)>;
using Act = std::function<QString(Database&)>;
// Registering both function types as metatypes lets QTest::addColumn and QFETCH carry whole
// lambdas through the data rows, so each row can bring its own setup, change and save.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Act)

namespace {

// A fixed date is used for the teacher save and for substitution; every row turns it into a day
// code through dayCodeOfDate rather than assuming one.
const QDate kMonday(2026, 1, 5);

// The school of every row: five days of six periods (the last day of four), three subjects, teachers and
// classes of two divisions. Codes are drawn apart so that no subject, teacher and class share one.
// Teacher 11 teaches class 21 A subject 31 (6 periods) and class 22 A subject 32; teacher 12 class 21 A
// subject 32 and class 22 A subject 31; teacher 13 nothing.
void school(Database& db) {
    testing::rows::insertState(db, 1, QStringLiteral("State"));
    testing::rows::insertCity(db, 1, 1, QStringLiteral("City"));
    testing::rows::insertSchool(db, 5, 6, 4, 3, 1);
    for (int s : {31, 32, 33})
        testing::rows::insertSubject(db, s, QStringLiteral("Subject %1").arg(s),
                                     QStringLiteral("S%1").arg(s));
    for (int t : {11, 12, 13})
        testing::rows::insertTeacher(db, t, QStringLiteral("Teacher %1").arg(t), QStringLiteral("T%1").arg(t),
                                     24);
    testing::rows::insertClass(db, 21, QStringLiteral("C21"), 2, 1);
    testing::rows::insertClass(db, 22, QStringLiteral("C22"), 2, 2);
    // Teacher 11 has 6 + 6 = 12 periods allotted here. The teacher-save row's arithmetic rests on
    // this count.
    for (const testing::AllotmentRow& r : {testing::AllotmentRow{11, 21, 1, 31, 6},
                                           {11, 22, 1, 32, 6},
                                           {12, 21, 1, 32, 6},
                                           {12, 22, 1, 31, 6}})
        testing::rows::insertAllotment(db, r);
}

// Writes one VaviDizer row directly, with no checks, so a change can occupy a slot behind a save's
// back. The marker goes into the Manual column and defaults to "M"; the delete-utility row passes
// "1" instead.
void place(Database& db, int teacher, int classCode, int division, int subject, int day, int period,
           const char* marker = "M") {
    db.execute(
        QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, "
                       "SubjectCode, TeacherCode, Manual, Spare, CC, CT) VALUES (?,?,?,?,?,?,?,'','','')"),
        {classCode, division, day, period, subject, teacher, QString::fromLatin1(marker)});
}

// The text after FROM is spliced in as given, so callers pass the table together with any WHERE
// clause. The count comes back as text so it can be appended to an answer and compared with it.
QString count(Database& db, const QString& fromWhere, const data::Params& params = {}) {
    return QString::number(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + fromWhere, params).toInt());
}

// The answer as a text; a database failure as what the user would be told.
QString answerOf(Database& db, const Act& act) {
    // A busy failure maps to one fixed word, and a relationship refusal maps to another fixed word
    // whatever its message. Answers from separate runs can then be compared as plain strings.
    try {
        return act(db);
    } catch (const data::DbError& e) {
        if (e.isBusy())
            return QStringLiteral("busy");
        return QStringLiteral("failed: ") +
               (e.isRelationshipRefusal() ? QStringLiteral("relationship") : e.description());
    }
}

// Every table's rows, so that a save that failed can be shown to have left nothing behind.
QString snapshot(Database& db) {
    // Table names are read from sqlite_master in name order. Nulls are written as <null>, so they
    // stay distinct from empty text. Two snapshots are equal only if no table's rows differ as
    // dumped.
    QString all;
    for (const data::Row& t :
         db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))) {
        all += t.toText(0) + QLatin1Char('\n');
        for (const data::Row& r :
             db.select(QStringLiteral("SELECT * FROM ") + data::quotedIdentifier(t.toText(0))))
            for (int i = 0; i < r.size(); ++i)
                all += (r.isNull(i) ? QStringLiteral("<null>") : r.toText(i)) + QLatin1Char('|');
        all += QLatin1Char('\n');
    }
    return all;
}

// The commit is reached only when the step returns. A step that throws carries its exception out
// before commit is called.
void inTransaction(Database& db, const Step& step) {
    data::Transaction tx(db);
    step(db);
    tx.commit();
}

// Whether some connection waits in its BEGIN: a writer that finds the database locked holds the turn
// (a lock on the first byte of the file beside the database) while it waits.
bool writerWaits(int turnFd) {
    // The probe asks whether a one-byte write lock at offset 0 could be placed. On a conflict, the
    // kernel overwrites l_type with the type of the lock in the way.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    // Open-file-description locks are queried because the waiting save runs in this same process.
    // A lock from another descriptor of the same process is reported as a conflict, where a
    // process-associated F_GETLK would not see it. A failing fcntl counts as no waiter.
    return ::fcntl(turnFd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// Most rows pass the change as one their save's check depends on, so decides defaults to true.
void row(const char* name, const Step& setup, const Step& change, const Act& act, bool decides = true) {
    QTest::newRow(name) << setup << change << act << decides;
}

}   // namespace

// One data-driven test that runs every save or delete row under four conditions on separate
// databases.
class tst_SavesInsideTransactions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest pairs this with the slot below by the _data suffix, and runs the slot once per row
    // added here.
    void checksRunUnderTheWriteLock_data();
    void checksRunUnderTheWriteLock();
};

void tst_SavesInsideTransactions::checksRunUnderTheWriteLock_data() {
    QTest::addColumn<Step>("setup");
    QTest::addColumn<Step>("change");    // what another workstation writes meanwhile
    QTest::addColumn<Act>("act");        // the save or delete; its answer and what it left
    QTest::addColumn<bool>("decides");   // the change decides a check of the save (its answer differs)

    // The setup for rows that need only the school built by school().
    const Step none = [](Database&) {};

    // ---- masters
    row(
        "master save: the name taken meanwhile", none,
        [](Database& db) {
            // The change takes the subject name Art under code 39, while the save wants a new
            // subject named Art with short name AR. The count shows how many subjects named Art
            // exist afterwards.
            testing::rows::insertSubject(db, 39, QStringLiteral("Art"), QStringLiteral("AT"));
        },
        [](Database& db) {
            const masters::SaveResult r =
                masters::saveMaster(db, masters::subjectMaster(), false, 0, {0, {"Art", "AR"}, 0});
            return QString::number(r.saved) + r.message + r.refusal.text +
                   count(db, "SubjectMaster WHERE SubjectName='Art'");
        });
    row(
        "master delete: the row used meanwhile", none,
        [](Database& db) {
            // Subject 33 has no allotment in the school, so this change is what makes it used
            // before the delete.
            testing::rows::insertAllotment(db, {13, 21, 2, 33, 2});
        },
        [](Database& db) {
            const bool deleted = masters::deleteMaster(db, masters::subjectMaster(), 33);
            return QString::number(deleted) + count(db, "SubjectMaster WHERE SubjectCode=33");
        });
    row(
        "master delete: the row deleted meanwhile", none,
        [](Database& db) { db.execute("DELETE FROM SubjectMaster WHERE SubjectCode=33"); },
        [](Database& db) {
            // The answer is only the delete's flag, so it has to differ between a row still
            // present and a row already gone.
            return QString::number(masters::deleteMaster(db, masters::subjectMaster(), 33));
        });

    // ---- structure
    row(
        "teacher save: the short name taken meanwhile", none,
        [](Database& db) {
            // Teacher 19 takes the short name NEW that the save asks for. The count shows whether
            // a second teacher with NEW was written.
            testing::rows::insertTeacher(db, 19, QStringLiteral("Other"), QStringLiteral("NEW"), 10);
        },
        [](Database& db) {
            structure::TeacherEntry e;
            e.salutationChosen = true;
            e.name = QStringLiteral("New Teacher");
            e.shortName = QStringLiteral("NEW");
            e.periods = 10;
            const structure::TeacherSaveResult r = structure::saveTeacher(db, false, 0, {}, e, 28, kMonday);
            return QString::number(r.saved) + r.message + r.refusal.text +
                   count(db, "TeacherMaster WHERE TeacherShortName='NEW'");
        });
    row(
        "teacher save: more periods allotted meanwhile", none,
        [](Database& db) {
            // The change adds 8 periods to teacher 11's 12. The save sets 14 periods, which covers
            // 12 before the change but not 20 after it.
            testing::rows::insertAllotment(db, {11, 21, 2, 33, 8});
        },
        [](Database& db) {
            // The edit starts from teacher 11's stored entry and changes only the period count, so
            // no other field can decide the answer.
            structure::TeacherEntry e = structure::loadTeacher(db, 11)->entry;
            e.salutationChosen = true;
            e.periods = 14;
            const structure::TeacherSaveResult r =
                structure::saveTeacher(db, true, 11, e.name, e, 28, kMonday);
            return QString::number(r.saved) + r.message + r.refusal.text +
                   count(db, "TeacherMaster WHERE NoOfPeriods=14");
        });
    row(
        "teacher delete: an allotment made meanwhile", none,
        [](Database& db) {
            // Teacher 13 teaches nothing in the school, so this allotment is the only thing that
            // makes the teacher used.
            testing::rows::insertAllotment(db, {13, 21, 2, 33, 2});
        },
        [](Database& db) {
            const auto d = structure::deleteTeacher(db, 13, QStringLiteral("Teacher 13"));
            return QString::number(int(d.outcome)) + d.refusal.text +
                   count(db, "TeacherMaster WHERE TeacherCode=13");
        });
    row(
        "classes save: a removed division used meanwhile", none,
        [](Database& db) {
            // The change uses class 22 division 2, which is the division the save removes.
            testing::rows::insertAllotment(db, {13, 22, 2, 33, 2});
        },
        [](Database& db) {
            structure::ClassModel m = structure::loadClasses(db).model;
            // The save drops division 2 of class 22 and sets its division count to 1, keeping both
            // parts of the model in step. The count shows whether the division rows were
            // rewritten.
            std::erase_if(m.divisions,
                          [](const structure::DivisionRow& d) { return d.classCode == 22 && d.code == 2; });
            for (structure::ClassRow& r : m.classes)
                if (r.code == 22)
                    r.divisions = 1;
            const structure::ClassSaveResult r = structure::saveClasses(db, m, true);
            return QString::number(r.saved) + r.refusal.text + r.notices.join('/') + r.message +
                   count(db, "ClassDivisionDetails WHERE ClassCode=22");
        });
    row(
        "class-wise days save: the class deleted meanwhile",
        [](Database& db) {
            // The class-wise days table is created and seeded from the current classes, so the
            // save and the change both find one row per class.
            data::ensureClasswiseWorkingDaysTable(db);
            structure::reseedClasswiseDaysIfClassesChanged(db, 5);
        },
        [](Database& db) {
            // Class 22 is removed child tables first (allotments, days, divisions), then the class
            // itself, so no remaining row points at a deleted class.
            db.execute("DELETE FROM WorkAllotmentEntry WHERE ClassCode=22");
            db.execute("DELETE FROM ClasswiseNoOfWorkingDays WHERE ClassCode=22");
            db.execute("DELETE FROM ClassDivisionDetails WHERE ClassCode=22");
            db.execute("DELETE FROM ClassDivisionMaster WHERE ClassCode=22");
        },
        [](Database& db) {
            // The save gives 4 days to class 21 and 3 days to class 22, which no longer exists
            // after the change. The count of 4-day rows shows whether anything was written.
            const auto refusal = structure::saveClasswiseDays(db, {{21, "C21", 4}, {22, "C22", 3}}, 5);
            return (refusal ? refusal->message : QStringLiteral("saved")) +
                   count(db, "ClasswiseNoOfWorkingDays WHERE NoOfWorkingDays=4");
        });
    row(
        "class-wise days reseed: the classes matched meanwhile",
        [](Database& db) {
            data::ensureClasswiseWorkingDaysTable(db);
            structure::reseedClasswiseDaysIfClassesChanged(db, 5);
            // Dropping class 22's seeded row leaves the stored classes out of step with the class
            // list, so the reseed has work to do before the change.
            db.execute("DELETE FROM ClasswiseNoOfWorkingDays WHERE ClassCode=22");
        },
        [](Database& db) {
            // The change restores a row for class 22 with 3 days, so the classes match again. The
            // count of 3-day rows shows whether a reseed replaced that row.
            db.execute("INSERT INTO ClasswiseNoOfWorkingDays (ClassCode, NoOfWorkingDays) VALUES (22, 3)");
        },
        [](Database& db) {
            const bool reseeded = structure::reseedClasswiseDaysIfClassesChanged(db, 5);
            return QString::number(reseeded) + count(db, "ClasswiseNoOfWorkingDays WHERE NoOfWorkingDays=3");
        });
    row(
        "school save: a period placed meanwhile on the day given up", none,
        [](Database& db) { place(db, 11, 21, 1, 31, 5, 1); },
        [](Database& db) {
            structure::SchoolEntry e = structure::loadSchool(db)->entry;
            e.workingDays = 4;
            const structure::SchoolSaveResult r = structure::saveSchool(db, e, {true, 5, 6, false});
            return QString::number(int(r.outcome)) + r.message +
                   count(db, "SchoolSetup WHERE NoOfWorkingDays=4");
        });

    // ---- allotment
    row(
        "work allotment save: the row allotted to another teacher meanwhile", none,
        [](Database& db) {
            // Teacher 12 takes class 21 division 2 subject 33, which is the same line that teacher
            // 13's save asks for.
            testing::rows::insertAllotment(db, {12, 21, 2, 33, 2});
        },
        [](Database& db) {
            allotment::AllotmentLine l;
            l.codes = {21, 2, 33};
            l.className = QStringLiteral("C21");
            l.divisionName = QStringLiteral("B");
            l.subjectName = QStringLiteral("Subject 33");
            l.periods = 2;
            const allotment::SaveResult r = allotment::saveWorkAllotment(db, 13, false, {l});
            return QString::number(r.saved) + r.message + r.refusal.text +
                   count(db, "WorkAllotmentEntry WHERE SubjectCode=33");
        });
    row(
        "work allotment delete: a period placed meanwhile", none,
        [](Database& db) { place(db, 11, 22, 1, 32, 2, 2); },
        [](Database& db) {
            std::vector<allotment::AllotmentLine> lines;
            // Every saved line of teacher 11 is collected, so the delete removes the teacher's
            // whole allotment.
            for (const allotment::SavedAllotment& a : allotment::teacherAllotments(db, 11))
                lines.push_back(a.line);
            const auto d = allotment::deleteWorkAllotment(db, 11, lines);
            return QString::number(int(d.outcome)) + d.refusal.text +
                   count(db, "WorkAllotmentEntry WHERE TeacherCode=11");
        });
    row(
        "class teacher save: the class-division given one meanwhile", none,
        [](Database& db) {
            // Setting the class, division and subject columns on teacher 12 makes that teacher
            // class teacher of class 21 A. The save then asks the same for teacher 11.
            db.execute("UPDATE TeacherMaster SET ClassCode=21, DivisionCode=1, SubjectCode=32 "
                       "WHERE TeacherCode=12");
        },
        [](Database& db) {
            const auto r = allotment::saveClassTeacher(db, {21, 1, 11, 31, 0}, false);
            return QString::number(int(r.outcome)) + r.refusal.text +
                   count(db, "TeacherMaster WHERE ClassCode=21");
        });
    row(
        "class teacher delete: the teacher deleted meanwhile",
        [](Database& db) {
            // Teacher 13 becomes class teacher of class 21 division 2. The change then deletes the
            // teacher, so the later delete finds nothing to clear.
            db.execute("UPDATE TeacherMaster SET ClassCode=21, DivisionCode=2, SubjectCode=33 "
                       "WHERE TeacherCode=13");
        },
        [](Database& db) { db.execute("DELETE FROM TeacherMaster WHERE TeacherCode=13"); },
        [](Database& db) { return QString::number(allotment::deleteClassTeacher(db, 13)); });

    // ---- combined groups
    row(
        "combined subject save: a member placed meanwhile", none,
        [](Database& db) { place(db, 12, 22, 1, 31, 1, 1); },
        [](Database& db) {
            const combined::SaveResult r =
                combined::saveSubjectGroup(db, {false, 0, 21, 1, {{11, 21, 1, 31}, {12, 22, 1, 31}}});
            return QString::number(r.saved) + r.message + r.refusal.text +
                   count(db, "WorkAllotmentEntry WHERE CPGroupNo>0");
        });
    row(
        "combined teacher save: the main row placed meanwhile", none,
        [](Database& db) { place(db, 11, 21, 1, 31, 1, 1); },
        [](Database& db) {
            combined::MainGroupSave s;
            s.kind = combined::Kind::Teacher;
            s.main = {11, 21, 1, 31};
            s.periods = 6;
            s.added = {{13, 33, 0, 0}};
            const combined::SaveResult r = combined::saveMainGroup(db, s);
            return QString::number(r.saved) + r.message + r.refusal.text +
                   count(db, "WorkAllotmentEntry WHERE CTGroupNo>0");
        });
    // Builds a class group on 11 / 21 A / 31 that adds division 2 of class 21. QVERIFY here
    // returns only from this lambda, so a failed save is recorded while fresh still commits.
    const Step classGroup = [](Database& db) {
        combined::MainGroupSave s;
        s.kind = combined::Kind::Class;
        s.main = {11, 21, 1, 31};
        s.periods = 6;
        s.added = {{0, 0, 21, 2}};
        QVERIFY(combined::saveMainGroup(db, s).saved);
    };
    row(
        "combined class delete: a system row placed meanwhile", classGroup,
        [](Database& db) { place(db, 11, 21, 2, 31, 1, 1); },
        [](Database& db) {
            const auto r = combined::deleteMainGroup(db, combined::Kind::Class, 1);
            return QString::number(int(r.outcome)) + r.refusal.text +
                   count(db, "WorkAllotmentEntry WHERE CCGroupNo>0");
        });
    row(
        "combined subject delete: a member joined meanwhile",
        [](Database& db) {
            QVERIFY(
                combined::saveSubjectGroup(db, {false, 0, 21, 1, {{11, 21, 1, 31}, {12, 22, 1, 31}}}).saved);
        },
        [](Database& db) {
            // The change joins both of teacher 12's allotments to group 1 directly. The row is
            // marked as not deciding, so only the busy and waiting runs test it.
            db.execute("UPDATE WorkAllotmentEntry SET CPGroupNo=1, CP='CP' WHERE TeacherCode=12");
        },
        [](Database& db) {
            const auto r = combined::deleteSubjectGroup(db, 1);
            return QString::number(int(r.outcome)) + count(db, "WorkAllotmentEntry WHERE CPGroupNo>0");
        },
        false);

    // ---- phase I settings
    const Step savedOption = [](Database& db) {
        generation::PhaseOneSettings s;
        s.uniformPeriod = QStringLiteral("YES");
        generation::saveSettings(db, s, generation::periodNames(db), shell::storedWeek(db));
    };
    row("phase I settings: none until saved meanwhile", none, savedOption,
        [](Database& db) { return generation::ensureSettings(db, shell::storedWeek(db)).uniformPeriod; });
    row(
        "phase I settings save", none, savedOption,
        [](Database& db) {
            generation::PhaseOneSettings s;
            s.uniformPeriod = QStringLiteral("NO");
            generation::saveSettings(db, s, generation::periodNames(db), shell::storedWeek(db));
            // The save is expected to write the same whether or not the change came first, so the
            // row does not decide and checks only the lock behaviour.
            return count(db, "AGP1Master WHERE UniformPeriod='NO'") + count(db, "AGP1Master");
        },
        false);
    row(
        "phase I settings delete", savedOption, savedOption,
        [](Database& db) {
            generation::deleteSettings(db);
            return count(db, "AGP1Master");
        },
        false);

    // ---- manual placement
    row(
        "manual placement: the teacher placed meanwhile in the slot", none,
        [](Database& db) { place(db, 11, 22, 1, 32, 1, 1); },
        [](Database& db) {
            placement::Chosen c;
            c.classCode = 21;
            c.division = 1;
            c.subject = 31;
            c.teacher = 11;
            c.className = QStringLiteral("C21");
            c.divisionName = QStringLiteral("A");
            const placement::PlaceResult r = placement::placeGroup(db, c, 1, 1);
            return QString::number(r.placed) + r.refusal + count(db, "VaviDizer");
        });
    row(
        "manual removal: another period placed meanwhile",
        [](Database& db) { place(db, 11, 21, 1, 31, 1, 1); },
        [](Database& db) { place(db, 12, 21, 1, 32, 1, 1); },
        [](Database& db) {
            const int n = placement::removeGroup(db, placement::groupOf(db, 21, 1, 31), 1, 1);
            return QString::number(n) + count(db, "VaviDizer");
        },
        false);

    // ---- substitution
    const Step absence = [](Database& db) {
        // The absent teacher's period 1 is placed on the day of kMonday, giving the substitution
        // rows a period to cover.
        const int day = substitution::dayCodeOfDate(db, kMonday);
        place(db, 11, 21, 1, 31, day, 1);
    };
    row(
        "substitute: the substitute given the period meanwhile", absence,
        [](Database& db) {
            const int day = substitution::dayCodeOfDate(db, kMonday);
            // Teacher 12, the substitute asked for, is given period 1 of the same day elsewhere.
            place(db, 12, 22, 2, 33, day, 1);
        },
        [](Database& db) {
            substitution::PeriodChoice c;
            c.date = kMonday;
            c.dayCode = substitution::dayCodeOfDate(db, kMonday);
            c.absentTeacher = 11;
            c.period = 1;
            c.classCode = 21;
            c.divisionCode = 1;
            c.subjectCode = 31;
            c.periodsOfDay = 6;
            c.morningPeriods = 3;
            const substitution::AllotResult r = substitution::allotSubstitute(
                db, shell::storedWeek(db), c, substitution::Scope::AllClasses, 12);
            return QString::number(int(r.outcome)) + count(db, "SubstituteAllotment");
        });
    row(
        "substitute removal", absence, none,
        [](Database& db) {
            return QString::number(substitution::removePeriodSubstitutes(
                db, kMonday, substitution::dayCodeOfDate(db, kMonday), 1, 11));
        },
        false);

    // ---- logins and the delete utilities
    row(
        "login save: the login id taken meanwhile",
        [](Database& db) {
            // Two users exist. The change gives user 2 the login id boss, and the save asks for
            // the same id for user 1.
            db.execute("INSERT INTO UserMaster (UserCode, UserName) VALUES (1, 'One'), (2, 'Two')");
        },
        [](Database& db) { db.execute("INSERT INTO UserPrivilegeMaster VALUES (2, 'boss', 'x', 'N', 0)"); },
        [](Database& db) {
            shell::LoginEntry e;
            e.userCode = 1;
            e.loginId = QStringLiteral("boss");
            e.password = e.rePassword = QStringLiteral("secret");
            e.blocked = QStringLiteral("NO");
            e.ticks =
                shell::TickedNodes(shell::AdministratorNodes().begin(), shell::AdministratorNodes().end());
            const shell::LoginResult r = shell::SaveLogin(db, e);
            return QString::number(r.done) + r.message + r.refusal.text + count(db, "UserPrivilegeMaster");
        });
    row(
        "delete utility: a phase I period placed meanwhile",
        [](Database& db) { place(db, 11, 21, 1, 31, 1, 1); },
        [](Database& db) { place(db, 12, 21, 1, 32, 1, 2, "1"); },
        [](Database& db) {
            const maintenance::DeleteRefusal r =
                maintenance::ApplyDeleteUtility(db, maintenance::DeleteUtility::Manual);
            return r.text + count(db, "VaviDizer");
        });
}

void tst_SavesInsideTransactions::checksRunUnderTheWriteLock() {
    QFETCH(Step, setup);
    QFETCH(Step, change);
    QFETCH(Act, act);
    QFETCH(bool, decides);

    // Builds the school and the row's setup in one committed transaction on the database it is
    // given. Each of the three databases below starts identical this way.
    auto fresh = [&](testing::TestDatabase& t) {
        inTransaction(t.db(), [&](Database& db) {
            school(db);
            setup(db);
        });
    };
    QString before, after;
    {
        // The answer on the school as it was, in a database of its own.
        testing::TestDatabase t;
        fresh(t);
        before = answerOf(t.db(), act);
    }
    {
        // The answer with the change committed first. This is the answer the waiting run must
        // reproduce.
        testing::TestDatabase t;
        fresh(t);
        inTransaction(t.db(), change);
        after = answerOf(t.db(), act);
    }
    // A relationship refusal is allowed as an answer, but no other failure is. A change that
    // breaks the save outright would make the waiting comparison meaningless.
    QVERIFY2(!after.startsWith(QLatin1String("failed")) || after.contains(QLatin1String("relationship")),
             qPrintable(after));
    if (decides)
        QVERIFY2(before != after, qPrintable(before));

    // The third database, shared by the two lock runs, is snapshotted before anything touches it.
    // The second connection opens the same file with the same key.
    testing::TestDatabase t;
    fresh(t);
    const QString stored = snapshot(t.db());
    Database other;
    other.open(t.path(), testing::kTestKey);

    // Another workstation holds the lock with the change and never gives it up: the save fails busy and
    // leaves everything as it was.
    {
        // The other connection writes its change inside an open transaction and never commits it.
        data::Transaction hold(other);
        change(other);
        // A 50 ms busy timeout makes the save give up quickly. The default timeout is restored
        // before the compare, so the waiting run below gets the full timeout.
        t.db().setBusyTimeout(50);
        const QString busy = answerOf(t.db(), act);
        t.db().setBusyTimeout(Database::kDefaultBusyTimeoutMs);
        QCOMPARE(busy, QStringLiteral("busy"));
    }
    // The held transaction has left scope uncommitted. The snapshot must show that neither it nor
    // the failed save left a row behind.
    QCOMPARE(snapshot(t.db()), stored);

    // It holds the change until this save waits for the lock: the save answers from the change.
    auto hold = std::make_unique<data::Transaction>(other);
    change(other);
    // The turn file sits beside the database under the name of its path plus "-turn". writerWaits
    // probes its first byte.
    const int turnFd = ::open(QFile::encodeName(t.path() + QStringLiteral("-turn")).constData(), O_RDWR);
    QVERIFY(turnFd >= 0);
    // The thread polls every millisecond, up to 3000 times, for a writer holding the turn. It then
    // commits and destroys the transaction, which releases the lock the save waits on.
    std::thread committer([&] {
        // Given up after a while, so that a save that never waits (a fault) still ends.
        for (int i = 0; i < 3000 && !writerWaits(turnFd); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        hold->commit();
        hold.reset();
    });
    // The save starts while the change is uncommitted and must block until the commit. Its answer
    // must then equal the committed-first answer, not one built from what it read earlier.
    const QString during = answerOf(t.db(), act);
    // The thread is joined before the descriptor is closed, because writerWaits may still be
    // reading it.
    committer.join();
    ::close(turnFd);
    QCOMPARE(during, after);
}

// Runs the test under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_SavesInsideTransactions)
#include "tst_savesinsidetransactions.moc"
