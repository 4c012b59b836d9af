#pragma once

// The progress dialog that leaves the rest of the application usable: the
// same window as ProgressDialog, not modal, never dimming the main window,
// and movable by dragging once enableMoving(true) is called.

#include <UIPlatform/API/Widget.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon {
class ProgressDialogImpl;
}

namespace kvon {
namespace uiplatform {

class ProgressDialogNonModal : public widget::Widget {
public:
    // Non-modal, without light box; the user may drag it once moving is on.
    explicit ProgressDialogNonModal(const std::string& text = std::string(),
                                    const std::wstring& styleSheet = std::wstring());
    ~ProgressDialogNonModal() override;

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

    void enableMoving(bool enable);
    bool isMovingEnabled() const;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::ProgressDialogImpl* getImpl() const;
};

} // namespace uiplatform
} // namespace kvon
