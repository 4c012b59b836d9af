#include <UIPlatform/API/impl/Stack/Stack.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/Qt/StackQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/Screen.h>
#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/UISettings.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/impl/Stack/AnalysisHub.h>
#include <UIPlatform/API/impl/Stack/AnalysisHubImpl.h>
#include <UIPlatform/API/impl/Stack/StackImpl.h>
#include <UIPlatform/API/service/HomeUIState.h>
#include <UIPlatform/API/service/ModelUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/API/service/UndefinedUIState.h>

#include <Oriv_Platform/MainThread.h>
#include <Oriv_Platform/ThreadCheck.h>

#include <QCoreApplication>
#include <QSettings>

namespace kvon::uiplatform::stack {

using kvon::Platform::Properties::Property;
using service::UIPlatform;

namespace {

// Characters count as signed bytes; past the end of a key reads as 0.
int stackSortKeyChar(const std::string& key, size_t i)
{
    return i < key.size() ? static_cast<signed char>(key[i]) : 0;
}

// A key after `key`: its leading z's, then halfway from the next letter to z.
std::string stackSortKeyAfter(const std::string& key)
{
    std::string result;
    size_t i = 0;
    while (i < key.size() && key[i] == 'z')
        result += key[i++];
    if (i == key.size())
        result += 'm';
    else
        result += static_cast<char>('z' - ('z' - stackSortKeyChar(key, i)) / 2);
    return result;
}

// A key before `key`: its leading a's, then halfway from a to the next
// letter; never ending in "a".
std::string stackSortKeyBefore(const std::string& key)
{
    std::string result;
    size_t i = 0;
    while (i < key.size() && key[i] == 'a')
        result += key[i++];
    const int middle = 'a' + (stackSortKeyChar(key, i) - 'a') / 2;
    result += static_cast<char>(middle);
    if (middle == 'a')
        result += 'm';
    return result;
}

const char kStackSettingsGroup[] = "gui://the_stack";
const char kStackKeyAutohide[] = "autohide";
const char kStackKeyDocked[] = "docked";

} // namespace

std::unique_ptr<Stack> Stack::s_instance;

// Lifecycle.

void Stack::Initialize(std::shared_ptr<widget::Widget> root, widget::UIContext*)
{
    ORIV_ASSERT_MAIN_THREAD();
    std::unique_ptr<Stack> stack(new Stack(nullptr, std::move(root), "TheStack"));
    // The former stack stores its settings as it goes.
    s_instance = std::move(stack);
    s_instance->setManageButtonToolTip(QCoreApplication::translate("Stack", "Settings").toStdString());
}

Stack* Stack::Instance()
{
    return s_instance.get();
}

void Stack::Shutdown()
{
    ORIV_ASSERT_MAIN_THREAD();
    // Code run by the stack's destruction must already see no stack.
    std::unique_ptr<Stack> stack = std::move(s_instance);
    stack.reset();
}

Stack::Stack(widget::UIContext* context, std::shared_ptr<widget::Widget> root, const std::string& name)
    : Widget(std::make_unique<StackImpl>(root))
{
    m_analysisHub = std::make_shared<AnalysisHub>(getImpl()->takeAnalysisHubImpl());
    enableTransientScrollbar();

    StackQWidget* column = getImpl()->getStackQWidget();
    m_assetTag = createProperty("asset_tag", Dom("Undefined"), Property::ReadWrite);
    m_assetType = createProperty("asset_type", Dom(column->getAssetType()), Property::ReadWrite);
    m_assetName = createProperty("asset_name", Dom(column->getAssetNameText()), Property::ReadWrite);
    m_visible = createProperty("visible", Dom(false), Property::ReadWrite);
    m_docked = createProperty("docked", Dom(static_cast<bool>(root)), Property::ReadWrite);
    m_enabled = createProperty("enabled", Dom(false), Property::ReadWrite);
    m_manageButtonChecked = createProperty("manage_button_checked", Dom(false), Property::ReadWrite);
    m_manageButtonEnabled = createProperty("manage_button_enabled", Dom(true), Property::ReadWrite);
    m_manageButtonTooltip = createProperty("manage_button_tooltip", Dom(), Property::ReadWrite);
    m_navigationItems = createProperty("navigation_items", Dom(), Property::ReadWrite);
    m_navigationSelection = createProperty("navigation_selelection", Dom(), Property::ReadWrite);
    m_autohide = createProperty("autohide", Dom(false), Property::ReadWrite);
    m_activeState = createProperty("active_state", Dom(false), Property::Read);

    loadSettings();

    setParent(context);
    setName(name);
    buildURI();

    connectImpl();
}

Stack::~Stack()
{
    storeSettings();
    *m_alive = false;
    m_uiStateConnection.disconnect(true);
    signals::disconnect_all(m_implConnections, true);
    geometryChanged.disconnect_all(false);
    panelWindowDeactivated.disconnect_all(false);
    panelWindowClosing.disconnect_all(false);
    panelEnterKeyReleased.disconnect_all(false);
    panelEscapeKeyReleased.disconnect_all(false);
    manageModeCancelClicked.disconnect_all(false);
    manageModeSaveClicked.disconnect_all(false);
    manageModeResetClicked.disconnect_all(false);
    autohideToggled.disconnect_all(false);
    // The hub goes before the column that holds its widget.
    m_analysisHub.reset();
}

void Stack::connectImpl()
{
    StackImpl* impl = getImpl();
    signals::connections& c = m_implConnections;
    c += impl->moveFinished.connect([this](const Vec<2, int>& point) { onColumnMoved(point); });
    c += impl->geometryChanged.connect([this] { geometryChanged.emit(true); });
    c += impl->manageButtonToggled.connect([this](bool) { onManageButtonToggled(); });
    c += impl->autoHideButtonToggled.connect([this](bool on) {
        setAutohideEnabled(on);
        autohideToggled.emit(true, on);
    });
    c += impl->navigationItemSelected.connect(
        [this](const std::string& key) { setPropertyValue("navigation_selelection", Dom(key)); });
    c += impl->manageModeCancelClicked.connect([this] { manageModeCancelClicked.emit(true); });
    c += impl->manageModeSaveClicked.connect([this] { manageModeSaveClicked.emit(true); });
    c += impl->manageModeResetClicked.connect([this] { manageModeResetClicked.emit(true); });
    c += impl->getStackQWidget()->activeChanged.connect([this](bool active) {
        setPropertyValueIgnoreReadOnly("active_state", Dom(active));
        if (!active)
            panelWindowDeactivated.emit(true);
    });

    if (UIPlatform::IsInitialized()) {
        m_uiStateConnection = UIPlatform::Instance().stateTransitioned.connect(
            [this](const UIPlatform::StatePtr& previous, const UIPlatform::StatePtr& next) {
                onUIStateChanged(previous, next);
            });
    }
}

void Stack::onColumnMoved(const Vec<2, int>&)
{
    // Dropped anywhere over the main window: docked again.
    const bool overMainWindow =
        coordinates::CoordUtils::OverlapArea(getBounds(), getImpl()->getStackQWidget()->getMainWindowBounds()) > 0;
    setDocked(overMainWindow);
    // An unchanged property reports nothing; the column must still agree.
    getImpl()->getStackQWidget()->setDocked(getDocked());
}

void Stack::onManageButtonToggled()
{
    // Read once the toggle has settled.
    std::weak_ptr<bool> alive = m_alive;
    MainThread::InvokeAsync(
        [this, alive] {
            const std::shared_ptr<bool> living = alive.lock();
            if (!living || !*living)
                return;
            StackQWidget* column = getImpl()->getStackQWidget();
            const bool checked = column->isManageButtonChecked();
            if (checked == getManageButtonChecked())
                return;
            if (!onWidgetValueChanged("manage_button_checked", Dom(checked)))
                column->setManageButtonChecked(!checked);
        },
        MainThread::Normal);
}

bool Stack::InModelUIState()
{
    if (!UIPlatform::IsInitialized())
        return false;
    return static_cast<bool>(std::dynamic_pointer_cast<service::ModelUIState>(UIPlatform::Instance().getUIState()));
}

void Stack::onUIStateChanged(const std::shared_ptr<service::IUIState>& previous,
                             const std::shared_ptr<service::IUIState>& next)
{
    if (!previous || std::dynamic_pointer_cast<service::UndefinedUIState>(previous))
        return;
    StackQWidget* column = getImpl()->getStackQWidget();
    if (std::dynamic_pointer_cast<service::HomeUIState>(next)) {
        // An auto-hidden column counts as shown while its strip is.
        m_savedVisible = column->isVisible() || column->isHoverAreaVisible();
        m_savedAnimationEnabled = column->isAnimationEnabled();
        column->setAnimationEnabled(false);
        if (m_savedVisible)
            setVisible(false);
    } else if (std::dynamic_pointer_cast<service::ModelUIState>(next)) {
        column->setAnimationEnabled(m_savedAnimationEnabled);
        if (m_savedVisible)
            setVisible(true);
    }
}

// Properties pushed to the column.

void Stack::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    ORIV_ASSERT_MAIN_THREAD();
    StackImpl* impl = getImpl();
    StackQWidget* column = impl->getStackQWidget();
    if (name == "asset_type") {
        column->setAssetType(value.asString());
    } else if (name == "asset_name") {
        column->setAssetName(value);
    } else if (name == "visible") {
        if (value.asBool(false))
            impl->show();
        else
            impl->hide();
    } else if (name == "docked") {
        column->setDocked(value.asBool(false));
    } else if (name == "enabled") {
        const bool on = value.asBool(false);
        column->setColumnEnabled(on);
        if (on && InModelUIState())
            impl->show();
        else
            impl->hide();
    } else if (name == "manage_button_checked") {
        column->setManageButtonChecked(value.asBool(false));
    } else if (name == "manage_button_enabled") {
        column->setManageButtonEnabled(value.asBool(false));
    } else if (name == "manage_button_tooltip") {
        column->setManageButtonToolTip(value.asString());
    } else if (name == "autohide") {
        column->setAutohide(value.asBool(false));
    } else if (name == "navigation_items") {
        column->setNavigationItems(value);
    } else if (name == "navigation_selelection") {
        column->setNavigationSelection(value);
    } else if (name == "asset_tag" || name == "active_state") {
        // Held for the clients; the column shows neither.
        return;
    } else {
        _setToolTipValue(name, value);
    }
}

