#include <UIPlatform/API/impl/Stack/HubItem.h>

#include <UIPlatform/API/impl/Stack/HubItemImpl.h>

#include <QWidget>

#include <algorithm>

namespace kvon::uiplatform::stack {

using kvon::Dom;
using kvon::Platform::Properties::Property;

namespace {

// Runs `action` with the new value as bool on every change of `property`.
void hubItemBindBool(const std::shared_ptr<Property>& property, const void* owner,
                     std::function<void(bool)> action)
{
    if (property)
        property->bindChanged(owner, [action](const Property*, const Dom& value) { action(value.asBool(false)); });
}

void hubItemRepaint(const widget::Widget& item)
{
    if (QWidget* widget = item.getQWidget())
        widget->update();
}

} // namespace

// HubItem

HubItem::HubItem(std::unique_ptr<HubItemImpl> impl)
    : Widget(std::move(impl))
{
    m_visible = createProperty("visible", Dom(true), Property::ReadWrite);
    m_enabled = createProperty("enabled", Dom(true), Property::ReadWrite);
    m_checked = createProperty("checked", Dom(false), Property::ReadWrite);
    m_checkable = createProperty("checkable", Dom(true), Property::ReadWrite);

    HubItemImpl* itemImpl = getImpl();
    hubItemBindBool(m_visible, this, [itemImpl](bool value) { itemImpl->setVisible(value); });
    hubItemBindBool(m_enabled, this, [itemImpl](bool value) { itemImpl->setEnabled(value); });
    hubItemBindBool(m_checked, this, [itemImpl](bool value) { itemImpl->setChecked(value); });
    hubItemBindBool(m_checkable, this, [itemImpl](bool value) { itemImpl->setCheckable(value); });

    m_implConnections += itemImpl->mouseEntered.connect([this] { mouseEntered.emit(true); });
    m_implConnections += itemImpl->mouseLeft.connect([this] { mouseLeft.emit(true); });
    m_implConnections += itemImpl->clicked.connect([this] {
        if (getEnable())
            clicked.emit(true);
    });
    m_implConnections += itemImpl->toggled.connect([this](bool state) {
        if (getEnable())
            toggled.emit(true, state);
    });
}

HubItem::~HubItem()
{
    signals::disconnect_all(m_implConnections, false);
    for (const auto& property : {m_visible, m_enabled, m_checked, m_checkable})
        if (property)
            property->unbind(this);
    mouseEntered.disconnect_all(false);
    mouseLeft.disconnect_all(false);
    clicked.disconnect_all(false);
    toggled.disconnect_all(false);
}

std::string HubItem::getType() const
{
    return "HubItem";
}

bool HubItem::getVisible() const
{
    return getPropertyValue("visible").asBool(false);
}

bool HubItem::getEnable() const
{
    return getPropertyValue("enabled").asBool(false);
}

bool HubItem::isChecked() const
{
    return getPropertyValue("checked").asBool(false);
}

bool HubItem::isCheckable() const
{
    return getPropertyValue("checkable").asBool(false);
}

bool HubItem::setVisible(bool visible)
{
    return setPropertyValue("visible", Dom(visible));
}

bool HubItem::setEnable(bool enable)
{
    return setPropertyValue("enabled", Dom(enable));
}

bool HubItem::setChecked(bool checked)
{
    return setPropertyValue("checked", Dom(checked));
}

bool HubItem::setCheckable(bool checkable)
{
    return setPropertyValue("checkable", Dom(checkable));
}

HubItemImpl* HubItem::getImpl() const
{
    return static_cast<HubItemImpl*>(Widget::getImpl());
}

// PrimaryHubItem

PrimaryHubItem::PrimaryHubItem(std::unique_ptr<HubButtonItemImpl> impl)
    : HubItem(std::move(impl))
{
    m_symbolVisible = createProperty("symbol_visible", Dom(false), Property::ReadWrite);
    m_symbolTooltip = createProperty("symbol_tooltip", Dom(std::string()), Property::ReadWrite);
    m_symbolIcon = createProperty("symbol_icon", Dom(std::string()), Property::ReadWrite);

    HubButtonItemImpl* buttonImpl = getImpl();
    auto symbol = std::make_shared<LabelSymbolImpl>(L"AHubLabelSymbol.qss", getName() + "_label_symbol", false);
    if (QWidget* label = symbol->getQWidget()) {
        label->setParent(buttonImpl->getQWidget());
        label->setVisible(false);
    }
    buttonImpl->setLabelSymbol(std::move(symbol));

    m_primaryConnections += buttonImpl->clicked.connect([this] { setChecked(getImpl()->isChecked()); });
    m_primaryConnections += buttonImpl->toggled.connect([this](bool state) { setChecked(state); });
    if (const std::shared_ptr<Property> property = checked())
        property->bindChanged(&m_secondaryHubItems,
                               [this](const Property*, const Dom& value) { onCheckedChanged(value); });
}

PrimaryHubItem::~PrimaryHubItem()
{
    signals::disconnect_all(m_primaryConnections, false);
    if (const std::shared_ptr<Property> property = checked())
        property->unbind(&m_secondaryHubItems);
}

void PrimaryHubItem::onCheckedChanged(const Dom& value)
{
    if (!value.isBool())
        return;
    const bool state = value.asBool(false);
    // A copy: a handler may change the list.
    const SecondaryHubItems items = m_secondaryHubItems;
    for (const std::shared_ptr<SecondaryHubItem>& item : items) {
        if (!item)
            continue;
        if (!state)
            item->setChecked(false);
        else if (item->isAutoChecked())
            item->setChecked(true);
    }
}

std::string PrimaryHubItem::getType() const
{
    return "PrimaryHubItem";
}

std::shared_ptr<SecondaryHubItem> PrimaryHubItem::addSecondaryHubItem(const std::shared_ptr<SecondaryHubItem>& item)
{
    if (std::find(m_secondaryHubItems.begin(), m_secondaryHubItems.end(), item) == m_secondaryHubItems.end())
        m_secondaryHubItems.push_back(item);
    return item;
}

void PrimaryHubItem::removeSecondaryHubItem(const std::shared_ptr<SecondaryHubItem>& item)
{
    const auto found = std::find(m_secondaryHubItems.begin(), m_secondaryHubItems.end(), item);
    if (found != m_secondaryHubItems.end())
        m_secondaryHubItems.erase(found);
}

void PrimaryHubItem::clearSecondaryHubItems()
{
    m_secondaryHubItems.clear();
}

int PrimaryHubItem::secondaryHubItemsCount() const
{
    return static_cast<int>(m_secondaryHubItems.size());
}

bool PrimaryHubItem::getSymbolVisible() const
{
    return getPropertyValue("symbol_visible").asBool(false);
}

std::string PrimaryHubItem::getSymbolTooltip() const
{
    return getPropertyValue("symbol_tooltip").asString();
}

std::string PrimaryHubItem::getSymbolIcon() const
{
    return getPropertyValue("symbol_icon").asString();
}

bool PrimaryHubItem::setSymbolVisible(bool visible)
{
    return setPropertyValue("symbol_visible", Dom(visible));
}

bool PrimaryHubItem::setSymbolTooltip(const std::string& tooltip)
{
    return setPropertyValue("symbol_tooltip", Dom(tooltip));
}

bool PrimaryHubItem::setSymbolIcon(const std::string& icon)
{
    return setPropertyValue("symbol_icon", Dom(icon));
}

void PrimaryHubItem::setLabelSymbolGeometry(int x, int y, int width, int height)
{
    if (const std::shared_ptr<LabelSymbolImpl>& symbol = getImpl()->getLabelSymbol())
        symbol->setGeometry(x, y, width, height);
}

void PrimaryHubItem::setWidgetValue(const std::string& name, const Dom& value)
{
    // The properties are made before the symbol exists.
    const std::shared_ptr<LabelSymbolImpl>& symbol = getImpl()->getLabelSymbol();
    if (!symbol)
        return;
    if (name == "symbol_visible") {
        if (QWidget* label = symbol->getQWidget())
            label->setVisible(value.asBool(false));
    } else if (name == "symbol_tooltip") {
        symbol->_setToolTip(value.asString());
    } else if (name == "symbol_icon") {
        symbol->setIcon(value.asString());
    }
}

HubButtonItemImpl* PrimaryHubItem::getImpl() const
{
    return static_cast<HubButtonItemImpl*>(HubItem::getImpl());
}

// SecondaryHubItem

SecondaryHubItem::SecondaryHubItem(std::unique_ptr<HubItemImpl> impl)
    : HubItem(std::move(impl))
{
    m_autoChecked = createProperty("auto_checked", Dom(false), Property::ReadWrite);
}

SecondaryHubItem::~SecondaryHubItem() = default;

std::string SecondaryHubItem::getType() const
{
    return "SecondaryHubItem";
}

bool SecondaryHubItem::isAutoChecked() const
{
    return getPropertyValue("auto_checked").asBool(false);
}

bool SecondaryHubItem::setAutoChecked(bool autoChecked)
{
    return setPropertyValue("auto_checked", Dom(autoChecked));
}

HubItemImpl* SecondaryHubItem::getImpl() const
{
    return HubItem::getImpl();
}

// IconHubItem

IconHubItem::IconHubItem(const std::string& name, const std::string& icon)
    : PrimaryHubItem(std::make_unique<IconPrimaryHubItemImpl>(L"IconHubItem.qss", name))
{
    m_icon = createProperty("icon", Dom(std::string()), Property::ReadWrite);
    m_backgroundColor = createProperty("backgroundColor", Dom(std::string("#ffffffff")), Property::ReadWrite);
    if (!icon.empty())
        setIcon(icon);
}

IconHubItem::~IconHubItem() = default;

std::string IconHubItem::getType() const
{
    return "IconHubItem";
}

std::string IconHubItem::getIcon() const
{
    return getPropertyValue("icon").asString();
}

bool IconHubItem::setIcon(const std::string& icon)
{
    return setPropertyValue("icon", Dom(icon));
}

QColor IconHubItem::getBackgroundColor() const
{
    return QColor(QString::fromStdString(getPropertyValue("backgroundColor").asString()));
}

bool IconHubItem::setBackgroundColor(const QColor& color)
{
    return setPropertyValue("backgroundColor", Dom(color.name(QColor::HexArgb).toStdString()));
}

void IconHubItem::setWidgetValue(const std::string& name, const Dom& value)
{
    if (name == "icon")
        getImpl()->setIcon(value.asString());
    else if (name == "backgroundColor")
        getImpl()->setBackgroundColor(QColor(QString::fromStdString(value.asString())));
    else
        PrimaryHubItem::setWidgetValue(name, value);
    hubItemRepaint(*this);
}

IconPrimaryHubItemImpl* IconHubItem::getImpl() const
{
    return static_cast<IconPrimaryHubItemImpl*>(PrimaryHubItem::getImpl());
}

// IconSecondaryHubItem

IconSecondaryHubItem::IconSecondaryHubItem(const std::string& name, const std::string& icon)
    : SecondaryHubItem(std::make_unique<IconSecondaryHubItemImpl>(L"IconSecondaryHubItem.qss", name))
{
    m_icon = createProperty("icon", Dom(std::string()), Property::ReadWrite);
    if (!icon.empty())
        setIcon(icon);
}

IconSecondaryHubItem::~IconSecondaryHubItem() = default;

std::string IconSecondaryHubItem::getType() const
{
    return "IconSecondaryHubItem";
}

std::string IconSecondaryHubItem::getIcon() const
{
    return getPropertyValue("icon").asString();
}

bool IconSecondaryHubItem::setIcon(const std::string& icon)
{
    return setPropertyValue("icon", Dom(icon));
}

void IconSecondaryHubItem::setWidgetValue(const std::string& name, const Dom& value)
{
    if (name == "icon")
        getImpl()->setIcon(value.asString());
    hubItemRepaint(*this);
}

IconSecondaryHubItemImpl* IconSecondaryHubItem::getImpl() const
{
    return static_cast<IconSecondaryHubItemImpl*>(SecondaryHubItem::getImpl());
}

// DelimiterSecondaryHubItem

DelimiterSecondaryHubItem::DelimiterSecondaryHubItem()
    : SecondaryHubItem(std::make_unique<DelimiterHubItemImpl>(std::string()))
{
}

DelimiterSecondaryHubItem::~DelimiterSecondaryHubItem() = default;

std::string DelimiterSecondaryHubItem::getType() const
{
    return "DelimiterSecondaryHubItem";
}

} // namespace kvon::uiplatform::stack
