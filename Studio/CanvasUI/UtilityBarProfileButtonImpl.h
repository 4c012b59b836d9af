#pragma once

// The account button of the utility bar. Its Qt widget stays with its Qt
// parent when the element goes.

#include "UtilityBarWidget.h"

#include <QMetaObject>

namespace kvon::uiplatform {
class UtilityBarProfileButtonQWidget;
}

namespace kvon::uiplatform::studio {

class UtilityBarProfileButtonImpl : public UtilityBarWidget {
public:
    // Made under the bar's widget (bar), when given: styled once there.
    explicit UtilityBarProfileButtonImpl(const std::string& name, QWidget* bar = nullptr);
    ~UtilityBarProfileButtonImpl() override;

    std::string getType() const override;
    UtilityBarProfileButtonQWidget* profileQWidget() const;
    // Shows the signed-in user's picture and name.
    void updateProfile();

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    QMetaObject::Connection m_clickConnection;
};

} // namespace kvon::uiplatform::studio
