#pragma once

// A number validator that refuses what the standard one would leave
// unfinished: only the beginnings of a number ("", ".", and with negative
// values "-" and "-.") may stand; out-of-range values and extra decimals
// cannot be typed at all.

#include <QDoubleValidator>

namespace kvon {

class StrictDoubleValidator : public QDoubleValidator {
    Q_OBJECT

public:
    StrictDoubleValidator(double bottom, double top, int decimals, QObject* parent);

    State validate(QString& input, int& pos) const override;
};

} // namespace kvon
