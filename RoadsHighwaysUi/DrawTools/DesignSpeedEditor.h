#pragma once

// The small modal dialog in which the user types a design speed (a whole
// number, starting at 30 each time); the caller converts and applies it.

#include <UIPlatform/API/impl/Dialog/Dialog.h>

#include <memory>
#include <string>

namespace kvon {

namespace uiplatform::controls {
class LabeledEditableText;
}

class DesignSpeedEditor : public uiplatform::dialog::Dialog {
public:
    DesignSpeedEditor();
    ~DesignSpeedEditor() override;

    // True when the user confirmed with OK.
    bool exec() override;
    // The field's text, UTF-8 (named apart from the widget's value property).
    std::string getValue() const;

    // The dialog's own value field, for its callers' tests.
    const std::shared_ptr<uiplatform::controls::LabeledEditableText>& field() const { return valueField; }

private:
    std::shared_ptr<uiplatform::controls::LabeledEditableText> valueField;
};

} // namespace kvon
