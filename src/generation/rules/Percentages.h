#pragma once
// The percentages the phase I screen shows: how far a placement step has come, and how much of the
// allotted periods the time table holds.

#include <QString>

namespace generation {

// How a progress label shows its percentage: the whole part, or rounded to one decimal place.
enum class PercentStyle { Whole, OneDecimal };

// value ÷ maximum × 100 in single precision, as the progress label shows it: no percent sign, no
// trailing zero decimal, a half to the even digit. value is held at maximum (at least 1), so the label
// never reads above 100.
QString progressPercentText(int value, int maximum, PercentStyle style);
// The progress bar's maximum for a run that asks for so many periods: at least 1, and the largest whole
// number for more than that (a file from before the allotment refused such loads; no week holds them).
int progressMaximum(qint64 periods);
// filled ÷ total × 100 in double precision, rounded to one decimal place (a half to the even digit):
// the achieved share of the allotted periods ("62.5", "100"); empty when either is 0.
QString achievedPercentText(qint64 filled, qint64 total);

}   // namespace generation
