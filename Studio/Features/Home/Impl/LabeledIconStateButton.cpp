#include "LabeledIconStateButton.h"

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>
#include <UIPlatform/API/styles/StyleSheetReaderOptions.h>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>

namespace kvon::uiplatform {

LabeledIconStateButtonQWidget::LabeledIconStateButtonQWidget(const std::string& iconName,
                                                             const std::wstring& styleSheet)
    : m_iconName(iconName)
    , m_styleSheet(styleSheet)
{
    setObjectName(QStringLiteral("LabeledIconStateButtonQWidget"));
    resize(397, 83);
    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_IconButton = new QPushButton(this);
    m_IconButton->setObjectName(QStringLiteral("m_IconButton"));
    m_IconButton->setCheckable(false);
    m_IconButton->setFlat(false);
    m_layout->addWidget(m_IconButton);
    m_Text = new qt::QElideLabel(QStringLiteral("m_Text"), this);
    m_Text->setObjectName(QStringLiteral("m_Text"));
    m_Text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_layout->addWidget(m_Text);
    m_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_State = new qt::QElideLabel(QStringLiteral("m_State"), this);
    m_State->setObjectName(QStringLiteral("m_State"));
    m_layout->addWidget(m_State);
    setMouseTracking(true);
}

LabeledIconStateButtonQWidget::~LabeledIconStateButtonQWidget() = default;

void LabeledIconStateButtonQWidget::setText(const std::string& text)
{
    m_Text->setText(QString::fromStdString(text));
}

void LabeledIconStateButtonQWidget::setState(const std::string& state)
{
    m_State->setText(QString::fromStdString(state));
}

void LabeledIconStateButtonQWidget::setIconName(const std::string& iconName)
{
    m_iconName = iconName;
    if (m_iconName.empty()) {
        m_IconButton->hide();
        return;
    }
    applyStyle();
    m_IconButton->show();
}

void LabeledIconStateButtonQWidget::applyStyle()
{
    auto options = std::make_shared<styles::StyleSheetReaderOptions>();
    options->setImageAliases({"tmpIconName"}, m_iconName);
    styles::StyleSheetReader::ApplyStyle(this, m_styleSheet, std::wstring(), options);
}

void LabeledIconStateButtonQWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // With the press, not the release.
    if (event->button() == Qt::LeftButton)
        clicked.emit(true);
}

void LabeledIconStateButtonQWidget::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    mouseEntered.emit(true);
}

void LabeledIconStateButtonQWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    mouseLeft.emit(true);
}

LabeledIconStateButton::LabeledIconStateButton(const std::string& text, const std::string& state,
                                               const std::string& tooltip, const std::string& iconName,
                                               const std::string& name, const std::wstring& styleSheet)
    : QtHostWidget(std::make_unique<LabeledIconStateButtonQWidget>(iconName, styleSheet), std::wstring(),
                   std::string())
{
    setStyleSheetFileName(styleSheet);
    createProperty("text", Dom(text), Property::ReadWrite);
    createProperty("tooltip", Dom(tooltip), Property::ReadWrite);
    createProperty("iconName", Dom(iconName), Property::ReadWrite);
    createProperty("state", Dom(state), Property::ReadWrite);
    createProperty("enabled", Dom(true), Property::ReadWrite);
    if (LabeledIconStateButtonQWidget* widget = getQWidget()) {
        m_forwarding += widget->clicked.connect([this] { clicked.emit(true); });
        m_forwarding += widget->mouseEntered.connect([this] { mouseEntered.emit(true); });
        m_forwarding += widget->mouseLeft.connect([this] { mouseLeft.emit(true); });
    }
    setName(name.empty() ? text : name);
}

LabeledIconStateButton::~LabeledIconStateButton()
{
    signals::disconnect_all(m_forwarding);
    // A widget placed in a Qt parent stays with it; one never placed would
    // be left to nobody, so the host deletes it.
    if (QWidget* widget = getHostedQWidget(); widget && widget->parentWidget())
        releaseHostedQWidget();
}

std::string LabeledIconStateButton::getType() const
{
    return "LabeledIconStateButton";
}

std::shared_ptr<LabeledIconStateButton::Property> LabeledIconStateButton::text() const { return getProperty("text"); }
std::shared_ptr<LabeledIconStateButton::Property> LabeledIconStateButton::state() const { return getProperty("state"); }
std::shared_ptr<LabeledIconStateButton::Property> LabeledIconStateButton::iconname() const { return getProperty("iconName"); }
std::shared_ptr<LabeledIconStateButton::Property> LabeledIconStateButton::enabled() const { return getProperty("enabled"); }

std::string LabeledIconStateButton::getText() const { return getPropertyValue("text").asString(); }
std::string LabeledIconStateButton::getState() const { return getPropertyValue("state").asString(); }
std::string LabeledIconStateButton::getIcon() const { return getPropertyValue("iconName").asString(); }
bool LabeledIconStateButton::isEnabled() const { return getPropertyValue("enabled").asBool(); }
bool LabeledIconStateButton::setText(const std::string& text) { return setPropertyValue("text", Dom(text)); }
bool LabeledIconStateButton::setState(const std::string& state) { return setPropertyValue("state", Dom(state)); }
bool LabeledIconStateButton::setIcon(const std::string& iconName)
{
    return setPropertyValue("iconName", Dom(iconName));
}
void LabeledIconStateButton::setEnabled(bool enabled) { setPropertyValue("enabled", Dom(enabled)); }

LabeledIconStateButtonQWidget* LabeledIconStateButton::getQWidget() const
{
    return static_cast<LabeledIconStateButtonQWidget*>(getHostedQWidget());
}

void LabeledIconStateButton::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    LabeledIconStateButtonQWidget* widget = getQWidget();
    if (!widget)
        return;
    if (name == "text")
        widget->setText(value.asString());
    else if (name == "state")
        widget->setState(value.asString());
    else if (name == "iconName")
        widget->setIconName(value.asString());
    else if (name == "enabled")
        widget->setEnabled(value.asBool());
    else if (!_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform
