// Screens that show what is stored each time they come back in front: phase II's Total Achieved, phase I's
// settings grids and the class-wise working days. Another screen is opened over one and stores a change;
// it is left by its access key. With the confirm-exit option on, Yes to "Do You Want To Exit ... ?" is
// given on the box itself, as the user answers it: the screen under shows what the other stored, as it
// does when no question is asked.

#include "data/Database.h"
#include "data/RuntimeTables.h"
#include "generation/rules/PhaseOneSettings.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/ScopedOverride.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "structure/screens/frmTeacherMaster.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>
#include <functional>

using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;

namespace {

// Five days of four periods; Mohan (1) and Anu (2); classes IX (1) and X (2) of one division. Mohan
// teaches IX four periods a week, all four placed; phase I's settings keep Mohan free in no period.
void school(testing::TestDatabase& t) {
    {
        data::Transaction tx(gcnnVaviDizer);
        t.setSchool(5, 4, 4, 2);
        t.addSalutation(1, QStringLiteral("Mr"));
        t.addTeacher(1, QStringLiteral("Mohan"), QStringLiteral("MO"), 20);
        t.addTeacher(2, QStringLiteral("Anu"), QStringLiteral("AN"), 20);
        gcnnVaviDizer.execute(QStringLiteral("UPDATE TeacherMaster SET SalutationCode = 1"));
        t.addSubject(1, QStringLiteral("Maths"), QStringLiteral("MAT"));
        t.addClass(1, QStringLiteral("IX"), 1, 1);
        t.addClass(2, QStringLiteral("X"), 1, 2);
        t.addAllotment(1, 1, 1, 1, 4);
        for (int day = 1; day <= 4; ++day)
            gcnnVaviDizer.execute(
                QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, "
                               "SubjectCode, TeacherCode, Manual, Spare, CC, CT) "
                               "VALUES (1, 1, ?, 1, 1, 1, 'M', '', '', '')"),
                {day});
        tx.commit();
    }
    modVaviDizer::LoadSchoolTimings();
    data::ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
    generation::PhaseOneSettings settings;
    settings.uniformPeriod = QStringLiteral("NO");
    settings.teachers.push_back(
        {QStringLiteral("Mohan"), 1, QStringLiteral("20"), {false, false, false, false}});
    generation::saveSettings(gcnnVaviDizer, settings, generation::periodNames(gcnnVaviDizer), {5, 4, 4});
}

// What the screen under shows of the change: phase II's Total Achieved, the first name in phase I's
// teacher grid, the first class in the class-wise working days.
QString shownUnder(const shell::ChildScreen* under) {
    if (under->formName() == QLatin1String("frmAutoGenerationPhaseII"))
        return under->findChild<QLabel*>(QStringLiteral("lblAchieved"))->text();
    const bool phaseOne = under->formName() == QLatin1String("frmAutoGenerationPhaseI");
    const auto* grid = under->findChild<QTableWidget*>(phaseOne ? QStringLiteral("msgTeacherDetails")
                                                                : QStringLiteral("msgClassDetails"));
    const QTableWidgetItem* item = grid->item(0, phaseOne ? 0 : 1);
    return item ? item->text() : QString();
}

// Manual Periods Entry takes one of Mohan's periods away.
void removePeriod(testing::ScreenDriver&) {
    gcnnVaviDizer.execute(QStringLiteral("DELETE FROM VaviDizer WHERE DayCode = 4"));
}

// Teacher Master renames Mohan, by Edit, the name typed and Save by its access key.
void renameTeacher(testing::ScreenDriver& w) {
    auto* s = qobject_cast<structure::frmTeacherMaster*>(w.screen());
    QVERIFY(s);
    s->intOldTeacherCode = 1;
    s->LoadData();
    w.click(QStringLiteral("cmdEdit"));
    w.type(QStringLiteral("txtTeacherName"), QStringLiteral("Mohanan"));
    Messages::Script script;
    script.ok();
    QSignalSpy saved(w.button(QStringLiteral("cmdSave")), &QAbstractButton::clicked);
    w.key(Qt::Key_S, Qt::AltModifier);
    QVERIFY(!saved.isEmpty() || saved.wait());
    QCOMPARE(script.texts(), QStringList{"Record Updated"});
}

