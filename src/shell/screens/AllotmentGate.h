#pragma once
// The question every road to placing periods asks first: a class-division whose allotted periods fall
// short of the week asks whether to go on anyway (each screen words that question its own way); one
// whose allotted periods exceed the week always stops the road, offering the list of such
// class-divisions ("Classes That Exceed Working Periods").

#include <QString>

namespace shell {

// True when the caller may go on: no class-division is over the week, and none is short of it or the
// user answered Yes to shortQuestion.
bool PassesAllotmentGate(const QString& shortQuestion);

}   // namespace shell
