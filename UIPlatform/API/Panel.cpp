#include <UIPlatform/API/Panel.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Screen.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/UISettings.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/impl/Panel/PanelImpl.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/UStaq.h>
#include <UIPlatform/API/service/PanelDefaultUIStateChangeResponder.h>

#include <QGuiApplication>
#include <QRect>
#include <QWidget>

#include <algorithm>

// Docking into the stack, releasing from it and asking it for a drop place
// need a stack (Stack::Instance()); while there is none a panel floats, its
// "in_stack" is a plain flag and drags end where they are dropped.

namespace kvon::uiplatform::panel {

using kvon::Platform::Properties::Property;
using widget::UISettings;

namespace {

const char kPanelKeyGeometry[] = "geometry";
const char kPanelKeyInStack[] = "in_stack";
const char kPanelKeyStackSortKey[] = "stack_sort_key";
const char kPanelKeyCollapsed[] = "collapsed";
const char kPanelKeyEnabled[] = "enabled";

stack::Stack* panelStack()
{
    return stack::Stack::Instance();
}

} // namespace

Panel::Panel(widget::UIContext* context, const std::string& title, const std::string& name,
             const std::wstring& styleSheet, const std::wstring& configStyleSheet, bool translucent)
    : ContainerWidget(std::make_unique<kvon::PanelImpl>(styleSheet, configStyleSheet, translucent))
{
    enableTransientScrollbar();

    m_title = createProperty("title", kvon::Dom(title), Property::ReadWrite);
    m_visible = createProperty("visible", kvon::Dom(false), Property::ReadWrite);
    m_visibleLogic = createProperty("visible_logic", kvon::Dom(false), Property::ReadWrite);
    m_enabled = createProperty("enabled", kvon::Dom(true), Property::ReadWrite);
    m_collapsed = createProperty("collapsed", kvon::Dom(false), Property::ReadWrite);
    m_inStack = createProperty("in_stack", kvon::Dom(false), Property::ReadWrite);
    m_stackSortKey = createProperty("stack_sort_key", kvon::Dom(""), Property::ReadWrite);
    m_dockable = createProperty("dockable", kvon::Dom(false), Property::ReadWrite);
    m_docked = createProperty("docked", kvon::Dom(false), Property::ReadWrite);

    m_visible->bindChanging(this, [this](const Property*, const kvon::Dom& value, bool* cancel) {
        onVisibleChanging(value, cancel);
    });

    setParent(context);
    setName(name);
    buildURI();

    kvon::PanelImpl* impl = getImpl();
    m_implSubscriptions += impl->windowMoved.connect(
        [this](const Vec<2, int>& from, const Vec<2, int>& to) { onWindowMoved(from, to); });
    m_implSubscriptions += impl->windowDeactivated.connect([this] { onWindowDeactivated(); });
    m_implSubscriptions += impl->closing.connect([this] { onWindowClosing(); });
    m_implSubscriptions += impl->enterPressed.connect([this] { onEnterPressed(); });
    m_implSubscriptions += impl->escapePressed.connect([this] { onEscapePressed(); });
    m_implSubscriptions += impl->dragEnded.connect([this](const Vec<2, int>& at) { onDragEnded(at); });

    setUIStateChangeResponder(std::make_shared<service::PanelDefaultUIStateChangeResponder>(*this, false));

    m_implSubscriptions += impl->dragStarted.connect([this] { onDragStarted(); });
    m_implSubscriptions +=
        impl->enableButtonClicked.connect([this](bool checked) { enableButtonToggled.emit(true, checked); });
}

Panel::~Panel()
{
    enableButtonToggled.disconnect_all(false);
    inStackChangedByDrag.disconnect_all(false);
    signals::disconnect_all(m_implSubscriptions, false);
    m_dockTargetSubscription.disconnect(false);
}

std::string Panel::getType() const
{
    return "Panel";
}

kvon::PanelImpl* Panel::getImpl() const
{
    return static_cast<kvon::PanelImpl*>(ContainerWidget::getImpl());
}

// Visibility.

bool Panel::getVisible() const
{
    return m_visible->getValue().asBool(false);
}

void Panel::onVisibleChanging(const kvon::Dom& value, bool* cancel)
{
    const bool requested = value.asBool(false);
    // Remembered granted or not, so that enabling the panel can grant it.
    setVisibleLogic(requested);
    if (requested && !isEnabled() && cancel)
        *cancel = true;
}

void Panel::show(const Vec<2, int>& position)
{
    setVisible(true);
    setPosition(position);
}

void Panel::show()
{
    setVisible(true);
}

void Panel::hide()
{
    setVisible(false);
}

bool Panel::setVisible(bool visible)
{
    return setPropertyValue("visible", kvon::Dom(visible));
}

bool Panel::getVisibleLogic() const
{
    return m_visibleLogic->getValue().asBool(false);
}

bool Panel::setVisibleLogic(bool visibleLogic)
{
    return setPropertyValue("visible_logic", kvon::Dom(visibleLogic));
}

void Panel::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::PanelImpl* impl = getImpl();
    if (name == "title") {
        impl->setTitle(value.asString());
    } else if (name == "visible") {
        if (value.asBool(false))
            impl->show();
        else
            impl->hide();
    } else if (name == "enabled") {
        if (!getVisibleLogic())
            return;
        if (value.asBool(false))
            impl->show();
        else
            impl->hide();
        // Hiding cleared the request through "visible"; it still stands.
        setVisibleLogic(true);
    } else if (name == "collapsed") {
        impl->setCollapsed(value.asBool(false));
    } else if (name == "in_stack") {
        applyInStack(value.asBool(false));
    } else if (name == "visible_logic" || name == "dockable" || name == "docked" || name == "stack_sort_key") {
        return;
    } else {
        _setToolTipValue(name, value);
    }
}

