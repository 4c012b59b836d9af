#include "DayAndHourEdit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTimeEdit>

#include <algorithm>
#include <cmath>

namespace kvon {

DayAndHourEdit::DayAndHourEdit(QWidget* parent) : QWidget(parent), m_date(new QDateEdit(this)), m_time(new QTimeEdit(this))
{
    m_date->setDisplayFormat(QStringLiteral("d MMMM"));
    m_date->setKeyboardTracking(false);
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_time->setKeyboardTracking(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_date, 1);
    layout->addWidget(m_time);
    connect(m_date, &QDateEdit::dateChanged, this, &DayAndHourEdit::edited);
    connect(m_time, &QTimeEdit::timeChanged, this, &DayAndHourEdit::edited);
    connect(m_date, &QDateEdit::editingFinished, this, &DayAndHourEdit::editingFinished);
    connect(m_time, &QTimeEdit::editingFinished, this, &DayAndHourEdit::editingFinished);
}

DayAndHourEdit::~DayAndHourEdit() = default;

void DayAndHourEdit::setDayAndHour(int year, int dayOfYear, double hours)
{
    const QSignalBlocker blockDate(m_date);
    const QSignalBlocker blockTime(m_time);
    const QDate first(year, 1, 1);
    // The calendar of that year only: the date is read back in it.
    m_date->setDateRange(first, QDate(year, 12, 31));
    m_date->setDate(first.addDays(std::clamp(dayOfYear, 1, first.daysInYear()) - 1));
    const int minutes = std::isfinite(hours) ? int(std::lround(std::clamp(hours, 0.0, 24.0) * 60.0)) : 12 * 60;
    m_time->setTime(QTime(0, 0).addSecs(60 * std::min(minutes, 24 * 60 - 1)));
}

int DayAndHourEdit::dayOfYear(int year) const
{
    const QDate shown = m_date->date();
    QDate date(year, shown.month(), shown.day());
    if (!date.isValid()) // 29 February
        date = QDate(year, shown.month(), shown.day() - 1);
    return date.isValid() ? date.dayOfYear() : 1;
}

double DayAndHourEdit::hours() const
{
    const QTime time = m_time->time();
    return time.hour() + time.minute() / 60.0;
}

} // namespace kvon
