/*
 * Joins a panel object to its Qt widget and window. Signals from the widget arrive through
 * connectPanelWidget and are emitted again, reported to the stack, or turned into property changes
 * on the owner, whose answer comes back through calls such as show, hide and setCollapsed. The
 * flag m_inVisibilityChange keeps that round trip from looping. The first show may place the
 * window beside the command that opened it, and later resizes keep it there until it is moved. Cap
 * visibility is worked out again after stack, collapse and general updates.
 */
#include <UIPlatform/API/impl/Panel/PanelImpl.h>

#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/PanelMonitor.h>
#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Screen.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/impl/Panel/SectionImpl.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/service/IUIStateChangeResponder.h>

#include <Oriv_Json/Dom.h>

#include <QHBoxLayout>
#include <QRect>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

namespace kvon {

namespace {
// The order is fixed by onMarkerChanged: entry i belongs to marker i + 1, so marker 1 is
// "hasEdits" and marker 4 is "hasErrors". The loop there counts to 4 and must change along with
// this list.
const char* const kPanelMarkerProperties[] = {"hasEdits", "hasPending", "hasWarnings", "hasErrors"};

Vec<2, int> panelImplVec(const QPoint& point)
{
    return Vec<2, int>(point.x(), point.y());
}
} // namespace

PanelImpl::PanelImpl(const std::wstring& styleSheetFileName, const std::wstring& configStyleSheetFileName,
                     bool translucentWindow)
    : ContainerWidgetImpl()
    , m_widget(new PanelQWidget(translucentWindow))
{
    using uiplatform::panel::Row;
    m_topCapRow = std::make_shared<Row>(WidgetPtr(), "topCapRow", std::wstring(), configStyleSheetFileName);
    m_bottomCapRow = std::make_shared<Row>(WidgetPtr(), "bottomCapRow", std::wstring(), configStyleSheetFileName);

    // The cap rows are no children of the panel, but the panel follows
    // their layout changes like a child's.
    PanelQWidget* widget = getPanelQWidget();
    widget->getTopCapChildrenLayout()->addWidget(m_topCapRow->getQWidget(), 0);
    // The base version is named because PanelImpl's own onChildAdded would also put the row into
    // the layout that holds the panel's children.
    ContainerWidgetImpl::onChildAdded(m_topCapRow);
    widget->getBottomCapChildrenLayout()->addWidget(m_bottomCapRow->getQWidget(), 0);
    ContainerWidgetImpl::onChildAdded(m_bottomCapRow);

    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"panel/Panel.qss") : styleSheetFileName,
                          configStyleSheetFileName);
    // A panel does not paint until it is first shown.
    setSuspended(true, true);
    // Connected last, so signals the widget raises during the setup above reach no handler.
    connectPanelWidget();
}

PanelImpl::~PanelImpl()
{
    signals::disconnect_all(m_widgetSubscriptions, false);
    // The cap rows go before the panel's widget: their Qt widgets sit in its layouts, and Qt
    // deletes child widgets together with their parent.
    m_responder.reset();
    m_bottomCapRow.reset();
    m_topCapRow.reset();
    // Fetched before the reset, because the lookup goes through m_widget.
    PanelQWidget* widget = getPanelQWidget();
    m_widget.reset();
    delete widget;
    windowDeactivated.disconnect_all(false);
    closing.disconnect_all(false);
    enterPressed.disconnect_all(false);
    escapePressed.disconnect_all(false);
    enableButtonClicked.disconnect_all(false);
    dragStarted.disconnect_all(false);
    dragEnded.disconnect_all(false);
    windowMoved.disconnect_all(false);
    dockTargetGeometryChanged.disconnect_all(false);
}

