#pragma once

// The small modal dialog in which the user types a design speed (a whole
// number, starting at 30 each time); the caller converts and applies it.
// Given the speeds of the model's design standards, the field takes only a
// speed between them: anything else is refused whole with the range in
// words, and OK keeps the dialog open when it refused what was typed.

#include <UIPlatform/API/impl/Dialog/Dialog.h>

#include <memory>
#include <string>

class QObject;

namespace kvon {

namespace uiplatform::controls {
class LabeledEditableText;
}

class DesignSpeedEditor : public uiplatform::dialog::Dialog {
public:
    DesignSpeedEditor();
    ~DesignSpeedEditor() override;

    // The speeds the field takes, in the base unit of speeds (no bound when
    // not finite).
    void setSpeedRange(double minimum, double maximum);

    // True when the user confirmed with OK.
    bool exec() override;
    // The field's text, UTF-8 (named apart from the widget's value property).
    std::string getValue() const;

    // The dialog's own value field, for its callers' tests.
    const std::shared_ptr<uiplatform::controls::LabeledEditableText>& field() const { return valueField; }

private:
    std::shared_ptr<uiplatform::controls::LabeledEditableText> valueField;
    std::unique_ptr<QObject> m_refusalWatch;
};

} // namespace kvon
