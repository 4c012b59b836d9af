#include "UtilityBarDropdownImpl.h"

#include "UtilityBarDropdownQWidget.h"

#include <UIPlatform/API/styles/StyleSheetReader.h>
#include <UIPlatform/API/styles/StyleSheetReaderOptions.h>

namespace kvon::uiplatform::studio {

UtilityBarDropdownImpl::UtilityBarDropdownImpl(const std::string& name, const std::string& type, QWidget* bar)
    : UtilityBarWidget(std::make_unique<UtilityBarDropdownQWidget>(bar))
    , m_type(type)
{
    setName(SanitizeIdForUri(name));
    UtilityBarDropdownQWidget* face = dropdownQWidget();
    face->setObjectName(QString::fromStdString(name));
    // Toggled first, so a handler of the bound command already reads the new state.
    m_clickConnection = QObject::connect(face, &UtilityBarDropdownQWidget::clicked, face, [this](bool checked) {
        setToggled(checked);
        getProperty(PROPERTY_CLICKED)->setValue(Dom());
    });
    face->setCursor(Qt::PointingHandCursor);
    createProperty("activeItem", Property::Write);
    QtHostWidget::setStyleSheetFileName(L"utilitybar/UtilityBarDropdownQWidget.qss");
}

UtilityBarDropdownImpl::~UtilityBarDropdownImpl()
{
    // The face may outlive the element under its Qt parent: it must not call back.
    QObject::disconnect(m_clickConnection);
    QWidget* widget = getHostedQWidget();
    if (widget && !widget->parent())
        delete widget;
}

std::string UtilityBarDropdownImpl::getType() const
{
    return m_type;
}

UtilityBarDropdownQWidget* UtilityBarDropdownImpl::dropdownQWidget() const
{
    return static_cast<UtilityBarDropdownQWidget*>(getHostedQWidget());
}

void UtilityBarDropdownImpl::setIconName(const std::string& iconName)
{
    m_iconName = iconName;
    refreshStyle();
}

void UtilityBarDropdownImpl::refreshStyle()
{
    QWidget* face = getHostedQWidget();
    if (!face)
        return;
    auto options = std::make_shared<styles::StyleSheetReaderOptions>();
    options->setImageAliases({"tmpIconName"}, m_iconName);
    styles::StyleSheetReader::ApplyStyle(face, getStyleSheetFileName(), getConfigStyleSheetFileName(), options);
}

void UtilityBarDropdownImpl::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    UtilityBarDropdownQWidget* face = dropdownQWidget();
    if (face && name == PROPERTY_TOGGLED)
        face->setChecked(value.asBool(false));
    else if (face && name == "activeItem")
        face->setActiveItem(value.isString() ? value.asString() : std::string());
    else
        UtilityBarWidget::setWidgetValue(name, value);
}

} // namespace kvon::uiplatform::studio