// Properties.

std::string Panel::getTitle() const
{
    return m_title->getValue().asString();
}

bool Panel::isEnabled() const
{
    return m_enabled->getValue().asBool(false);
}

bool Panel::isCollapsed() const
{
    return m_collapsed->getValue().asBool(false);
}

bool Panel::isInStack() const
{
    return m_inStack->getValue().asBool(false);
}

bool Panel::getDocked() const
{
    return m_docked->getValue().asBool(false);
}

bool Panel::getDockable() const
{
    return m_dockable->getValue().asBool(false);
}

std::string Panel::getStackSortKey() const
{
    return m_stackSortKey->getValue().asString();
}

bool Panel::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

bool Panel::setEnabled(bool enabled)
{
    return setPropertyValue("enabled", kvon::Dom(enabled));
}

bool Panel::setCollapsed(bool collapsed)
{
    return setPropertyValue("collapsed", kvon::Dom(collapsed));
}

bool Panel::setInStack(bool inStack)
{
    return m_inStack->setValue(kvon::Dom(inStack));
}

bool Panel::setDocked(bool docked)
{
    return setPropertyValue("docked", kvon::Dom(docked));
}

bool Panel::setDockable(bool dockable)
{
    return setPropertyValue("dockable", kvon::Dom(dockable));
}

bool Panel::setStackSortKey(const std::string& key)
{
    return m_stackSortKey->setValue(kvon::Dom(key));
}

// Sections.

Panel::SectionPtr Panel::addSection(const SectionPtr& section)
{
    addChild(section);
    if (section)
        section->buildURI();
    return section;
}

void Panel::addSections(const std::vector<SectionPtr>& sections)
{
    addChildren(std::vector<WidgetPtr>(sections.begin(), sections.end()));
    for (const SectionPtr& section : sections)
        if (section)
            section->buildURI();
}

