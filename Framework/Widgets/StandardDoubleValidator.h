#pragma once

// A number field's validator that lets the user type towards a number: an
// empty field, a lone decimal point and a leading minus (where negative
// numbers are allowed) are intermediate, as is a number outside the range.
// Decimals are not limited.

#include <QDoubleValidator>

class StandardDoubleValidator : public QDoubleValidator {
    Q_OBJECT

public:
    using QDoubleValidator::QDoubleValidator;

    State validate(QString& input, int& position) const override;
};
