#pragma once
// The main() of a screen test: the program's own application object (its look and its last-resort
// guard) and strict message seams, so that a box no Script answers fails the running test.
//
//   VD_TEST_MAIN(tst_ChildScreen)   // in place of QTEST_MAIN

#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "support/CallStops.h"

#include <QtTest>

namespace testing {

// Reports every failure of a Messages::Script (an unscripted box, a box while a transaction is open)
// as a failure of the running test, for as long as the override lives.
inline shell::ScopedOverride StrictMessages() {
    return Messages::OverrideFailureHook(
        [](const QString& failure) { QTest::qFail(qPrintable(failure), __FILE__, __LINE__); });
}

}   // namespace testing

#define VD_TEST_MAIN(TestObject) VD_TEST_MAIN_WITH_CHILD(TestObject, nullptr)

// The same, for a test that starts itself again as a second process: started with "--child" and
// further arguments, the program runs `runChild` on those arguments (a QStringList) instead of the
// tests and returns what it returns; a step its tracer follows from the step's own start stops for it
// first (CallStops.h).
#define VD_TEST_MAIN_WITH_CHILD(TestObject, runChild)                                                        \
    int main(int argc, char* argv[]) {                                                                       \
        if (int (*child)(const QStringList&) = runChild;                                                     \
            child && argc > 2 && QByteArray(argv[1]) == "--child") {                                         \
            QCoreApplication app(argc, argv);                                                                \
            testing::stepBegins();                                                                           \
            return child(app.arguments().mid(2));                                                            \
        }                                                                                                    \
        shell::Application app(argc, argv);                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        const shell::ScopedOverride strict = testing::StrictMessages();                                      \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

// The same, for a child that shows the program's screens: it runs in the program's own application
// object too.
#define VD_TEST_MAIN_WITH_SCREEN_CHILD(TestObject, runChild)                                                 \
    int main(int argc, char* argv[]) {                                                                       \
        shell::Application app(argc, argv);                                                                  \
        if (argc > 2 && QByteArray(argv[1]) == "--child") {                                                  \
            testing::stepBegins();                                                                           \
            return runChild(app.arguments().mid(2));                                                         \
        }                                                                                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        const shell::ScopedOverride strict = testing::StrictMessages();                                      \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