std::string Stack::getType() const
{
    return "Stack";
}

StackImpl* Stack::getImpl() const
{
    return static_cast<StackImpl*>(Widget::getImpl());
}

bool Stack::getVisible() const
{
    return m_visible->getValue().asBool(false);
}

bool Stack::setVisible(bool visible)
{
    return setPropertyValue("visible", Dom(visible));
}

std::string Stack::getAssetTag() const
{
    return m_assetTag->getValue().asString();
}

bool Stack::setAssetTag(const std::string& tag)
{
    return setPropertyValue("asset_tag", Dom(tag));
}

std::string Stack::getAssetType() const
{
    return m_assetType->getValue().asString();
}

bool Stack::setAssetType(const std::string& type)
{
    return setPropertyValue("asset_type", Dom(type));
}

kvon::Dom Stack::getAssetName() const
{
    return m_assetName->getValue();
}

bool Stack::setAssetName(const kvon::Dom& name)
{
    return setPropertyValue("asset_name", name);
}

bool Stack::getDocked() const
{
    return m_docked->getValue().asBool(false);
}

bool Stack::setDocked(bool docked)
{
    return setPropertyValue("docked", Dom(docked));
}

bool Stack::getEnabled() const
{
    return m_enabled->getValue().asBool(false);
}

bool Stack::setEnabled(bool enabled)
{
    return setPropertyValue("enabled", Dom(enabled));
}