void PanelImpl::connectPanelWidget()
{
    PanelQWidget* widget = getPanelQWidget();
    signals::connections& c = m_widgetSubscriptions;
    c += widget->visibilityRequested.connect(
        [this](bool visible, bool* refused) { onVisibilityRequested(visible, refused); });
    c += widget->panelWindow()->moved.connect(
        [this](QPoint from, QPoint to) { windowMoved.emit(true, panelImplVec(from), panelImplVec(to)); });
    c += widget->panelWindow()->resized.connect([this](QSize, QSize) { onWindowResized(); });
    c += widget->stackStateChanged.connect([this](bool inStack, bool inMiniStack, bool first, bool last) {
        onStackStateChanged(inStack, inMiniStack, first, last);
    });
    c += widget->enterPressed.connect([this] { enterPressed.emit(true); });
    c += widget->escapePressed.connect([this] { escapePressed.emit(true); });
    c += widget->windowDeactivated.connect([this] { windowDeactivated.emit(true); });
    c += widget->closing.connect([this] { closing.emit(true); });
    c += widget->collapseRequested.connect([this](bool collapsedNow) {
        // The panel decides; its "collapsed" comes back through setCollapsed.
        if (uiplatform::widget::UIObject* owner = getOwner())
            owner->setPropertyValue("collapsed", Dom(collapsedNow));
    });
    // The stack hears of the start before the subscribers do, and of the end after them.
    // Subscribers to either signal therefore run while the stack still counts the drag as under
    // way.
    c += widget->dragStarted.connect([this] {
        if (uiplatform::panel::Panel* panel = stackablePanel())
            uiplatform::stack::Stack::Instance()->panelDraggingStarted(*panel);
        dragStarted.emit(true);
        if (PanelQWidget* panelWidget = getPanelQWidget())
            panelWidget->activateWindow();
    });
    c += widget->dragEnded.connect([this](const QPoint& at) {
        dragEnded.emit(true, panelImplVec(at));
        if (uiplatform::panel::Panel* panel = stackablePanel())
            uiplatform::stack::Stack::Instance()->panelDraggingEnded(*panel);
    });
    c += widget->enableButtonClicked.connect([this](bool checked) { enableButtonClicked.emit(true, checked); });
    c += widget->dockTargetGeometryChanged.connect([this] { dockTargetGeometryChanged.emit(true); });
}

uiplatform::panel::Panel* PanelImpl::stackablePanel() const
{
    // Drags are reported to the stack only for stackable panels, and only
    // while there is a stack.
    if (!m_stackable || !uiplatform::stack::Stack::Instance())
        return nullptr;
    // Null as well when the owner is missing or is not a Panel, so callers must test the result.
    return dynamic_cast<uiplatform::panel::Panel*>(getOwner());
}

PanelQWidget* PanelImpl::getPanelQWidget() const
{
    return static_cast<PanelQWidget*>(m_widget.obj());
}

QWidget* PanelImpl::getQWidget() const
{
    return getPanelQWidget();
}

void PanelImpl::onVisibilityRequested(bool visible, bool* refused)
{
    uiplatform::widget::UIObject* owner = getOwner();
    // Without an owner nobody can refuse: `refused` is left as it came, and the painting state
    // does not change.
    if (!owner)
        return;
    // The property change makes the panel call show or hide, which must
    // leave the widget alone: the change is already under way on the Qt side.
    struct Flag {
        // Cleared by the destructor, so the flag falls on every way out, also when a property
        // subscriber throws. Left set, it would turn all later calls of show and hide into no-ops.
        bool& flag;
        explicit Flag(bool& f) : flag(f) { flag = true; }
        ~Flag() { flag = false; }
    } changing(m_inVisibilityChange);

    // Painting follows the property: it resumes when true was accepted and stops when false was. A
    // refused change leaves it alone and tells the Qt side through `refused`, which may be null.
    if (owner->setPropertyValue("visible", Dom(visible)))
        setSuspended(!visible, true);
    else if (refused)
        *refused = true;
}

void PanelImpl::show()
{
    // This also skips the placing below and leaves m_placeOnFirstShow set, so the placing waits
    // for the next show that comes from the program.
    if (m_inVisibilityChange)
        return;
    PanelQWidget* widget = getPanelQWidget();
    if (m_placeOnFirstShow && widget && widget->panelWindow()) {
        uiplatform::qt::UIPlatformQWindow* window = widget->panelWindow();
        // Pending layout work is done now, so that the frame size read for the placing fits the
        // current content.
        if (window->layout())
            window->layout()->activate();
        const BBox<2, int> anchor = uiplatform::panel::Panel::OpeningAnchor::Current();
        // Without a valid anchor the window takes its default position, and placeBesideOpening,
        // which switches the following on, is not called.
        if (anchor.isValid()) {
            m_openingAnchor = anchor;
            placeBesideOpening(window);
        } else {
            window->move(window->getDefaultPosition());
        }
        // Placed once only: a panel hidden and shown again stays where it was. All of this
        // precedes WidgetImpl::show, so the window does not appear in one spot and jump to
        // another.
        m_placeOnFirstShow = false;
    }
    WidgetImpl::show();
}

void PanelImpl::placeBesideOpening(uiplatform::qt::UIPlatformQWindow* window)
{
    // By its frame: move() places the frame, and a window manager's border
    // is known only once the window shows.
    const QSize frameSize = window->frameGeometry().size();
    const Vec<2, int> size(frameSize.width(), frameSize.height());
    // Starts as the usable area of the screen that holds the anchor, and is narrowed below if the
    // main window has room.
    BBox<2, int> available =
        uiplatform::coordinates::VirtualDesktop::ScreenAt(m_openingAnchor, true).desktopAvailableBounds();
    // Inside the main window's content (within its border) when the panel fits there.
    if (const QWidget* top = uiplatform::qt::UIPlatformQWindow::FindToplevelWidget(window->getParent())) {
        const QRect frame = top->geometry();
        // The overlap of main window and usable area. QRect::right() is the last pixel inside,
        // hence the + 1: a window at left 100 and 800 wide has right() 899 and gives a maximum of
        // 900.
        const BBox<2, int> inside(Vec<2, int>(std::max(frame.left(), available.min[0]),
                                              std::max(frame.top(), available.min[1])),
                                  Vec<2, int>(std::min(frame.right() + 1, available.max[0]),
                                              std::min(frame.bottom() + 1, available.max[1])));
        // Both directions must fit, or the whole screen area stays in use. With no overlap at all,
        // a maximum lies below its minimum, the difference is negative, and the test fails too.
        if (inside.max[0] - inside.min[0] >= size[0] && inside.max[1] - inside.min[1] >= size[1])
            available = inside;
    }
    const Vec<2, int> at = uiplatform::panel::Panel::OpeningAnchor::PlaceBeside(m_openingAnchor, size, available);
    window->move(at[0], at[1]);
    // Keeps the position the window reports, not the one asked for, since onWindowResized compares
    // it with pos() again.
    m_openedAt = window->pos();
    m_followOpening = true;
}

void PanelImpl::onWindowResized()
{
    // A panel fills its content as it shows (its tabs, its sections), so its
    // size is known only then: until the user moves it, it stays beside the
    // command that opened it and whole in view as it grows.
    PanelQWidget* widget = getPanelQWidget();
    // A docked panel has its place from the dock, so only floating ones follow.
    if (!m_followOpening || !widget || !widget->isFloating())
        return;
    uiplatform::qt::UIPlatformQWindow* window = widget->panelWindow();
    if (!window->isVisible())
        return;
    // Any move not made by placeBesideOpening ends the following. Opened at (200, 150) and dragged
    // to (260, 150), the panel stays there at its next resize and at those after it.
    if (window->pos() != m_openedAt) {
        m_followOpening = false;
        return;
    }
    // This stores m_openedAt anew, so the panel's own move is not taken for the user's at the next
    // resize.
    placeBesideOpening(window);
}

void PanelImpl::hide()
{
    if (m_inVisibilityChange)
        return;
    WidgetImpl::hide();
}

