#pragma once

// A switch button with a title. Properties: "title", "checked" (main
// value), "editable" (the switch alone), "enabled" (the whole row),
// "tooltip" (the whole row), "toggleToolTipOnTrue" and
// "toggleToolTipOnFalse" (the switch's tooltip by state).
// toggleButtonToggled fires on every change on screen before "checked"
// takes it; toggleButtonClicked only for a click on the switch itself.

#include <UIPlatform/API/Widget.h>

#include <signals.h>

#include <memory>
#include <string>

namespace kvon {
class LabeledToggleButtonImpl;
}

namespace kvon::uiplatform::controls {

class LabeledToggleButton : public widget::Widget {
public:
    explicit LabeledToggleButton(const std::string& title = std::string(), bool checked = false,
                                 const std::string& name = std::string(),
                                 const std::wstring& styleSheet = std::wstring(),
                                 const std::wstring& configStyleSheet = std::wstring());
    ~LabeledToggleButton() override;

    std::string getType() const override;
    // "checked".
    std::shared_ptr<Property> value() const override;

    std::shared_ptr<Property> checked() const;
    bool getChecked() const;
    bool setChecked(bool checked);
    std::shared_ptr<Property> title() const;
    std::string getTitle() const;
    bool setTitle(const std::string& title);
    std::shared_ptr<Property> editable() const;
    bool getEditable() const;
    bool setEditable(bool editable);
    std::shared_ptr<Property> enabled() const;
    bool getEnabled() const;
    void setEnabled(bool enabled);
    std::shared_ptr<Property> tooltip() const;
    std::string getTooltip() const;
    bool setTooltip(const std::string& text);
    std::shared_ptr<Property> toggleTooltipOnTrue() const;
    std::shared_ptr<Property> toggleTooltipOnFalse() const;
    std::string getToggleTooltip(bool state) const;
    bool setToggleTooltip(const std::string& text, bool state);
    // The Qt object name of the row, for style sheets.
    void setObjectName(const std::string& name);

    static widget::Widget* CreateSample();

    signals::signal<void(bool)> toggleButtonToggled;
    signals::signal<void(LabeledToggleButton*)> toggleButtonClicked;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    kvon::LabeledToggleButtonImpl* getImpl() const;
    void onToggleButtonToggled(bool checked);
};

} // namespace kvon::uiplatform::controls