Panel::SectionPtr Panel::createSection(const std::string& title, bool collapsed, bool showTitleBar,
                                       const std::string& name, const std::wstring& styleSheet,
                                       const std::wstring& configStyleSheet)
{
    return addSection(std::make_shared<Section>(title, collapsed, showTitleBar, name, styleSheet, configStyleSheet));
}

void Panel::removeSection(const SectionPtr& section)
{
    removeChild(section);
}

void Panel::removeSections(const std::vector<SectionPtr>& sections)
{
    removeChildren(std::vector<WidgetPtr>(sections.begin(), sections.end()));
}

Panel::SectionPtr Panel::getSection(const std::string& name) const
{
    for (const WidgetPtr& child : getChildren()) {
        auto section = std::dynamic_pointer_cast<Section>(child);
        if (section && section->getName() == name)
            return section;
    }
    return nullptr;
}

std::vector<Panel::SectionPtr> Panel::getSections() const
{
    std::vector<SectionPtr> sections;
    for (const WidgetPtr& child : getChildren())
        if (auto section = std::dynamic_pointer_cast<Section>(child))
            sections.push_back(section);
    return sections;
}

Panel::SectionPtr Panel::getLastSection() const
{
    const std::vector<SectionPtr> sections = getSections();
    return sections.empty() ? nullptr : sections.back();
}

Panel::SectionPtr Panel::getLastSectionWithRows() const
{
    const std::vector<SectionPtr> sections = getSections();
    for (auto it = sections.rbegin(); it != sections.rend(); ++it)
        if ((*it)->hasChildren())
            return *it;
    return nullptr;
}

Panel::RowPtr Panel::getLastRowWithItems() const
{
    const std::vector<SectionPtr> sections = getSections();
    for (auto section = sections.rbegin(); section != sections.rend(); ++section) {
        const std::vector<WidgetPtr> children = (*section)->getChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            auto row = std::dynamic_pointer_cast<Row>(*child);
            if (row && row->hasChildren())
                return row;
        }
    }
    return nullptr;
}

Panel::RowPtr Panel::getTopCapRow() const
{
    return getImpl()->getTopCapRow();
}

Panel::RowPtr Panel::getBottomCap() const
{
    return getImpl()->getBottomCap();
}

bool Panel::getBottomCapNeeded() const
{
    return getImpl()->getBottomCapNeeded();
}

// Title bar and window.

void Panel::enableCloseButton(bool enable)
{
    getImpl()->enableCloseButton(enable);
}

void Panel::enableCollapseButton(bool enable)
{
    getImpl()->enableCollapseButton(enable);
}

void Panel::enableEnableButton(bool enable)
{
    getImpl()->enableEnableButton(enable);
}

void Panel::enableMoving(bool enable)
{
    getImpl()->enableMoving(enable);
}

bool Panel::isMovingEnabled() const
{
    return getImpl()->isMovingEnabled();
}

bool Panel::isEnableButtonChecked() const
{
    return getImpl()->isEnableButtonChecked();
}

void Panel::setEnableButtonChecked(bool checked)
{
    getImpl()->setEnableButtonChecked(checked);
}

void Panel::setShowWithoutActivating(bool withoutActivating)
{
    getImpl()->setShowWithoutActivating(withoutActivating);
}

bool Panel::showWithoutActivating() const
{
    return getImpl()->showWithoutActivating();
}

void Panel::setStackable(bool stackable)
{
    getImpl()->setStackable(stackable);
    if (!stackable && isInStack())
        setInStack(false);
}

bool Panel::isStackable() const
{
    return getImpl()->isStackable();
}

void Panel::setUIStateChangeResponder(std::shared_ptr<service::IUIStateChangeResponder> responder)
{
    getImpl()->setUIStateChangeResponder(std::move(responder));
}

// Placement.

namespace {

BBox<2, int>& panelOpeningAnchor()
{
    static BBox<2, int> anchor;
    return anchor;
}

} // namespace

