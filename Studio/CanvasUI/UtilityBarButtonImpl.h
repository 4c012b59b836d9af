#pragma once

// A plain icon button of the utility bar; its push button goes with it.

#include "UtilityBarWidget.h"

class QPushButton;
class QWidget;

namespace kvon::uiplatform::studio {

class UtilityBarButtonImpl : public UtilityBarWidget {
public:
    // Made under the bar's widget (bar), when given, so that it is styled
    // once under the bar's sheet instead of again when the bar takes it.
    UtilityBarButtonImpl(const std::string& iconName, const std::string& name, QWidget* bar = nullptr);
    ~UtilityBarButtonImpl() override;

    std::string getType() const override;
    const std::string& iconName() const { return m_iconName; }
    QPushButton* pushButton() const;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    std::string m_iconName;
};

} // namespace kvon::uiplatform::studio
