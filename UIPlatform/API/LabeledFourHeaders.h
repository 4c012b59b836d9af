#pragma once

// One read-only row of a name and four column texts ("P1" to "P4", bindable
// to a model); "PP" shows a progress animation in place of the name. No
// main value property.

#include <UIPlatform/API/Widget.h>

#include <memory>
#include <string>

namespace kvon {
class LabeledFourHeadersImpl;
}

namespace kvon::uiplatform::controls {

class LabeledFourHeaders : public widget::Widget {
public:
    static constexpr const char* TypeName = "LabeledFourHeaders";
    static constexpr const char* PropertyProgressName = "PP";
    static constexpr const char* PropertyOneName = "P1";
    static constexpr const char* PropertyTwoName = "P2";
    static constexpr const char* PropertyThreeName = "P3";
    static constexpr const char* PropertyFourName = "P4";

    explicit LabeledFourHeaders(const std::string& name = std::string(),
                                const std::wstring& styleSheet = std::wstring());
    ~LabeledFourHeaders() override;

    std::string getType() const override;

    std::shared_ptr<Property> nameAsProgress() const;
    bool setNameAsProgress(bool progress);
    std::shared_ptr<Property> propertyOne() const;
    std::shared_ptr<Property> propertyTwo() const;
    std::shared_ptr<Property> propertyThree() const;
    std::shared_ptr<Property> propertyFour() const;
    bool setColumnOne(const std::string& text);
    bool setColumnTwo(const std::string& text);
    bool setColumnThree(const std::string& text);
    bool setColumnFour(const std::string& text);
    // The texts last shown in the columns ("" before any).
    const std::string& columnOne() const;
    const std::string& columnTwo() const;
    const std::string& columnThree() const;
    const std::string& columnFour() const;
    // The text of the name label (not the UI object name).
    void setName(const std::string& name);
    const std::string& name() const { return m_nameText; }
    void setNameTooltip(const std::string& tooltip);

    static widget::Widget* CreateSample();

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    static const bool RegisterSample;
    kvon::LabeledFourHeadersImpl* getImpl() const;
    bool setOn(const char* property, const kvon::Dom& value);

    std::string m_nameText;
};

} // namespace kvon::uiplatform::controls