Panel::OpeningAnchor::OpeningAnchor(const BBox<2, int>& anchor)
    : m_previous(panelOpeningAnchor())
{
    panelOpeningAnchor() = anchor;
}

Panel::OpeningAnchor::~OpeningAnchor()
{
    panelOpeningAnchor() = m_previous;
}

BBox<2, int> Panel::OpeningAnchor::Current()
{
    return panelOpeningAnchor();
}

Vec<2, int> Panel::OpeningAnchor::PlaceBeside(const BBox<2, int>& anchor, const Vec<2, int>& size,
                                              const BBox<2, int>& available)
{
    constexpr int gap = 4;
    const auto boxAt = [&size](int x, int y) {
        return BBox<2, int>(Vec<2, int>(x, y), Vec<2, int>(x + size[0], y + size[1]));
    };
    BBox<2, int> box = coordinates::CoordUtils::MoveBoxIntoBox(boxAt(anchor.min[0], anchor.max[1] + gap), available);
    // Pushed up over the anchor: above it, if it fits there.
    if (box.min[1] < anchor.max[1] + gap && anchor.min[1] - gap - size[1] >= available.min[1])
        box = coordinates::CoordUtils::MoveBoxIntoBox(boxAt(anchor.min[0], anchor.min[1] - gap - size[1]), available);
    return box.min;
}

void Panel::setPosition(int x, int y)
{
    setPosition(Vec<2, int>(x, y));
}

void Panel::setPosition(const Vec<2, int>& position)
{
    getImpl()->setPosition(position);
    getImpl()->setPlaceOnFirstShow(false);
}

void Panel::setPositionSize(int x, int y, int width, int height, bool fixedWidth, bool fixedHeight)
{
    getImpl()->setPositionSize(x, y, width, height, fixedWidth, fixedHeight);
    getImpl()->setPlaceOnFirstShow(false);
}

void Panel::applyInStack(bool inStack)
{
    // Without a stack the property just keeps its new value. The stack
    // writes "in_stack" back when it takes or gives up the panel; the
    // holding test stops that echo.
    stack::Stack* stack = panelStack();
    if (!stack)
        return;
    if (inStack && isStackable()) {
        if (!stack->find(this))
            stack->swallow(this, nullptr, true);
    } else if (stack->find(this)) {
        stack->release(this);
    }
}

void Panel::onDragStarted()
{
    stack::UStaq::Instance()->hideFeedback();
    // A docked panel floats while it is dragged.
    if (stack::Stack* stack = panelStack())
        if (stack->find(this))
            stack->release(this);
}

void Panel::onWindowMoved(const Vec<2, int>& oldPosition, const Vec<2, int>& newPosition)
{
    kvon::PanelImpl* impl = getImpl();
    if (!impl->isBeingDragged())
        return;
    stack::Stack* stack = panelStack();
    if (isStackable() && stack && !stack->find(this)) {
        const Vec<2, int> offset = impl->getOffset();
        const Vec<2, int> probe(newPosition[0] + offset[0], newPosition[1] + offset[1]);
        BBox<2, int> box;
        Panel* reference = nullptr;
        bool after = true;
        if (stack->findReference(probe, reference, after, &box) && !box.isEmpty())
            stack::UStaq::Instance()->setFeedbackRect(
                QRect(box.min[0], box.min[1], box.max[0] - box.min[0], box.max[1] - box.min[1]));
    }
    adjustPositionAfterUserDragged(oldPosition, newPosition);
}

void Panel::onDragEnded(const Vec<2, int>& position)
{
    stack::UStaq::Instance()->hideFeedback();
    if (isStackable()) {
        stack::Stack* stack = panelStack();
        Panel* reference = nullptr;
        bool after = true;
        if (stack && !stack->find(this) && stack->findReference(position, reference, after, nullptr))
            stack->swallow(this, reference, after);
        reportInStackChangeByDrag();
    } else if (getDockable()) {
        updateDockPosition();
    }
}

