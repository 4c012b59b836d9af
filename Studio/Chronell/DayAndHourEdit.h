#pragma once

// A day of the year and an hour of that day, shown as a calendar date of a
// given year and a time: the fields of the sun's moments in storyboards.

#include <QWidget>

class QDateEdit;
class QTimeEdit;

namespace kvon {

class DayAndHourEdit : public QWidget {
    Q_OBJECT

public:
    explicit DayAndHourEdit(QWidget* parent = nullptr);
    ~DayAndHourEdit() override;

    // Days from 1 (held within the year), hours from 0 to 24; no signal.
    void setDayAndHour(int year, int dayOfYear, double hours);
    // The shown date's day in `year` (29 February in a year without it: 28).
    int dayOfYear(int year) const;
    double hours() const;

    QDateEdit* dateEdit() const { return m_date; }
    QTimeEdit* timeEdit() const { return m_time; }

Q_SIGNALS:
    void edited();
    void editingFinished();

private:
    QDateEdit* m_date;
    QTimeEdit* m_time;
};

} // namespace kvon
