#include <UIPlatform/API/impl/Stack/HubItemImpl.h>

#include <UIPlatform/API/Qt/HubButtonItemQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/UIObject.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>
#include <UIPlatform/API/styles/StyleSheetReaderOptions.h>

#include <QLabel>

namespace kvon::uiplatform::stack {

namespace {

QWidget* hubItemParent()
{
    return qt::UIPlatformQWindow::FindToplevelWidget(nullptr);
}

} // namespace

void HubItemApplyIconStyle(kvon::WidgetImpl& impl, const std::string& icon)
{
    QWidget* widget = impl.getQWidget();
    if (!widget)
        return;
    auto options = std::make_shared<styles::StyleSheetReaderOptions>();
    options->setImageMapper(
        [icon](const std::string&, const std::string& name) { return name == "tmpIconName" ? icon : std::string(); });
    styles::StyleSheetReader::ApplyStyle(widget, impl.getStyleSheetFileName(), impl.getConfigStyleSheetFileName(),
                                         options);
}

// HubItemImpl

HubItemImpl::HubItemImpl(std::unique_ptr<QWidget> widget, const std::wstring& styleSheetFileName,
                         const std::string& name)
    : QtHostWidgetImpl(std::move(widget))
{
    setStyleSheetFileName(styleSheetFileName, std::wstring());
    setName(widget::UIObject::SanitizeIdForUri(name));
}

HubItemImpl::~HubItemImpl()
{
    mouseEntered.disconnect_all(false);
    mouseLeft.disconnect_all(false);
    clicked.disconnect_all(false);
    toggled.disconnect_all(false);
}

// LabelSymbolImpl

LabelSymbolImpl::LabelSymbolImpl(const std::wstring& styleSheetFileName, const std::string& name, bool visible)
    : QtHostWidgetImpl(std::make_unique<QLabel>(hubItemParent()))
{
    setStyleSheetFileName(styleSheetFileName, std::wstring());
    setName(widget::UIObject::SanitizeIdForUri(name));
    if (QWidget* label = getQWidget())
        label->setVisible(visible);
}

LabelSymbolImpl::~LabelSymbolImpl() = default;

void LabelSymbolImpl::setIcon(const std::string& icon)
{
    m_icon = icon;
    applyStyle();
}

void LabelSymbolImpl::setGeometry(int x, int y, int width, int height)
{
    if (QWidget* label = getQWidget())
        label->setGeometry(x, y, width, height);
}

void LabelSymbolImpl::applyStyle()
{
    HubItemApplyIconStyle(*this, m_icon);
}

// HubButtonItemImpl

HubButtonItemImpl::HubButtonItemImpl(std::unique_ptr<HubButtonItemQWidget> button,
                                     const std::wstring& styleSheetFileName, const std::string& name)
    : HubItemImpl(std::unique_ptr<QWidget>(button.release()), styleSheetFileName, name)
{
    HubButtonItemQWidget* widget = this->button();
    if (!widget)
        return;
    widget->setObjectName(QString::fromStdString(name));
    QObject::connect(widget, &HubButtonItemQWidget::mouseEnter, [this] { mouseEntered.emit(true); });
    QObject::connect(widget, &HubButtonItemQWidget::mouseLeave, [this] { mouseLeft.emit(true); });
    QObject::connect(widget, &QAbstractButton::clicked, [this] { clicked.emit(true); });
    QObject::connect(widget, &QAbstractButton::toggled, [this](bool checked) { toggled.emit(true, checked); });
}

HubButtonItemImpl::~HubButtonItemImpl()
{
    // The button outlives nothing of ours: its signals must not reach a
    // half-destroyed Impl while the base deletes it.
    if (HubButtonItemQWidget* widget = button())
        QObject::disconnect(widget, nullptr, nullptr, nullptr);
}

HubButtonItemQWidget* HubButtonItemImpl::button() const
{
    return dynamic_cast<HubButtonItemQWidget*>(getHostedQWidget());
}

bool HubButtonItemImpl::isEnabled() const
{
    const HubButtonItemQWidget* widget = button();
    return widget && widget->isEnabled();
}

void HubButtonItemImpl::setEnabled(bool enabled)
{
    if (HubButtonItemQWidget* widget = button())
        widget->setEnabled(enabled);
}

bool HubButtonItemImpl::isChecked() const
{
    const HubButtonItemQWidget* widget = button();
    return widget && widget->isChecked();
}

void HubButtonItemImpl::setChecked(bool checked)
{
    if (HubButtonItemQWidget* widget = button())
        widget->setChecked(checked);
}

bool HubButtonItemImpl::isCheckable() const
{
    const HubButtonItemQWidget* widget = button();
    return widget && widget->isCheckable();
}

void HubButtonItemImpl::setCheckable(bool checkable)
{
    if (HubButtonItemQWidget* widget = button())
        widget->setCheckable(checkable);
}

// IconPrimaryHubItemImpl

IconPrimaryHubItemImpl::IconPrimaryHubItemImpl(const std::wstring& styleSheetFileName, const std::string& name)
    : HubButtonItemImpl(std::make_unique<IconPrimaryHubItemQWidget>(hubItemParent()), styleSheetFileName, name)
{
    // The base applied the sheet before the icon mapping existed.
    applyStyle();
}

IconPrimaryHubItemImpl::~IconPrimaryHubItemImpl() = default;

void IconPrimaryHubItemImpl::setIcon(const std::string& icon)
{
    m_icon = icon;
    applyStyle();
}

void IconPrimaryHubItemImpl::setBackgroundColor(const QColor& color)
{
    if (auto* widget = dynamic_cast<IconPrimaryHubItemQWidget*>(getHostedQWidget()))
        widget->setBackgroundColor(color);
}

void IconPrimaryHubItemImpl::applyStyle()
{
    HubItemApplyIconStyle(*this, m_icon);
}

// IconSecondaryHubItemImpl

IconSecondaryHubItemImpl::IconSecondaryHubItemImpl(const std::wstring& styleSheetFileName, const std::string& name)
    : HubButtonItemImpl(std::make_unique<IconSecondaryHubItemQWidget>(hubItemParent()), styleSheetFileName, name)
{
    applyStyle();
}

IconSecondaryHubItemImpl::~IconSecondaryHubItemImpl() = default;

void IconSecondaryHubItemImpl::setIcon(const std::string& icon)
{
    m_icon = icon;
    applyStyle();
}

void IconSecondaryHubItemImpl::applyStyle()
{
    HubItemApplyIconStyle(*this, m_icon);
}

// DelimiterHubItemImpl

DelimiterHubItemImpl::DelimiterHubItemImpl(const std::string& name)
    : HubItemImpl(std::make_unique<DelimiterHubItemQWidget>(hubItemParent()), std::wstring(), name)
{
}

DelimiterHubItemImpl::~DelimiterHubItemImpl() = default;

} // namespace kvon::uiplatform::stack