void PanelImpl::setPosition(const Vec<2, int>& position)
{
    PanelQWidget* widget = getPanelQWidget();
    // A floating panel is moved by its window; otherwise the base class places the widget.
    if (widget && widget->isFloating())
        widget->panelWindow()->move(position[0], position[1]);
    else
        WidgetImpl::setPosition(position);
}

void PanelImpl::setPositionSize(int x, int y, int width, int height, bool fixedWidth, bool fixedHeight)
{
    if (PanelQWidget* widget = getPanelQWidget()) {
        widget->resize(width, height);
        // Qt fixes a width by setting minimum and maximum to it, so later resizes keep that width.
        if (fixedWidth)
            widget->setFixedWidth(width);
        if (fixedHeight)
            widget->setFixedHeight(height);
    }
    setPosition(Vec<2, int>(x, y));
}

void PanelImpl::onStackStateChanged(bool inStack, bool inMiniStack, bool, bool last)
{
    m_notLastInStack = !last;
    updateCaps();
    // The loop runs over a copy, so it stays valid even if a section's update adds or removes
    // children.
    const std::vector<WidgetPtr> children = m_children;
    for (const WidgetPtr& child : children) {
        if (auto* section = dynamic_cast<uiplatform::panel::Section*>(child.get()))
            section->getImpl()->updateUI();
    }
    uiplatform::widget::UIObject* owner = getOwner();
    if (!owner)
        return;
    const auto inStackProperty = owner->getProperty("in_stack");
    if (!inStackProperty)
        return;
    // A mini stack does not count as docked: inStack and inMiniStack both true give false here.
    const bool docked = inStack && !inMiniStack;
    // Nothing is set when the value already agrees, so subscribers are not told of a change that
    // did not happen.
    if (inStackProperty->getValue().asBool(false) == docked)
        return;
    // Refused: set it again to what it holds, so its subscribers hear the truth.
    if (!inStackProperty->setValue(Dom(docked)))
        inStackProperty->setValue(inStackProperty->getValue());
}

bool PanelImpl::computeBottomCapVisible() const
{
    const PanelQWidget* widget = getPanelQWidget();
    bool lastSectionScrolls = false;
    if (!m_children.empty()) {
        // Only the last child is asked, as it is the one that borders the cap. With no children,
        // or a last child that is not a section, the scrolling part is false.
        if (auto* section = dynamic_cast<uiplatform::panel::Section*>(m_children.back().get()))
            lastSectionScrolls = section->getImpl()->rowsNeedScrolling();
    }
    const bool collapsed = widget && widget->isCollapsed();
    // A cap row with items of its own shows in any state, even collapsed or in mid-stack. An empty
    // one shows only below a scrolling last section, when the panel is open and nothing follows it
    // in the stack.
    return (!m_notLastInStack && lastSectionScrolls && !collapsed) || m_bottomCapRow->hasChildren();
}

bool PanelImpl::getBottomCapNeeded() const
{
    return computeBottomCapVisible();
}

void PanelImpl::updateCaps()
{
    m_topCapRow->setVisible(m_topCapRow->hasChildren());
    m_bottomCapVisible = computeBottomCapVisible();
    if (PanelQWidget* widget = getPanelQWidget())
        widget->setBottomCapVisible(m_bottomCapVisible);
}

void PanelImpl::updateUI()
{
    updateCaps();
}

QLayout* PanelImpl::getLayout() const
{
    PanelQWidget* widget = getPanelQWidget();
    return widget ? widget->getChildrenVerticalLayout() : nullptr;
}

void PanelImpl::onChildAdded(const WidgetPtr& child)
{
    PanelQWidget* widget = getPanelQWidget();
    if (child && widget && child->getQWidget())
        widget->getChildrenVerticalLayout()->addWidget(child->getQWidget(), 0, Qt::AlignTop);
    ContainerWidgetImpl::onChildAdded(child);
}

