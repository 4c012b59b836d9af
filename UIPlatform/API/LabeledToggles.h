#pragma once

// One row of a name and two independent toggle buttons, option one and
// option two, held in "optionOneChecked" and "optionTwoChecked" (null,
// read as false, until set). A header line shows column titles on buttons
// that do not react (setHeaderNames).

#include <UIPlatform/API/Widget.h>

#include <memory>
#include <string>

namespace kvon {
class LabeledTogglesImpl;
}

namespace kvon::uiplatform::controls {

class LabeledToggles : public widget::Widget {
public:
    static constexpr const char* TypeName = "LabeledToggles";
    static constexpr const char* PropertyNameOne = "optionOneChecked";
    static constexpr const char* PropertyNameTwo = "optionTwoChecked";

    LabeledToggles(const std::string& key, bool headerLine, const std::wstring& styleSheet, const std::string& name);
    ~LabeledToggles() override;

    std::string getType() const override;
    const std::string& key() const { return m_key; }
    // The text of the row's name label (not the UI object name).
    std::string name() const;
    void setName(const std::string& name);
    void setNameTooltip(const std::string& tooltip);
    void setHeaderNames(const std::string& name, const std::string& optionOneTitle,
                        const std::string& optionTwoTitle);
    bool getIsHeaderLine() const;

    std::shared_ptr<Property> optionOneChecked() const;
    std::shared_ptr<Property> optionTwoChecked() const;
    bool getOptionOneChecked() const;
    bool getOptionTwoChecked() const;
    bool setOptionOneChecked(bool checked);
    bool setOptionTwoChecked(bool checked);

    static widget::Widget* CreateSample();

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    void onButtonToggled(bool checked, bool optionOne);

private:
    kvon::LabeledTogglesImpl* getImpl() const;

    std::string m_key;
    bool m_toggling = false;
};

} // namespace kvon::uiplatform::controls
