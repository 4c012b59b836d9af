#pragma once

// A number validator that also takes the empty text (no value).

#include <QDoubleValidator>

namespace kvon {

class DoubleValidatorWithEmpty : public QDoubleValidator {
    Q_OBJECT

public:
    explicit DoubleValidatorWithEmpty(QObject* parent);
    DoubleValidatorWithEmpty(double bottom, double top, int decimals, QObject* parent);

    State validate(QString& input, int& pos) const override;
};

} // namespace kvon
