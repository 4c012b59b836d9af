#pragma once

// What ProgressDialog and ProgressDialogNonModal share: the "text"
// property, the values, the Cancel callback and showing and hiding, each
// change processing the pending events once. The two differ only in how
// their window is built (modality, dimming) and in dragging.

#include <UIPlatform/API/Widget.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon {
class ProgressDialogImpl;
}

namespace kvon {
namespace uiplatform {

class ProgressDialogBase : public widget::Widget {
public:
    ~ProgressDialogBase() override;

    std::string getType() const override;

    // Each processes pending events once after the change.
    void show();
    void hide();
    using Widget::update;
    void update();

    bool setText(const std::string& text);
    std::string getText() const;
    std::shared_ptr<Property> text() const;

    // Cancel is shown exactly while a callback is set. The callback runs
    // after a click, once the event processing that delivered it is over.
    void setCancelCallback(std::function<void()> callback);
    // Nothing for the stored value; 0 hides the percentage.
    void setMaxValue(int maxValue);
    // Refreshes (and processes events) even for the stored value.
    void setCurrentValue(int currentValue);
    int getMaxValue() const;
    int getCurrentValue() const;
    // Current value and maximum to 0; the percentage hides.
    void reset();

protected:
    ProgressDialogBase(const std::string& text, const std::wstring& styleSheet, bool lightBox, bool nonModal);

    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::ProgressDialogImpl* getImpl() const;
};

} // namespace uiplatform
} // namespace kvon