bool Stack::getManageButtonChecked() const
{
    return m_manageButtonChecked->getValue().asBool(false);
}

void Stack::setManageButtonChecked(bool checked)
{
    setPropertyValue("manage_button_checked", Dom(checked));
}

bool Stack::getManageButtonEnabled() const
{
    return m_manageButtonEnabled->getValue().asBool(false);
}

void Stack::setManageButtonEnabled(bool enabled)
{
    setPropertyValue("manage_button_enabled", Dom(enabled));
}

std::string Stack::getManageButtonToolTip() const
{
    return m_manageButtonTooltip->getValue().asString();
}

bool Stack::setManageButtonToolTip(const std::string& text)
{
    return setPropertyValue("manage_button_tooltip", Dom(text));
}

kvon::Dom Stack::getNavigationItems() const
{
    return m_navigationItems->getValue();
}

bool Stack::setNavigationItems(const kvon::Dom& items)
{
    return setPropertyValue("navigation_items", items);
}

kvon::Dom Stack::getNavigationSelection() const
{
    return m_navigationSelection->getValue();
}

bool Stack::setNavigationSelection(const kvon::Dom& selection)
{
    return setPropertyValue("navigation_selelection", selection);
}

bool Stack::isAutohideEnabled() const
{
    return m_autohide->getValue().asBool(false);
}