void Panel::reportInStackChangeByDrag()
{
    const bool inStackNow = isInStack();
    if (inStackNow != m_lastReportedInStackNegated)
        return;
    m_lastReportedInStackNegated = !inStackNow;
    inStackChangedByDrag.emit(true, inStackNow);
}

void Panel::adjustPositionAfterUserDragged(const Vec<2, int>&, const Vec<2, int>&)
{
    if (stack::UStaq::Instance()->isFeedbackShown())
        return;
    if (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)
        return;
    const BBox<2, int> bounds = getBounds();
    const coordinates::Screen screen = coordinates::VirtualDesktop::ScreenAt(bounds, true);
    const Vec<2, int> resolution = screen.resolution();
    const unsigned thresholdX = static_cast<unsigned>(std::max(0, (resolution[0] + 50) / 100));
    const unsigned thresholdY = static_cast<unsigned>(std::max(0, (resolution[1] + 50) / 100));
    const BBox<2, int> snapped = coordinates::CoordUtils::SnapBoxToInsideOfBox(
        bounds, screen.desktopAvailableBounds(), thresholdX, thresholdY);
    if (!(snapped == bounds))
        setPosition(snapped.min[0], snapped.min[1]);
}

// Docking against the main view.

void Panel::adjustDockableToMainView()
{
    if (!getDockable())
        return;
    kvon::PanelImpl* impl = getImpl();
    Vec<2, int> position;
    if (getDocked() && impl->getDockedPosition(position))
        impl->setPosition(position);
    impl->reportDockedBounds(getDocked() ? getBounds() : BBox<2, int>());
}

void Panel::updateDockPosition()
{
    setDocked(coordinates::CoordUtils::OverlapArea(getBounds(), getImpl()->getParentBounds()) > 0);
    adjustDockableToMainView();
}

void Panel::clearDockedPanel()
{
    if (getDockable())
        getImpl()->reportDockedBounds(BBox<2, int>());
}

// Settings.

bool Panel::stackablePanelInStackDefault() const
{
    return true;
}

UISettings Panel::createSettings(QSettings& settings) const
{
    return UISettings(*this, settings);
}

void Panel::loadSettings(QSettings& settings)
{
    const UISettings stored = createSettings(settings);

    Vec<2, int> position;
    const bool hasPosition = stored.tryLoadPosition(kPanelKeyGeometry, position);
    if (hasPosition)
        setPosition(stored.loadAndFixPosition(getPosition(), *this, kPanelKeyGeometry));

    bool placed = false;
    bool placesItself = true;
    if (isStackable()) {
        setStackSortKey(stored.loadString(kPanelKeyStackSortKey, getStackSortKey()));
        setInStack(stored.loadBoolean(kPanelKeyInStack, stackablePanelInStackDefault()));
        placed = isInStack();
    } else if (getDockable()) {
        kvon::PanelImpl* impl = getImpl();
        m_dockTargetSubscription.disconnect(false);
        m_dockTargetSubscription = impl->dockTargetGeometryChanged.connect([this] { adjustDockableToMainView(); });
        impl->dockToCurrentView();
        setDocked(coordinates::CoordUtils::OverlapArea(getBounds(), impl->getParentBounds()) > 0);
        adjustDockableToMainView();
        placed = getDocked();
    } else {
        placesItself = false;
    }

    Vec<2, int> size;
    if (placesItself && !placed && hasPosition && stored.tryLoadSize(kPanelKeyGeometry, size)) {
        const Vec<2, int> corner(position[0] + size[0], position[1] + size[1]);
        const BBox<2, int> box(Vec<2, int>(std::min(position[0], corner[0]), std::min(position[1], corner[1])),
                               Vec<2, int>(std::max(position[0], corner[0]), std::max(position[1], corner[1])));
        const coordinates::Screen screen = coordinates::VirtualDesktop::ScreenAt(box, true);
        const BBox<2, int> moved = coordinates::CoordUtils::MoveBoxIntoBox(box, screen.desktopAvailableBounds());
        setPositionSize(moved.min[0], moved.min[1], moved.max[0] - moved.min[0], moved.max[1] - moved.min[1], true,
                        false);
    }

    setCollapsed(stored.loadBoolean(kPanelKeyCollapsed, false));
    setEnabled(stored.loadBoolean(kPanelKeyEnabled, true));
    m_lastReportedInStackNegated = !isInStack();
}

