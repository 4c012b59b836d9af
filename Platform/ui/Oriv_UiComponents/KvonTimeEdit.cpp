#include "KvonTimeEdit.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

constexpr int kTimeEditDayMs = 24 * 3600 * 1000;

QTime timeEditFromMs(long long ms)
{
    return QTime::fromMSecsSinceStartOfDay(int(std::clamp<long long>(ms, 0, kTimeEditDayMs - 1)));
}

} // namespace

KvonTimeEdit::KvonTimeEdit(QWidget* parent, int components, int millisecondPrecision)
    : QTimeEdit(parent)
{
    QStringList parts;
    if (components & Hours)
        parts << QStringLiteral("HH");
    if (components & Minutes)
        parts << QStringLiteral("mm");
    if ((components & Seconds) || parts.isEmpty())
        parts << QStringLiteral("ss");
    QString format = parts.join(QLatin1Char(':'));
    if ((components & Milliseconds) && millisecondPrecision > 0)
        format += QStringLiteral(".zzz");
    setDisplayFormat(format);
    setTimeRange(QTime(0, 0), timeEditFromMs(kTimeEditDayMs - 1));
    setTime(QTime(0, 0));
}

void KvonTimeEdit::setTimeInS(double seconds)
{
    const double ms = std::isfinite(seconds) ? std::round(seconds * 1000.0) : 0.0;
    setTime(timeEditFromMs(static_cast<long long>(std::clamp(ms, 0.0, double(kTimeEditDayMs)))));
}

double KvonTimeEdit::timeInS() const
{
    return time().msecsSinceStartOfDay() / 1000.0;
}

void KvonTimeEdit::setMaximumTimeInS(double seconds)
{
    const double ms = std::isfinite(seconds) ? std::round(seconds * 1000.0) : 0.0;
    setMaximumTime(timeEditFromMs(static_cast<long long>(std::clamp(ms, 0.0, double(kTimeEditDayMs)))));
}

} // namespace kvon
