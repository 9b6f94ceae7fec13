#pragma once
// No exception reaches the event loop. Every step a user starts (opening a screen, F1, a menu command,
// each button, cell and box handler) runs under Guarded(): whatever the step throws is shown through the
// message seam with the critical icon and the program goes on. The text is
//   - for a relationship the database refused (data::DbError): the save or delete text, where the step
//     says it was a save or a delete;
//   - for any other data::DbError: its description;
//   - for any other std::exception: its what().
// Screens connect their handlers with ConnectGuarded instead of connect:
//
//   ConnectGuarded(cmdPrint, &QPushButton::clicked, this, [this] { printReport(); });
//
// and a step that must know whether it went through (to keep or reset the entry) looks at the Outcome:
//
//   if (!Guarded([&] { saveTeacher(db, entry); }, Action::Save)) return;   // failure shown already
//
// Application (used by main() and by the tests' main) is the last resort for anything a handler
// connected without the guard lets through: it shows the failure the same way and carries on.

#include <QApplication>
#include <QObject>
#include <QString>
#include <exception>
#include <tuple>
#include <type_traits>
#include <utility>

namespace shell {

// What the failing step was, so that a refused relationship is told in the words of that step.
enum class Action { Other, Save, Delete };

// How a guarded step ended.
struct Outcome {
    bool failed = false;
    bool relationshipRefused = false;   // the failure was a relationship the database refused
    explicit operator bool() const { return !failed; }
};

// The text a failure is shown with (see above).
QString FailureText(const std::exception& e, Action action = Action::Other);

// Shows the exception being handled now (call it inside a catch block) and says what it was.
Outcome ReportCurrentFailure(Action action = Action::Other) noexcept;

// Runs `step`; a failure is shown and swallowed.
template <class Step> Outcome Guarded(Step&& step, Action action = Action::Other) noexcept {
    try {
        std::forward<Step>(step)();
        return {};
    } catch (...) {
        return ReportCurrentFailure(action);
    }
}

namespace detail {
template <class> inline constexpr bool kNoMatch = false;

// Calls the handler with the longest run of the signal's first arguments it takes.
template <class Handler, class Tuple, size_t N = std::tuple_size_v<Tuple>>
void callWithFirstArguments(Handler& handler, const Tuple& args) {
    constexpr bool takesN = []<size_t... I>(std::index_sequence<I...>) {
        return std::is_invocable_v<Handler&, std::tuple_element_t<I, Tuple>...>;
    }
    (std::make_index_sequence<N>{});
    if constexpr (takesN)
        [&]<size_t... I>(std::index_sequence<I...>) { handler(std::get<I>(args)...); }
    (std::make_index_sequence<N>{});
    else if constexpr (N > 0) callWithFirstArguments<Handler, Tuple, N - 1>(handler, args);
    else static_assert(kNoMatch<Handler>, "the handler takes none of the signal's first arguments");
}
}   // namespace detail

// QObject::connect with the handler run under the guard. The handler takes the signal's first
// arguments, as many as it wants (none too).
template <class Sender, class Signal, class Handler>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, const QObject* context,
                                       Handler handler, Action action = Action::Other) {
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler), action](const auto&... args) mutable {
                                const auto all = std::forward_as_tuple(args...);
                                Guarded([&] { detail::callWithFirstArguments(handler, all); }, action);
                            });
}

// The program's application object: the program's look (ProgramStyle) and the last-resort guard.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}   // namespace shell