void PanelImpl::onChildLayoutChanged()
{
    // The base class handles the change first; the panel then shrinks or grows to the minimum its
    // new content needs.
    ContainerWidgetImpl::onChildLayoutChanged();
    resizeToMinimum();
}

void PanelImpl::onMarkerChanged(int marker)
{
    PanelQWidget* widget = getPanelQWidget();
    if (!widget)
        return;
    // The title is found by its Qt object name, so renaming the label in the widget would silently
    // stop the marking.
    if (auto* title = widget->findChild<QLabel*>(QStringLiteral("m_PanelTitle"))) {
        // At most one property becomes true: marker 3 sets "hasWarnings" and clears the other
        // three, and marker 0 clears all four.
        for (int i = 0; i < 4; ++i)
            title->setProperty(kPanelMarkerProperties[i], marker == i + 1);
    }
    // Qt does not apply style rules that test a property again when that property changes, so the
    // panel is polished by hand.
    polish();
}

void PanelImpl::setUIStateChangeResponder(std::shared_ptr<uiplatform::service::IUIStateChangeResponder> responder)
{
    // Replaces the responder held before; null just drops it. The panel shares ownership until its
    // destructor lets go.
    m_responder = std::move(responder);
}

void PanelImpl::enableCloseButton(bool enable)
{
    // The short forwards from here on use the widget without a null check, so they may be called
    // only while it exists.
    getPanelQWidget()->enableCloseButton(enable);
}

void PanelImpl::enableCollapseButton(bool enable)
{
    getPanelQWidget()->enableCollapseButton(enable);
}

void PanelImpl::enableEnableButton(bool enable)
{
    getPanelQWidget()->enableEnableButton(enable);
}

void PanelImpl::enableMoving(bool enable)
{
    getPanelQWidget()->enableMoving(enable);
}

bool PanelImpl::isEnableButtonChecked() const
{
    return getPanelQWidget()->isEnableButtonChecked();
}

void PanelImpl::setEnableButtonChecked(bool checked)
{
    getPanelQWidget()->setEnableButtonChecked(checked);
}

bool PanelImpl::isMovingEnabled() const
{
    return getPanelQWidget()->isMovingEnabled();
}

bool PanelImpl::isBeingDragged() const
{
    return getPanelQWidget()->isBeingDragged();
}

Vec<2, int> PanelImpl::getOffset() const
{
    return panelImplVec(getPanelQWidget()->getOffset());
}

void PanelImpl::setTitle(const std::string& title)
{
    getPanelQWidget()->setTitle(title);
}

bool PanelImpl::getDockedPosition(Vec<2, int>& position) const
{
    return getPanelQWidget()->getDockedPosition(position);
}

BBox<2, int> PanelImpl::getParentBounds() const
{
    return getPanelQWidget()->getParentBounds();
}

void PanelImpl::setCollapsed(bool collapsedNow)
{
    // The widget changes first, because updateUI reads isCollapsed() from it to decide on the
    // bottom cap. In the opposite order, the cap would follow the old state.
    getPanelQWidget()->setCollapsed(collapsedNow);
    updateUI();
}

void PanelImpl::setShowWithoutActivating(bool withoutActivating)
{
    // Qt reads this attribute when the window is shown, so it has to be set before show to have an
    // effect.
    getPanelQWidget()->panelWindow()->setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
}

bool PanelImpl::showWithoutActivating() const
{
    return getPanelQWidget()->panelWindow()->testAttribute(Qt::WA_ShowWithoutActivating);
}

void PanelImpl::dockToCurrentView()
{
    // With no current view the panel's docking is left as it is.
    if (const auto view = uiplatform::PanelMonitor::Instance()->getCurrentView())
        getPanelQWidget()->setDockable(view);
}

void PanelImpl::reportDockedBounds(const BBox<2, int>& bounds)
{
    // Sent through the shared monitor, not a signal of this panel, so listeners need not know
    // which panel is docked.
    uiplatform::PanelMonitor::Instance()->dockedPanelBoundsChanged.emit(true, bounds);
}

} // namespace kvon