bool Stack::setAutohideEnabled(bool enabled)
{
    return setPropertyValue("autohide", Dom(enabled));
}

bool Stack::isActiveState() const
{
    return m_activeState->getValue().asBool(false);
}

// Asset header, manage mode, auto-hide button.

void Stack::setAssetID(const char* id)
{
    m_assetID = id ? id : "";
}

void Stack::setAssetNameEditable(bool editable)
{
    ORIV_ASSERT_MAIN_THREAD();
    getImpl()->getStackQWidget()->setAssetNameEditable(editable);
}

bool Stack::getAssetNameEditable() const
{
    return getImpl()->getStackQWidget()->isAssetNameEditable();
}

BBox<2, int> Stack::getManageButtonBounds() const
{
    return getImpl()->getStackQWidget()->getManageButtonBounds();
}

void Stack::setBottomManageAreaVisible(bool visible)
{
    ORIV_ASSERT_MAIN_THREAD();
    getImpl()->getStackQWidget()->setBottomManageAreaVisible(visible);
}

bool Stack::isBottomManageAreaVisible() const
{
    return getImpl()->getStackQWidget()->isBottomManageAreaVisible();
}

void Stack::setManageModeSaveButtonEnabled(bool enabled)
{
    ORIV_ASSERT_MAIN_THREAD();
    getImpl()->getStackQWidget()->setManageModeSaveButtonEnabled(enabled);
}

void Stack::setManageModeResetButtonEnabled(bool enabled)
{
    ORIV_ASSERT_MAIN_THREAD();
    getImpl()->getStackQWidget()->setManageModeResetButtonEnabled(enabled);
}

BBox<2, int> Stack::getHoverAreaBounds() const
{
    return getImpl()->getStackQWidget()->getHoverAreaBounds();
}

bool Stack::isHoverAreaVisible() const
{
    return getImpl()->getStackQWidget()->isHoverAreaVisible();
}

void Stack::setAutohideButtonEnabled(bool enabled)
{
    ORIV_ASSERT_MAIN_THREAD();
    getImpl()->getStackQWidget()->setAutohideButtonEnabled(enabled);
}

bool Stack::isAutohideButtonEnabled() const
{
    return getImpl()->getStackQWidget()->isAutohideButtonEnabled();
}

// Panels.

void Stack::swallow(Panel* panel, Panel* reference, bool after)
{
    ORIV_ASSERT_MAIN_THREAD();
    getImpl()->swallow(panel, reference, after);
}

void Stack::release(Panel* panel)
{
    ORIV_ASSERT_MAIN_THREAD();
    getImpl()->release(panel);
}

size_t Stack::size() const
{
    return getImpl()->size();
}

bool Stack::empty() const
{
    return getImpl()->empty();
}

Stack::Panel* Stack::at(size_t index) const
{
    return getImpl()->at(index);
}

Stack::Panel* Stack::front() const
{
    return getImpl()->front();
}

Stack::Panel* Stack::back() const
{
    return getImpl()->back();
}

bool Stack::find(const Panel* panel, size_t* index) const
{
    return getImpl()->find(panel, index);
}

bool Stack::findReference(const Vec<2, int>& point, Panel*& reference, bool& after, BBox<2, int>* indicator) const
{
    return getImpl()->findReference(point, reference, after, indicator);
}

void Stack::swap(size_t i, size_t j)
{
    ORIV_ASSERT_MAIN_THREAD();
    getImpl()->swap(i, j);
}

void Stack::moveUp(size_t i)
{
    ORIV_ASSERT_MAIN_THREAD();
    getImpl()->moveUp(i);
}

void Stack::moveDown(size_t i)
{
    ORIV_ASSERT_MAIN_THREAD();
    getImpl()->moveDown(i);
}

void Stack::panelDraggingStarted(Panel&)
{
    ORIV_ASSERT_MAIN_THREAD();
    getImpl()->panelDraggingStarted();
}

void Stack::panelDraggingEnded(Panel&)
{
    ORIV_ASSERT_MAIN_THREAD();
    getImpl()->panelDraggingEnded();
}

// Geometry and settings.

void Stack::setPosition(int x, int y)
{
    ORIV_ASSERT_MAIN_THREAD();
    setPosition(Vec<2, int>(x, y));
}

void Stack::setPosition(const Vec<2, int>& position)
{
    ORIV_ASSERT_MAIN_THREAD();
    StackQWidget* column = getImpl()->getStackQWidget();
    if (!column->isDocked() && column->floatingWindow())
        column->floatingWindow()->move(position[0], position[1]);
    else
        getImpl()->setPosition(position);
}

