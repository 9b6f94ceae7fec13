/*
 * Turns an exception into the text a user sees and shows it as a critical message, and makes
 * Application's event dispatch go through the same report. FailureText chooses wording by
 * exception type and action; ReportCurrentFailure rethrows the active exception to sort it by
 * type.
 */
#include "shell/screens/Guard.h"

#include "data/Database.h"
#include "shell/screens/Messages.h"
#include "shell/screens/ProgramStyle.h"

namespace shell {

QString FailureText(const std::exception& e, Action action) {
    if (const auto* db = dynamic_cast<const data::DbError*>(&e)) {
        switch (action) {
        case Action::Save:
            return db->saveText();
        case Action::Delete:
            return db->deleteText();
        case Action::Other:
            break;
        }
        return db->description();
    }
    return QString::fromLocal8Bit(e.what());
}

Outcome ReportCurrentFailure(Action action) noexcept {
    Outcome outcome{true, false};
    QString text;
    try {
        // Rethrows the exception now being handled, so this must run inside a catch block: with
        // none active, the throw calls std::terminate.
        throw;
    } catch (const data::DbError& e) {
        outcome.relationshipRefused = e.isRelationshipRefusal();
        text = FailureText(e, action);
    } catch (const std::exception& e) {
        text = FailureText(e, action);
    } catch (...) {
        text = QStringLiteral("Unknown Error");
    }
    // Showing the message may itself throw; catching it here keeps the noexcept promise, which
    // would otherwise terminate the program.
    try {
        Messages::critical(text);
    } catch (...) {
        // The message itself failed: nothing more can be said, and the program still goes on.
    }
    return outcome;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { InstallProgramStyle(); }

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentFailure();
        // False tells Qt the event was not handled.
        return false;
    }
}

}   // namespace shell

#include "moc_Guard.cpp"
