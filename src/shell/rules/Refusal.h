#pragma once
// How a rule answers a save or delete that one of its checks stopped: the text the user is told, the
// icon it is shown with, and the box of the entry the focus goes to, named in the rule's own list of
// boxes (the screen turns it into its control). The screens' entry controller shows it
// (shell::EntryController::refusalOf); a rule never opens a box itself.

#include <QString>

namespace shell {

// The icons of the message seam a refusal may be shown with.
enum class RefusalIcon { None, Information, Exclamation, Critical };

// The box of a refusal that sends the focus nowhere.
enum class NoBox { None };

template <typename Box = NoBox> struct Refused {
    QString text;   // empty: the user is told nothing
    Box focus{};    // the box the focus goes to; the list's "none" value leaves it where it is
    RefusalIcon icon = RefusalIcon::Information;
};

// What a delete did: deleted the row; nothing, because the row was gone already; or refused by a check.
template <typename Box> struct Deletion {
    enum class Outcome { Deleted, NothingDone, Refused };
    Outcome outcome = Outcome::Deleted;
    Refused<Box> refusal;   // Refused only

    static Deletion nothingDone() { return {Outcome::NothingDone, {}}; }
    static Deletion refused(Refused<Box> r) { return {Outcome::Refused, std::move(r)}; }
    bool deleted() const { return outcome == Outcome::Deleted; }
    bool isRefused() const { return outcome == Outcome::Refused; }
};

}   // namespace shell