// Class & Section Details (its instructions closed) renames class IX.
void renameClass(testing::ScreenDriver& w) {
    w.click(QStringLiteral("cmdClose"));
    gcnnVaviDizer.execute(
        QStringLiteral("UPDATE ClassDivisionMaster SET ClassName = '9' WHERE ClassCode = 1"));
}

using Change = void (*)(testing::ScreenDriver&);

}   // namespace

Q_DECLARE_METATYPE(Change)

class tst_ScreensBroughtBack : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        for (shell::ChildScreen* s : modVaviDizer::LoadedForms())
            s->unloadScreen();
        delete shell::mdiVaviDizer::Current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void screenUnderShowsWhatTheOtherStored_data();
    void screenUnderShowsWhatTheOtherStored();
};

void tst_ScreensBroughtBack::screenUnderShowsWhatTheOtherStored_data() {
    QTest::addColumn<QString>("under");
    QTest::addColumn<QString>("over");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("asked");      // the confirm-exit option
    QTest::addColumn<QString>("route");   // how the screen over is left: Alt+X, Esc or a click on Exit
    struct Row {
        const char* name;
        const char* under;
        const char* over;
        Change change;
        const char* before;
        const char* after;
    };
    const Row rows[] = {
        {"Phase II's Total Achieved after Manual Periods Entry removed a period", "frmAutoGenerationPhaseII",
         "frmManualPeriodsEntry", &removePeriod, "", "75"},
        {"Phase I's teacher grid after Teacher Master renamed a teacher", "frmAutoGenerationPhaseI",
         "frmTeacherMaster", &renameTeacher, "Mohan", "Mohanan"},
        {"Classwise-Working Days after Class & Section Details renamed a class",
         "frmClasswiseWorkingDaysSetup", "frmClassSectionEntry", &renameClass, "IX", "9"},
    };
    for (const Row& r : rows)
        for (bool asked : {true, false})
            for (const char* route : {"Alt+X", "Esc", "Exit clicked"})
                QTest::addRow("%s, %s, %s", r.name, route,
                              asked ? "Yes to the exit question" : "no exit question")
                    << QString(r.under) << QString(r.over) << r.change << QString(r.before)
                    << QString(r.after) << asked << QString(route);
}

void tst_ScreensBroughtBack::screenUnderShowsWhatTheOtherStored() {
    QFETCH(QString, under);
    QFETCH(QString, over);
    QFETCH(Change, change);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, asked);
    QFETCH(QString, route);
    testing::TestDatabase t;
    school(t);
    auto* main = shell::mdiVaviDizer::Get();
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));

    shell::ChildScreen* screen = modVaviDizer::ShowForm(under);
    QVERIFY(screen);
    QCOMPARE(shownUnder(screen), before);
    {
        testing::ScreenDriver other(over);
        QVERIFY(other.screen());
        change(other);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shownUnder(screen), before);
        const shell::ScopedOverride confirm(modVaviDizer::gblnConfirmExit, asked);
        testing::RealBox seen;
        if (asked)
            testing::AnswerNextMessageBox(QMessageBox::Yes, &seen);
        const QString caption = other.screen()->caption();
        QSignalSpy closed(other.screen(), &shell::ChildScreen::unloaded);
        if (route == QLatin1String("Alt+X"))
            other.key(Qt::Key_X, Qt::AltModifier);
        else if (route == QLatin1String("Esc"))
            other.key(Qt::Key_Escape);
        else
            other.click(QStringLiteral("cmdExit"));
        QVERIFY(!closed.isEmpty() || closed.wait());
        QCOMPARE(seen.seen, asked);
        if (asked)
            QCOMPARE(seen.text, "Do You Want To Exit " + caption + " ?");
    }
    QCOMPARE(modVaviDizer::FindForm(under), screen);
    QCOMPARE(shownUnder(screen), after);
}

VD_TEST_MAIN(tst_ScreensBroughtBack)
#include "tst_screensbroughtback.moc"
