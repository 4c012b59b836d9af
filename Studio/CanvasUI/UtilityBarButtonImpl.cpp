#include "UtilityBarButtonImpl.h"

#include <UIPlatform/API/styles/StyleSheetReader.h>
#include <UIPlatform/API/styles/StyleSheetReaderOptions.h>

#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QVariant>

namespace kvon::uiplatform::studio {

UtilityBarButtonImpl::UtilityBarButtonImpl(const std::string& iconName, const std::string& name, QWidget* bar)
    : UtilityBarWidget(std::make_unique<QPushButton>(bar))
    , m_iconName(iconName)
{
    setName(SanitizeIdForUri(name));
    QPushButton* button = pushButton();
    button->setObjectName(QString::fromStdString(name));
    QObject::connect(button, &QPushButton::clicked, button, [this] { getProperty(PROPERTY_CLICKED)->setValue(Dom()); });
    button->setCursor(Qt::PointingHandCursor);
    createProperty("down", Property::Write);

    auto options = std::make_shared<styles::StyleSheetReaderOptions>();
    options->setImageAliases({"icon"}, m_iconName);
    styles::StyleSheetReader::ApplyStyle(button, L"utilitybar/UtilityBarQButton.qss", std::wstring(), options);
}

UtilityBarButtonImpl::~UtilityBarButtonImpl()
{
    delete pushButton();
}

std::string UtilityBarButtonImpl::getType() const
{
    return "UtilityBarButton";
}

QPushButton* UtilityBarButtonImpl::pushButton() const
{
    return static_cast<QPushButton*>(getHostedQWidget());
}

void UtilityBarButtonImpl::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    QPushButton* button = pushButton();
    if (button && name == PROPERTY_TOGGLED) {
        button->setProperty("toggled", value.asBool(false));
        button->setStyleSheet(button->styleSheet());
    } else if (button && name == "down") {
        button->setDown(value.asBool(false));
    } else {
        UtilityBarWidget::setWidgetValue(name, value);
        // The bar's pictures are light grey already: the style's own disabled
        // picture looks the same, so an unavailable command fades instead.
        if (button && name == PROPERTY_ENABLED) {
            if (button->isEnabled()) {
                button->setGraphicsEffect(nullptr);
            } else if (!button->graphicsEffect()) {
                auto* fade = new QGraphicsOpacityEffect(button);
                fade->setOpacity(0.35);
                button->setGraphicsEffect(fade);
            }
        }
    }
}

} // namespace kvon::uiplatform::studio