int Stack::getResizedWidth() const
{
    return getImpl()->getStackQWidget()->getResizedWidth();
}

int Stack::getResizedHeight() const
{
    return getImpl()->getStackQWidget()->getResizedHeight();
}

void Stack::loadSettings()
{
    ORIV_ASSERT_MAIN_THREAD();
    QSettings* settings = UIPlatform::UserSettings();
    if (!settings)
        return;
    const widget::UISettings stored(kStackSettingsGroup, *settings);
    setAutohideEnabled(stored.loadBoolean(kStackKeyAutohide, false));
    if (!stored.loadBoolean(kStackKeyDocked, true))
        setDocked(false);

    StackQWidget* column = getImpl()->getStackQWidget();
    Vec<2, int> position;
    Vec<2, int> size;
    if (stored.tryLoadPosition(widget::UISettings::KEY_GEOMETRY, position) &&
        stored.tryLoadSize(widget::UISettings::KEY_GEOMETRY, size)) {
        if (getDocked()) {
            column->setColumnGeometry(QPoint(position[0], position[1]), QSize(size[0], size[1]));
        } else {
            const BBox<2, int> box(position, Vec<2, int>(position[0] + size[0], position[1] + size[1]));
            const coordinates::Screen screen = coordinates::VirtualDesktop::ScreenAt(box, true);
            const BBox<2, int> moved = coordinates::CoordUtils::MoveBoxIntoBox(box, screen.desktopAvailableBounds());
            column->setColumnGeometry(QPoint(moved.min[0], moved.min[1]),
                                      QSize(moved.max[0] - moved.min[0], moved.max[1] - moved.min[1]));
        }
    } else {
        getImpl()->resizeToMinimum();
    }
}

void Stack::storeSettings() const
{
    ORIV_ASSERT_MAIN_THREAD();
    QSettings* settings = UIPlatform::UserSettings();
    if (!settings)
        return;
    widget::UISettings stored(kStackSettingsGroup, *settings);
    stored.storeBoolean(kStackKeyAutohide, isAutohideEnabled());
    stored.storeBoolean(kStackKeyDocked, getDocked());
    // The column dies with the view it docks into; its last geometry stays stored.
    const StackQWidget* column = getImpl()->getStackQWidget();
    if (!column)
        return;
    stored.storePosition(widget::UISettings::KEY_GEOMETRY, getPosition());
    stored.storeSize(widget::UISettings::KEY_GEOMETRY, Vec<2, int>(column->width(), column->height()));
}

void Stack::storePreviousStates()
{
    ORIV_ASSERT_MAIN_THREAD();
    StackImpl::PreviousStates& record = getImpl()->previousStates;
    record.autohide = isAutohideEnabled();
    record.autohideButtonEnabled = isAutohideButtonEnabled();
    record.manageButtonEnabled = getManageButtonEnabled();
    record.stored = true;
}

void Stack::restorePreviousStates()
{
    ORIV_ASSERT_MAIN_THREAD();
    StackImpl::PreviousStates& record = getImpl()->previousStates;
    if (record.stored) {
        setAutohideEnabled(record.autohide);
        setAutohideButtonEnabled(record.autohideButtonEnabled);
        setManageButtonEnabled(record.manageButtonEnabled);
    }
    record.stored = false;
}

// Sort keys.

std::string Stack::GenerateStackSortKeyBetween(const std::string& lower, const std::string& upper)
{
    if (lower.empty() && upper.empty())
        return "m";
    if (lower.empty())
        return stackSortKeyBefore(upper);
    if (upper.empty())
        return stackSortKeyAfter(lower);

    std::string result;
    for (size_t i = 0;; ++i) {
        const int l = stackSortKeyChar(lower, i);
        const int u = stackSortKeyChar(upper, i);
        if (l == u) {
            // Equal keys have nothing between them; stop at their end.
            if (l == 0)
                return result + 'm';
            result += static_cast<char>(l);
            continue;
        }
        if (l == 0)
            return result + stackSortKeyBefore(upper.substr(i));
        const int middle = l + (u - l) / 2;
        result += static_cast<char>(middle);
        if (middle != l)
            return result;
        if (i + 1 == lower.size())
            return result + 'm';
        return result + stackSortKeyAfter(lower.substr(i + 1));
    }
}

} // namespace kvon::uiplatform::stack
