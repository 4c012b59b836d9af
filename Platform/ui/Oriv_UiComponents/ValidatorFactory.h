#pragma once

// Validators shared by the family's text fields.

class QObject;
class QValidator;

namespace kvon {

class ValidatorFactory {
public:
    // One line of text: no line break, tab or other control character, so a
    // pasted block is refused rather than stored as a name with breaks.
    static QValidator* CreateSingleLineTextValidator(QObject* parent);

private:
    ValidatorFactory() = default;
};

} // namespace kvon
