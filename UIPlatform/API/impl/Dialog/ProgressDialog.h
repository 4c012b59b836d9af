#pragma once

// Progress of work that the caller does itself on the main thread, in an
// application-modal window over the (optionally dimmed) main window: an
// animation, a text, an optional percentage and an optional Cancel button.
// There is no event loop of its own: every change processes the pending
// events once (see ProgressDialogImpl for the rules that keep that safe).

#include <UIPlatform/API/Widget.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon {
class ProgressDialogImpl;
}

namespace kvon {
namespace uiplatform {

class ProgressDialog : public widget::Widget {
public:
    // Application-modal over the main window; lightBox dims the main window
    // for the dialog's life.
    explicit ProgressDialog(const std::string& text = std::string(), const std::wstring& styleSheet = std::wstring(),
                            bool lightBox = true);
    ~ProgressDialog() override;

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
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::ProgressDialogImpl* getImpl() const;
};

} // namespace uiplatform
} // namespace kvon
