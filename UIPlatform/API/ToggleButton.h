#pragma once

// A bare switch button with one property, "checked". No main value
// property: observers watch "checked".

#include <UIPlatform/API/Widget.h>

#include <string>

namespace kvon {
class ToggleButtonImpl;
}

namespace kvon::uiplatform::controls {

class ToggleButton : public widget::Widget {
public:
    explicit ToggleButton(const std::string& name = std::string());
    ~ToggleButton() override;

    std::string getType() const override;
    bool getChecked() const;
    bool setChecked(bool checked);

    static widget::Widget* CreateSample();

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::ToggleButtonImpl* getImpl() const;

private:
    void onToggleButtonToggled(bool checked);
};

} // namespace kvon::uiplatform::controls