void Panel::storeSettings(QSettings& settings)
{
    UISettings stored = createSettings(settings);
    // A panel never shown nor placed has no place of its own yet: storing
    // its window's (0, 0) would open it over the screen's corner next time.
    if (!isInStack() && !getImpl()->placeOnFirstShow()) {
        stored.storePosition(kPanelKeyGeometry, getPosition());
        if (const QWidget* widget = getQWidget())
            stored.storeSize(kPanelKeyGeometry, Vec<2, int>(widget->width(), widget->height()));
    }
    if (isStackable()) {
        stored.storeBoolean(kPanelKeyInStack, isInStack());
        const std::string key = getStackSortKey();
        if (!key.empty())
            stored.storeString(kPanelKeyStackSortKey, key);
    }
    stored.storeBoolean(kPanelKeyCollapsed, isCollapsed());
    stored.storeBoolean(kPanelKeyEnabled, isEnabled());
    clearDockedPanel();
}

// The saved placement record.

void Panel::storePreviousStates()
{
    kvon::PanelImpl::PreviousStates& record = getImpl()->previousStates;
    record.previousEnabled = isEnabled();
    record.previousCollapsed = isCollapsed();
    record.previousInStack = isInStack();
    record.previousBounds = getBounds();
    record.previousMovingEnabled = isMovingEnabled();
    record.previousStatesStored = true;
}

void Panel::restorePreviousStates()
{
    kvon::PanelImpl::PreviousStates& record = getImpl()->previousStates;
    if (record.previousStatesStored) {
        setCollapsed(record.previousCollapsed);
        setInStack(record.previousInStack);
        if (!isInStack()) {
            const BBox<2, int>& bounds = record.previousBounds;
            setPositionSize(bounds.min[0], bounds.min[1], bounds.max[0] - bounds.min[0],
                            bounds.max[1] - bounds.min[1], true, false);
        }
        enableMoving(record.previousMovingEnabled);
    }
    record.previousStatesStored = false;
}

bool Panel::basePanelIsCollapsed() const
{
    const kvon::PanelImpl::PreviousStates& record = getImpl()->previousStates;
    return record.previousStatesStored ? record.previousCollapsed : isCollapsed();
}

bool Panel::basePanelIsInStack() const
{
    const kvon::PanelImpl::PreviousStates& record = getImpl()->previousStates;
    return record.previousStatesStored ? record.previousInStack : isInStack();
}

// Window and key events: the panel's own hook first, then the stack's
// notification once a stack exists.

void Panel::onWindowDeactivated()
{
    onWindowDeactivatedEvent();
    if (stack::Stack* stack = panelStack())
        stack->panelWindowDeactivated.emit(true);
}

void Panel::onWindowClosing()
{
    onWindowClosingEvent();
    if (stack::Stack* stack = panelStack())
        stack->panelWindowClosing.emit(true);
}

void Panel::onEnterPressed()
{
    onEnterKeyReleasedEvent();
    if (stack::Stack* stack = panelStack())
        stack->panelEnterKeyReleased.emit(true);
}

void Panel::onEscapePressed()
{
    onEscapeKeyReleasedEvent();
    if (stack::Stack* stack = panelStack())
        stack->panelEscapeKeyReleased.emit(true);
}

} // namespace kvon::uiplatform::panel
