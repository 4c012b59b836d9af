#pragma once

// A selector of the utility bar (the active proposal, the active design
// view). Its face stays with its Qt parent when the element goes.

#include "UtilityBarWidget.h"

#include <QMetaObject>

namespace kvon::uiplatform {
class UtilityBarDropdownQWidget;
}

namespace kvon::uiplatform::studio {

class UtilityBarDropdownImpl : public UtilityBarWidget {
public:
    // Made under the bar's widget (bar), when given: styled once there.
    UtilityBarDropdownImpl(const std::string& name, const std::string& type, QWidget* bar = nullptr);
    ~UtilityBarDropdownImpl() override;

    std::string getType() const override;
    const std::string& iconName() const { return m_iconName; }
    // Stores the icon name and applies the style again.
    void setIconName(const std::string& iconName);
    virtual void refreshStyle();
    UtilityBarDropdownQWidget* dropdownQWidget() const;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    QMetaObject::Connection m_clickConnection;
    std::string m_iconName;
    std::string m_type;
};

} // namespace kvon::uiplatform::studio
