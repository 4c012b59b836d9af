#include "UtilityBarProfileButtonImpl.h"

#include "UtilityBarProfileButtonQWidget.h"

#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <QPushButton>
#include <QString>
#include <QVariant>

namespace kvon::uiplatform::studio {

UtilityBarProfileButtonImpl::UtilityBarProfileButtonImpl(const std::string& name, QWidget* bar)
    : UtilityBarWidget(std::make_unique<UtilityBarProfileButtonQWidget>(bar))
{
    setName(SanitizeIdForUri(name));
    UtilityBarProfileButtonQWidget* widget = profileQWidget();
    widget->setObjectName(QString::fromStdString(name));
    m_clickConnection = QObject::connect(widget->clickObject(), &QPushButton::clicked, widget,
                     [this] { getProperty(PROPERTY_CLICKED)->setValue(Dom()); });
    updateProfile();
}

UtilityBarProfileButtonImpl::~UtilityBarProfileButtonImpl()
{
    // The face may outlive the element under its Qt parent: it must not call back.
    QObject::disconnect(m_clickConnection);
    QWidget* widget = getHostedQWidget();
    if (widget && !widget->parent())
        delete widget;
}

std::string UtilityBarProfileButtonImpl::getType() const
{
    return "UtilityBarProfileButton";
}

UtilityBarProfileButtonQWidget* UtilityBarProfileButtonImpl::profileQWidget() const
{
    return static_cast<UtilityBarProfileButtonQWidget*>(getHostedQWidget());
}

void UtilityBarProfileButtonImpl::updateProfile()
{
    UtilityBarProfileButtonQWidget* widget = profileQWidget();
    ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    if (!widget || !foundation)
        return;
    const QuasilInfo info = foundation->GetQuasilInfo();
    // The identity record carries no picture here: the name alone shows.
    const QString text = QStringLiteral("%1 %2")
                             .arg(QString::fromStdWString(info.firstName()), QString::fromStdWString(info.lastName()));
    widget->setActiveUser(QPixmap(), text.toStdString());
}

void UtilityBarProfileButtonImpl::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    UtilityBarProfileButtonQWidget* widget = profileQWidget();
    if (widget && name == PROPERTY_TOGGLED) {
        widget->setProperty("toggled", value.asBool(false));
        widget->setStyleSheet(widget->styleSheet());
    } else {
        UtilityBarWidget::setWidgetValue(name, value);
    }
}

} // namespace kvon::uiplatform::studio
