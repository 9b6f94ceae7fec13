#include "generation/rules/Percentages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace generation {

namespace {

// x rounded to one decimal place, a half to the even digit, as plain number text.
QString oneDecimalHalfEven(double x) {
    const double tenths = std::nearbyint(x * 10.0);   // the default rounding mode: ties to even
    if (std::fmod(tenths, 10.0) == 0.0)
        return QString::number(qint64(tenths / 10.0));
    return QString::number(tenths / 10.0, 'f', 1);
}

}   // namespace

QString progressPercentText(int value, int maximum, PercentStyle style) {
    const int max = maximum > 0 ? maximum : 1;
    const int shown = value > max ? max : (value < 0 ? 0 : value);
    const float percent = float(shown) / float(max) * 100.0f;
    if (style == PercentStyle::Whole)
        return QString::number(qint64(std::floor(percent)));
    return oneDecimalHalfEven(double(percent));
}

int progressMaximum(qint64 periods) {
    return int(std::clamp<qint64>(periods, 1, std::numeric_limits<int>::max()));
}

QString achievedPercentText(qint64 filled, qint64 total) {
    if (filled == 0 || total == 0)
        return {};
    return oneDecimalHalfEven(double(filled) / double(total) * 100.0);
}

}   // namespace generation
