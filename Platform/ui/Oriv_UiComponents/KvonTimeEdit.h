#pragma once

// A time edit that shows a length of time (not a time of day) and gives and
// takes it in seconds. The components mask picks the sections shown (hours,
// minutes, seconds; milliseconds when a millisecond precision is asked for);
// the range is 0 to just under 24 hours.

#include <QTimeEdit>

namespace kvon {

class KvonTimeEdit : public QTimeEdit {
    Q_OBJECT

public:
    enum Component { Hours = 1, Minutes = 2, Seconds = 4, Milliseconds = 8 };

    // `millisecondPrecision` above 0 shows milliseconds when the mask has them.
    explicit KvonTimeEdit(QWidget* parent = nullptr, int components = Hours | Minutes | Seconds,
                          int millisecondPrecision = 0);

    // Clamped to the edit's range; a value that is not a number counts as 0.
    void setTimeInS(double seconds);
    double timeInS() const;
    void setMaximumTimeInS(double seconds);
};

} // namespace kvon
