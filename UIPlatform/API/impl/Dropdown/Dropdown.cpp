#include <UIPlatform/API/impl/Dropdown/Dropdown.h>

#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/impl/Dropdown/DropdownImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabel.h>
#include <UIPlatform/API/impl/Dropdown/DropdownQWidget.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>
#include <UIPlatform/API/impl/Dropdown/DropdownSection.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QVariant>
#include <QSettings>

namespace kvon::uiplatform::dropdown {

namespace {
bool dropdownRefusesAsRow(widget::Widget* widget)
{
    return dynamic_cast<DropdownRow*>(widget) || dynamic_cast<panel::Row*>(widget) ||
           dynamic_cast<DropdownSection*>(widget) || dynamic_cast<panel::Section*>(widget) ||
           dynamic_cast<panel::Panel*>(widget);
}
} // namespace

Dropdown::Dropdown(QWidget* parent, Style style, const std::wstring& configStyleSheet, const std::string& name)
    : ContainerWidget(std::make_unique<kvon::DropdownImpl>(parent, style, configStyleSheet))
    , m_style(style)
{
    init(name);
}

Dropdown::Dropdown(widget::Widget* parent, Style style, const std::wstring& configStyleSheet, const std::string& name)
    : ContainerWidget(
          std::make_unique<kvon::DropdownImpl>(parent ? parent->getQWidget() : nullptr, style, configStyleSheet))
    , m_style(style)
{
    init(name);
}

void Dropdown::init(const std::string& name)
{
    enableTransientScrollbar();
    getImpl()->showAnchor(true);
    setName(name);
    createProperty("visible", kvon::Dom(false), Property::ReadWrite);
    getImpl()->setOwner(this);
    m_subscriptions += getImpl()->resized.connect([this] { ensureSelectedRowVisible(); });
}

Dropdown::~Dropdown()
{
    storeSettings();
    getImpl()->setOwner(nullptr);
    signals::disconnect_all(m_subscriptions, false);
    for (const RowPtr& row : rows())
        row->rowClicked.disconnect_all(false);
}

kvon::DropdownImpl* Dropdown::getImpl() const
{
    return static_cast<kvon::DropdownImpl*>(Widget::getImpl());
}

std::string Dropdown::getType() const
{
    return "Dropdown";
}

std::vector<Dropdown::RowPtr> Dropdown::rows() const
{
    std::vector<RowPtr> result;
    for (const auto& child : getChildren())
        if (auto row = std::dynamic_pointer_cast<DropdownRow>(child))
            result.push_back(row);
    return result;
}

Dropdown::RowPtr Dropdown::addAsRow(const std::shared_ptr<widget::Widget>& widget, const std::string& text,
                                    const std::string& key)
{
    if (!widget || dropdownRefusesAsRow(widget.get()))
        return nullptr;
    const std::string name = widget->getName();
    auto row = std::make_shared<DropdownRow>(widget, m_style);
    return addRow(row, text.empty() ? name : text, key.empty() ? name : key);
}

Dropdown::RowPtr Dropdown::addItem(const std::string& text, const std::string& key,
                                   const std::wstring& itemStyleSheet)
{
    auto label = std::make_shared<DropdownItemLabel>(text, key, m_style, itemStyleSheet);
    return addItem(label, text, key.empty() ? text : key);
}

Dropdown::RowPtr Dropdown::addItem(const std::shared_ptr<widget::Widget>& widget, const std::string& text,
                                   const std::string& key)
{
    return addAsRow(widget, text, key);
}

Dropdown::RowPtr Dropdown::addRow(const RowPtr& row, const std::string& text, const std::string& key)
{
    if (!row)
        return nullptr;
    addChild(row);
    setupNewRow(row, text, key);
    return row;
}

Dropdown::RowPtr Dropdown::insertRow(int index, const RowPtr& row, const std::string& text, const std::string& key)
{
    if (!row)
        return nullptr;
    insertChild(index, row);
    setupNewRow(row, text, key);
    return row;
}

void Dropdown::setupNewRow(const RowPtr& row, const std::string& text, const std::string& key)
{
    row->buildURI();
    row->rowClicked.connect([this](const DropdownRow& clicked) { onRowClicked(clicked); });
    row->setText(text);
    row->setKey(key);
    if (m_showSelected && !getSelectedRow() && setSelectedRow(*row))
        onSelectedRowChanged(*row);
}

void Dropdown::removeRow(const std::string& key)
{
    if (RowPtr row = getRow(key))
        removeRow(row);
}

void Dropdown::removeRow(const RowPtr& row)
{
    if (!row)
        return;
    row->rowClicked.disconnect_all(false);
    removeChild(row);
}

Dropdown::RowPtr Dropdown::getRow(const std::string& key) const
{
    for (const RowPtr& row : rows())
        if (row->getKey() == key)
            return row;
    return nullptr;
}

Dropdown::RowPtr Dropdown::getLastRow() const
{
    const auto children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto row = std::dynamic_pointer_cast<DropdownRow>(*it))
            return row;
    return nullptr;
}

Dropdown::RowPtr Dropdown::getSelectedRow() const
{
    for (const RowPtr& row : rows())
        if (row->isSelected())
            return row;
    return nullptr;
}

bool Dropdown::setSelectedRow(const DropdownRow& row)
{
    bool found = false;
    for (const RowPtr& child : rows()) {
        const bool isGiven = child.get() == &row;
        found = found || isGiven;
        if (!child->setSelected(isGiven && m_showSelected))
            return false;
    }
    return found;
}

bool Dropdown::setSelectedRow(const std::string& key)
{
    RowPtr row = getRow(key);
    return row && setSelectedRow(*row);
}

void Dropdown::clearSelection()
{
    for (const RowPtr& row : rows())
        row->setSelected(false);
}

void Dropdown::setShowSelected(bool show)
{
    m_showSelected = show;
}

void Dropdown::onRowClicked(const DropdownRow& row)
{
    if (!setSelectedRow(row))
        return;
    onSelectedRowChanged(row);
    if (QWidget* widget = getQWidget())
        widget->activateWindow();
}

void Dropdown::onSelectedRowChanged(const DropdownRow& row)
{
    selectedRowChanged.emit(true, row);
}

void Dropdown::ensureSelectedRowVisible()
{
    if (RowPtr row = getSelectedRow())
        getImpl()->ensureRowVisible(row->getQWidget());
}

Dropdown::RowPtr Dropdown::getTopCap()
{
    return getImpl()->getTopCap();
}

Dropdown::RowPtr Dropdown::getBottomCap()
{
    return getImpl()->getBottomCap();
}

void Dropdown::setTopCapVisible(bool visible)
{
    getImpl()->setTopCapVisible(visible);
}

bool Dropdown::getTopCapVisible() const
{
    return getImpl()->getTopCapVisible();
}

void Dropdown::setBottomCapVisible(bool visible)
{
    getImpl()->setBottomCapVisible(visible);
}

bool Dropdown::getBottomCapVisible() const
{
    return getImpl()->getBottomCapVisible();
}

void Dropdown::setOverrideTopCapsVisibilityOnScrollbar(bool override)
{
    getImpl()->setOverrideTopCapsVisibilityOnScrollbar(override);
}

bool Dropdown::getOverrideTopCapsVisibilityOnScrollbar() const
{
    return getImpl()->getOverrideTopCapsVisibilityOnScrollbar();
}

void Dropdown::setFlatCap(bool flat)
{
    getImpl()->setFlatCap(flat);
}

void Dropdown::setTopBottomCapDisableHover(bool disable)
{
    getImpl()->setTopBottomCapDisableHover(disable);
}

void Dropdown::setAnchor(AnchorPosition position, int offset)
{
    if (auto* popup = getImpl()->popup())
        popup->setAnchor(position, offset);
}

void Dropdown::setAnchorAtBottom(bool atBottom)
{
    if (auto* popup = getImpl()->popup())
        popup->setAnchorAtBottom(atBottom);
}

void Dropdown::setAutoFade(bool autoFade)
{
    if (auto* popup = getImpl()->popup())
        popup->setAutoFade(autoFade);
}

void Dropdown::setHideOnFocusLoss(bool hide)
{
    if (auto* popup = getImpl()->popup())
        popup->setHideOnFocusLoss(hide);
}

void Dropdown::setResizable(bool resizable, int defaultMaxHeight)
{
    if (auto* popup = getImpl()->popup())
        popup->setResizable(resizable);
    if (defaultMaxHeight > 0)
        m_defaultMaxHeight = defaultMaxHeight;
}

bool Dropdown::isResizable() const
{
    auto* popup = getImpl()->popup();
    return popup && popup->isResizable();
}

void Dropdown::setCustomScrollAreaHeight(int height)
{
    getImpl()->setCustomScrollAreaHeight(height);
}

int Dropdown::getCustomScrollAreaHeight() const
{
    return getImpl()->getCustomScrollAreaHeight();
}

void Dropdown::show(const BBox<2, int>& anchorBox)
{
    getImpl()->showAnchored(anchorBox);
    ensureSelectedRowVisible();
}

void Dropdown::show(int x, int y)
{
    show(Vec<2, int>(x, y));
}

void Dropdown::show(const Vec<2, int>& position)
{
    getImpl()->setPosition(position);
    getImpl()->show();
    ensureSelectedRowVisible();
}

void Dropdown::show()
{
    getImpl()->show();
    ensureSelectedRowVisible();
}

void Dropdown::hide()
{
    getImpl()->hide();
}

void Dropdown::setPosition(const Vec<2, int>& position)
{
    getImpl()->setPosition(position);
}

void Dropdown::setPosition(int x, int y)
{
    setPosition(Vec<2, int>(x, y));
}

bool Dropdown::setVisible(bool visible)
{
    return setPropertyValue("visible", kvon::Dom(visible));
}

std::shared_ptr<Dropdown::Property> Dropdown::visible() const
{
    return getProperty("visible");
}

bool Dropdown::withSettings(const std::function<void(widget::UISettings&)>& function) const
{
    if (m_settingsKey.empty())
        return false;
    return service::UIPlatform::TryUserSettings([&](QSettings& qsettings) {
        widget::UISettings settings(m_settingsKey, qsettings);
        function(settings);
    });
}

void Dropdown::loadSettings(const std::string& settingsKey)
{
    m_settingsKey = settingsKey;
    if (m_settingsKey.empty())
        return;
    int height = m_defaultMaxHeight;
    withSettings([&](widget::UISettings& settings) { height = settings.loadInteger("MaxHeight", m_defaultMaxHeight); });
    setCustomScrollAreaHeight(height);
}

void Dropdown::storeSettings()
{
    const int height = getCustomScrollAreaHeight();
    if (!isResizable() || m_settingsKey.empty() || height == -1)
        return;
    withSettings([&](widget::UISettings& settings) { settings.storeInteger("MaxHeight", height); });
}

void Dropdown::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "visible") {
        if (value.asBool(false))
            getImpl()->show();
        else
            getImpl()->hide();
        return;
    }
    _setToolTipValue(name, value);
}

} // namespace kvon::uiplatform::dropdown
