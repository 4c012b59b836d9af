/*
 * Runs a panel widget that lives either in its own frameless window or inside a foreign parent;
 * isFloating() tells the two apart by the current parent, and most paths branch on it. While it
 * floats, window events pass through the subscriptions made in connectWindow() to UStaq and to the
 * panel's own signals; while it is hosted, its own events feed those signals. Mouse handlers and
 * the hold timer share one gesture state and the grab offset. Subscribers may reparent the panel
 * during a signal, so the code reads the parent and window again afterwards.
 */
#include <UIPlatform/API/Qt/PanelQWidget.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/SectionQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/Screen.h>
#include <UIPlatform/API/TooltipFilterImpl.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Stack/UStaq.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariant>

namespace kvon {

using uiplatform::qt::UIPlatformQWindow;
using uiplatform::stack::UStaq;

namespace {

// Makes the style sheets evaluate the widget's dynamic properties again.
void panelWidgetRepolish(QWidget* widget)
{
    widget->setStyle(widget->style());
}

} // namespace

PanelQWidget::PanelQWidget(bool translucentWindow)
    : QWidget(nullptr)
{
    m_window = new UIPlatformQWindow(nullptr, Qt::Tool | Qt::FramelessWindowHint, translucentWindow, false, false);
    // A panel left open must not keep the program running once the main
    // window has closed.
    m_window->setAttribute(Qt::WA_QuitOnClose, false);
    buildForm();

    m_topCap->setCursor(Qt::PointingHandCursor);
    // A child shows its parent's cursor unless it sets one, so without these calls the buttons
    // would show the title bar's hand.
    m_collapseButton->setCursor(Qt::ArrowCursor);
    m_closeButton->setCursor(Qt::ArrowCursor);

    // The widget starts floating in its window, which always takes its size.
    auto* windowLayout = new QVBoxLayout(m_window);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);
    windowLayout->setSizeConstraint(QLayout::SetFixedSize);
    // Adding the widget to the window's layout makes the window its parent, which is the state
    // isFloating() tests for.
    windowLayout->addWidget(this);

    connect(m_closeButton, &QAbstractButton::clicked, m_closeButton, [this] { onCloseButtonClicked(); },
            Qt::DirectConnection);
    connect(m_collapseButton, &QAbstractButton::clicked, m_collapseButton, [this] { onCollapseButtonClicked(); },
            Qt::DirectConnection);
    // Qt toggles a checkable button before it sends clicked, so isChecked() is already the new
    // state: a click on an unchecked button reports true.
    connect(m_enableButton, &QAbstractButton::clicked, m_enableButton,
            [this] { enableButtonClicked.emit(true, m_enableButton->isChecked()); }, Qt::DirectConnection);

    connectWindow();

    // One shot per press: the timer runs out only if the button is held for the drag time without
    // a mouse move or a release, both of which stop it.
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(QApplication::startDragTime());
    connect(&m_holdTimer, &QTimer::timeout, this, [this] { onHoldTimeout(); });

    m_closeButton->show();
    m_collapseButton->hide();
    m_enableButton->hide();
}

PanelQWidget::~PanelQWidget()
{
    // Set first, because the setParent() call below can hide the widget and so enter setVisible(),
    // which must then do nothing.
    m_destroying = true;
    // Nothing reaches the panel implementation while the widget dies.
    visibilityRequested.disconnect_all(false);
    stackStateChanged.disconnect_all(false);
    windowDeactivated.disconnect_all(false);
    closing.disconnect_all(false);
    dockTargetGeometryChanged.disconnect_all(false);
    signals::disconnect_all(m_windowSubscriptions, false);

    // The widget leaves its parent before the window is deleted; a floating panel is the window's
    // child, and the window would otherwise delete it a second time.
    setParent(nullptr);
    delete m_window.data();
    m_holdTimer.stop();
    if (m_dockWindow)
        m_dockWindow->removeEventFilter(this);
    m_dockWindow.clear();
    m_dockTarget.reset();
}

void PanelQWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PanelQWidget"));
    resize(400, 346);

    auto* verticalLayout2 = new QVBoxLayout(this);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(0);
    verticalLayout2->setContentsMargins(0, 0, 0, 0);

    m_topCap = new QFrame(this);
    m_topCap->setObjectName(QStringLiteral("m_topCap"));
    auto* verticalLayout = new QVBoxLayout(m_topCap);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);

    m_title = new uiplatform::qt::QElideLabel(m_topCap);
    m_title->setObjectName(QStringLiteral("m_PanelTitle"));
    m_title->setIndent(0);
    horizontalLayout->addWidget(m_title);
    // Takes the spare width between the title and the buttons, so the buttons stay at the right
    // edge.
    horizontalLayout->addItem(new QSpacerItem(37, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_collapseButton = new QPushButton(m_topCap);
    m_collapseButton->setObjectName(QStringLiteral("m_PanelCollapseButton"));
    horizontalLayout->addWidget(m_collapseButton);

    m_enableButton = new QPushButton(m_topCap);
    m_enableButton->setObjectName(QStringLiteral("m_PanelEnableButton"));
    m_enableButton->setCheckable(true);
    horizontalLayout->addWidget(m_enableButton);

    m_closeButton = new QPushButton(m_topCap);
    m_closeButton->setObjectName(QStringLiteral("m_PanelCloseButton"));
    horizontalLayout->addWidget(m_closeButton);
    verticalLayout->addLayout(horizontalLayout);

    m_topCapChildrenLayout = new QHBoxLayout();
    m_topCapChildrenLayout->setObjectName(QStringLiteral("m_topCapChildrenVerticalLayout"));
    m_topCapChildrenLayout->setSpacing(0);
    verticalLayout->addLayout(m_topCapChildrenLayout);
    verticalLayout2->addWidget(m_topCap);

    m_childrenLayout = new QVBoxLayout();
    m_childrenLayout->setObjectName(QStringLiteral("m_ChildrenVerticalLayout"));
    m_childrenLayout->setSpacing(0);
    verticalLayout2->addLayout(m_childrenLayout);

    m_bottomCap = new QFrame(this);
    m_bottomCap->setObjectName(QStringLiteral("m_bottomCap"));
    m_bottomCap->setFrameShape(QFrame::StyledPanel);
    m_bottomCap->setFrameShadow(QFrame::Raised);
    auto* horizontalLayout3 = new QHBoxLayout(m_bottomCap);
    horizontalLayout3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout3->setSpacing(0);
    horizontalLayout3->setContentsMargins(0, 0, 0, 0);
    m_bottomCapChildrenLayout = new QHBoxLayout();
    m_bottomCapChildrenLayout->setObjectName(QStringLiteral("m_bottomCapChildrenHorizontalLayout"));
    m_bottomCapChildrenLayout->setSpacing(0);
    // A margin of -1 is QLayout's unset value and leaves left and right to the default; only top
    // and bottom are forced to zero.
    m_bottomCapChildrenLayout->setContentsMargins(-1, 0, -1, 0);
    horizontalLayout3->addLayout(m_bottomCapChildrenLayout);
    verticalLayout2->addWidget(m_bottomCap);

    m_title->setText(QCoreApplication::translate("PanelQWidget", "m_PanelTitle"));
    m_collapseButton->setText(QString());
    m_enableButton->setText(QString());
    m_closeButton->setText(QString());
    QMetaObject::connectSlotsByName(this);
}

// Ties the window's signals to the panel and to UStaq. The lambdas keep the raw window pointer,
// which is valid whenever they run because the signals are members of that window; the destructor
// drops the subscriptions before it deletes the window.
void PanelQWidget::connectWindow()
{
    UIPlatformQWindow* window = m_window.data();
    m_windowSubscriptions += window->activated.connect([window] { UStaq::Instance()->raiseGroup(window); });
    m_windowSubscriptions += window->deactivated.connect([this] {
        if (isFloating())
            windowDeactivated.emit(true);
    });
    // Forwarded only while floating. A hosted panel reports closing from its own Close event
    // instead.
    m_windowSubscriptions += window->closed.connect([this] {
        if (isFloating())
            closing.emit(true);
    });
    m_windowSubscriptions += window->moved.connect([window](QPoint, QPoint) { UStaq::Instance()->panelMoved(window); });
    m_windowSubscriptions +=
        window->resized.connect([window](QSize, QSize) { UStaq::Instance()->panelMoved(window); });
    // Subscribers are asked first and may set the flag; a refused change must leave the tracking
    // as it was. The flag can be null, which means that the change cannot be refused. A hosted
    // panel's window is not tracked, whatever its visibility.
    m_windowSubscriptions += window->visibilityChanging.connect([this, window](bool visible, bool* cancel) {
        visibilityRequested.emit(true, visible, cancel);
        if ((cancel && *cancel) || !isFloating())
            return;
        if (visible)
            UStaq::Instance()->trackPanel(window);
        else
            UStaq::Instance()->untrackPanel(window);
    });
}

UIPlatformQWindow* PanelQWidget::panelWindow() const
{
    return m_window.data();
}

// The window is tested first so that a panel with neither window nor parent does not count as
// floating through two equal null pointers.
bool PanelQWidget::isFloating() const
{
    return m_window && parentWidget() == m_window.data();
}

void PanelQWidget::setTitle(const std::string& title)
{
    m_title->setText(QString::fromStdString(title));
}

std::string PanelQWidget::getTitle() const
{
    return m_title->text().toStdString();
}

void PanelQWidget::hideTitleRow()
{
    for (QWidget* widget : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_collapseButton),
                            static_cast<QWidget*>(m_enableButton), static_cast<QWidget*>(m_closeButton)})
        widget->hide();
    // The bar stays if its second row holds extra items; with none it would be an empty strip, so
    // it goes too.
    m_topCap->setVisible(m_topCapChildrenLayout->count() > 0);
}

// Enabling is exclusive, disabling is not: enableCollapseButton(true) hides the close button, and
// a following enableCollapseButton(false) leaves no button visible, since nothing brings the close
// button back.
void PanelQWidget::showOnlyTitleButton(QPushButton* shown, bool enable)
{
    if (!enable) {
        shown->hide();
        return;
    }
    for (QPushButton* button : {m_collapseButton, m_enableButton, m_closeButton})
        button->setVisible(button == shown);
}

void PanelQWidget::enableCloseButton(bool enable)
{
    showOnlyTitleButton(m_closeButton, enable);
}

void PanelQWidget::enableCollapseButton(bool enable)
{
    showOnlyTitleButton(m_collapseButton, enable);
}

void PanelQWidget::enableEnableButton(bool enable)
{
    showOnlyTitleButton(m_enableButton, enable);
}

bool PanelQWidget::isCloseButtonEnabled() const
{
    return m_closeButton->isVisible();
}

bool PanelQWidget::isCollapseButtonEnabled() const
{
    return m_collapseButton->isVisible();
}

bool PanelQWidget::isEnableButtonEnabled() const
{
    return m_enableButton->isVisible();
}

bool PanelQWidget::isEnableButtonChecked() const
{
    return m_enableButton->isChecked();
}

void PanelQWidget::setEnableButtonChecked(bool checked)
{
    m_enableButton->setChecked(checked);
}

// Also ends the closed-hand cursor that a press sets, which is why the release handler calls it.
void PanelQWidget::updateTitleBarCursor()
{
    m_topCap->setCursor(m_movingEnabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PanelQWidget::enableMoving(bool enable)
{
    m_movingEnabled = enable;
    updateTitleBarCursor();
}

bool PanelQWidget::isMovingEnabled() const
{
    return m_movingEnabled;
}

// Hides or shows everything in the outer layout except the title bar. The isCollapsed property
// goes to the button and the bar for the style sheets, which notice it only after the repolish.
void PanelQWidget::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    for (QWidget* widget : {static_cast<QWidget*>(m_collapseButton), static_cast<QWidget*>(m_topCap)}) {
        widget->setProperty("isCollapsed", collapsed);
        panelWidgetRepolish(widget);
    }
    setLayoutVisibility(layout(), !collapsed, m_topCap);
    if (!collapsed) {
        // The call above has just shown the bottom cap along with the rest, so its remembered
        // state is applied again.
        m_bottomCap->setVisible(m_bottomCapVisible);
        adjustSize();
    }
}

bool PanelQWidget::isCollapsed() const
{
    return m_collapsed;
}

// Walks the layout's items: widgets are switched directly, nested layouts recursively, and spacers
// are passed over. A widget's own inner layout needs no visit, since its children appear and
// vanish with it.
void PanelQWidget::setLayoutVisibility(QLayout* layout, bool visible, QWidget* leftOut)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            if (widget != leftOut)
                widget->setVisible(visible);
        } else if (QLayout* nested = item->layout()) {
            // The exception is not handed down: `leftOut` is honoured only among the direct items
            // of the layout first passed in.
            setLayoutVisibility(nested, visible, nullptr);
        }
    }
    adjustSize();
}

void PanelQWidget::setBottomCapVisible(bool visible)
{
    // Remembered apart from the widget, because collapsing hides the cap and expanding must know
    // what to restore.
    m_bottomCapVisible = visible;
    m_bottomCap->setVisible(visible);
}

bool PanelQWidget::getBottomCapVisible() const
{
    // isVisibleTo() answers whether the cap would show if the panel did, so the result also holds
    // while the panel is hidden.
    return m_bottomCap->isVisibleTo(this);
}

QVBoxLayout* PanelQWidget::getChildrenVerticalLayout() const
{
    return m_childrenLayout;
}

QHBoxLayout* PanelQWidget::getTopCapChildrenLayout() const
{
    return m_topCapChildrenLayout;
}

QHBoxLayout* PanelQWidget::getBottomCapChildrenLayout() const
{
    return m_bottomCapChildrenLayout;
}

bool PanelQWidget::isLastSection(const SectionQWidget* section) const
{
    const int count = m_childrenLayout->count();
    if (m_hideLastSection || count == 0)
        return false;
    // With three items this looks at index 2. If the last item is a spacer or a nested layout,
    // widget() is null and no section counts as last.
    const QWidget* last = m_childrenLayout->itemAt(count - 1)->widget();
    return last && last == section;
}

bool PanelQWidget::isBeingDragged() const
{
    return m_gesture == Gesture::Dragging;
}

QPoint PanelQWidget::getOffset() const
{
    return m_grabOffset;
}

// Updates the tracking, the corner styling and the last-section rule, then tells subscribers, who
// therefore see the finished state. The result depends on the parent at the time of the call,
// because isFloating() decides how `first` and `last` are read.
void PanelQWidget::notifyStackStateChanged(bool inStack, bool inMiniStack, bool first, bool last)
{
    // Only a move into or out of the full stack changes the tracking: a panel taken in is
    // forgotten, one given back is tracked again. For a mini stack the tracking is left alone.
    if (!inMiniStack && m_window) {
        if (inStack)
            UStaq::Instance()->forgetPanel(m_window.data());
        else
            UStaq::Instance()->trackPanel(m_window.data());
    }
    // A panel on its own is both first and last; a hosted one is neither, whatever was passed.
    // Only a floating panel in a group keeps the caller's values: (true, true, false, true) stays
    // not first but last, so isLastSection() can still return true there.
    if (!inStack) {
        first = true;
        last = true;
    } else if (!isFloating()) {
        first = false;
        last = false;
    }
    m_hideLastSection = !last;

    // An invalid QVariant removes the dynamic property altogether, while `true` sets it. The
    // repolish after each group of changes makes them take effect.
    m_topCap->setProperty("flatTop", first ? QVariant() : QVariant(true));
    m_topCap->setProperty("flatBottom", last);
    panelWidgetRepolish(m_topCap);
    m_bottomCap->setProperty("flatBottom", last ? QVariant() : QVariant(true));
    panelWidgetRepolish(m_bottomCap);

    stackStateChanged.emit(true, inStack, inMiniStack, first, last);

    // Inside a stack the panel takes its preferred size; outside, its present width is frozen, so
    // a panel 400 wide stays 400 when its content changes.
    if (inStack)
        adjustSize();
    else
        setFixedWidth(width());
}

QWidget* PanelQWidget::dockWindow() const
{
    return m_dockWindow.data();
}

void PanelQWidget::setDockable(std::shared_ptr<uiplatform::widget::Widget> target)
{
    if (!target)
        return;
    // The filter must come off the old window before the pointer is cleared; afterwards there
    // would be no way to reach it, and its events would keep arriving.
    if (m_dockWindow)
        m_dockWindow->removeEventFilter(this);
    m_dockWindow.clear();

    QWidget* window = UIPlatformQWindow::FindToplevelWidget(target->getQWidget());
    // A target without a top-level window ends any earlier docking, because the old window has
    // already been let go above.
    if (!window) {
        m_hasDockTarget = false;
        m_dockTarget.reset();
        return;
    }
    m_hasDockTarget = true;
    m_dockTarget = std::move(target);
    m_dockWindow = window;
    window->installEventFilter(this);
    for (QWidget* cap : {static_cast<QWidget*>(m_topCap), static_cast<QWidget*>(m_bottomCap)}) {
        cap->setProperty("flatTop", true);
        cap->setProperty("flatBottom", false);
        panelWidgetRepolish(cap);
    }
}

// Bounds (100, 50) to (1100, 850) with position (100, 50) and a widget 400 wide give x 1100 - 400
// = 700, y 50 and size 400x800. Without a target or widget the rectangle is null.
QRect PanelQWidget::dockGeometry(const QWidget* widget) const
{
    if (!m_dockTarget || !widget)
        return QRect();
    const BBox<2, int> bounds = m_dockTarget->getBounds();
    const Vec<2, int> position = m_dockTarget->getPosition();
    return QRect(bounds.max[0] - widget->width(), position[1], widget->width(), bounds.max[1] - bounds.min[1]);
}

// Leaves `position` untouched when it returns false, so callers must check the result.
bool PanelQWidget::getDockedPosition(Vec<2, int>& position) const
{
    if (!m_dockWindow || !m_dockTarget)
        return false;
    const QRect docked = dockGeometry(this);
    position = Vec<2, int>(docked.x(), docked.y());
    return true;
}

BBox<2, int> PanelQWidget::getParentBounds() const
{
    QWidget* top = UIPlatformQWindow::FindToplevelWidget(m_dockWindow.data());
    if (!top)
        return BBox<2, int>();
    return uiplatform::coordinates::CoordUtils::ToBBox2i32(top->geometry());
}

void PanelQWidget::setVisible(bool visible)
{
    if (m_destroying)
        return;
    // While floating, the widget itself is always marked as shown and only the window is switched;
    // a hidden child would leave an empty window when that one is shown again.
    if (isFloating()) {
        // The window decides; it asks through visibilityChanging first.
        QWidget::setVisible(true);
        m_window->setVisible(visible);
        return;
    }
    bool shown = visible;
    // Subscribers are asked only about a real change. If hiding a visible panel is refused,
    // `shown` goes back to true and the base call below changes nothing.
    if (shown != isVisible()) {
        bool refused = false;
        visibilityRequested.emit(true, shown, &refused);
        if (refused)
            shown = isVisible();
    }
    QWidget::setVisible(shown);
}

// Keys and Close are reported and then still handled by QWidget, so the signals do not consume
// them. A tooltip request ends here: it goes to the child under the cursor, which may be null over
// bare panel area.
bool PanelQWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Enter || key == Qt::Key_Return)
            enterPressed.emit(true);
        else if (key == Qt::Key_Escape)
            escapePressed.emit(true);
        break;
    }
    case QEvent::Close:
        closing.emit(true);
        break;
    case QEvent::ToolTip: {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        return raiseTooltipForChild(childAt(at), event);
    }
    default:
        break;
    }
    return QWidget::event(event);
}

bool PanelQWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_hasDockTarget && watched == m_dockWindow.data()) {
        const QEvent::Type type = event->type();
        // UpdateRequest also comes with ordinary repaints of the dock window, so the signal can
        // fire without any change of geometry and subscribers must cope with repeats.
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::UpdateRequest)
            dockTargetGeometryChanged.emit(true);
    }
    return QWidget::eventFilter(watched, event);
}

void PanelQWidget::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first because it marks the event as ignored; the accept() at the end
    // has to come after it.
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_topCap->geometry().contains(event->pos()))
        return;
    m_holdTimer.start();
    // Kept in widget coordinates. The widget fills its window without margins, so the same offset
    // also serves to place the window during a drag.
    m_grabOffset = event->pos();
    m_gesture = Gesture::Pressed;
    if (m_movingEnabled)
        m_topCap->setCursor(Qt::ClosedHandCursor);
    // Ours: the moves of this press come here.
    event->accept();
}

void PanelQWidget::beginDrag()
{
    // Set before the signal, so that isBeingDragged() is already true for subscribers of
    // dragStarted.
    m_gesture = Gesture::Dragging;
    if (isFloating())
        UStaq::Instance()->clearSnapTarget(m_window.data());
    dragStarted.emit(true);
}

void PanelQWidget::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // Any movement cancels the hold. With moving disabled, a press followed by a move therefore
    // starts nothing, while a completed hold leaves the gesture at Dragging and later moves do
    // drag the window.
    if (m_holdTimer.isActive())
        m_holdTimer.stop();
    if (m_movingEnabled && m_gesture == Gesture::Pressed && (event->buttons() & Qt::LeftButton))
        beginDrag();
    // The window is tested again because dragStarted has just run foreign code.
    if (m_gesture != Gesture::Dragging || !m_window)
        return;
    // Held at offset (10, 5) with the cursor at (560, 345), the window goes to (550, 340). UStaq
    // hears of the target position before the window moves there.
    const QPoint topLeft = event->globalPos() - m_grabOffset;
    UStaq::Instance()->panelDragMoved(m_window.data(), topLeft);
    m_window->move(topLeft);
    event->accept();
}

void PanelQWidget::onHoldTimeout()
{
    // A still hold tears the panel out whether or not moving is enabled:
    // only a drag begun by moving the mouse asks for it.
    if (!m_window)
        return;
    // Read before beginDrag(), because a subscriber of dragStarted may take the panel out of its
    // host and the answer would then be lost.
    const bool hosted = !isFloating();
    if (m_gesture != Gesture::Dragging)
        beginDrag();
    if (!m_window)
        return;
    // Not dragging while the window is moved below: that move is no drag move.
    m_gesture = Gesture::Idle;
    UIPlatformQWindow* window = m_window.data();
    const bool wasTracked = UStaq::Instance()->untrackPanel(window);
    UStaq::Instance()->ignoreNextMove(window);
    if (hosted || wasTracked) {
        // Torn out of the stack or a group: nudge the window so that it shows.
        const QPoint position = window->pos();
        const Vec<2, int> resolution =
            uiplatform::coordinates::VirtualDesktop::ScreenAt(Vec<2, int>(position.x(), position.y()), true)
                .resolution();
        // On a 1920x1080 screen the nudge is (-20, +11): one hundredth of the resolution in whole
        // pixels, plus one so that it is never zero.
        const QPoint nudged = position + QPoint(-(resolution[0] / 100) - 1, resolution[1] / 100 + 1);
        // Keeps the grabbed point under the cursor. From (500, 300) with offset (10, 5) the window
        // goes to (480, 311) and the offset becomes (30, -6), which still adds up to (510, 305);
        // without this the next mouse move would make the window jump.
        m_grabOffset = (position + m_grabOffset) - nudged;
        window->move(nudged);
    }
    m_gesture = Gesture::Dragging;
}

// Only the left button ends a gesture; releasing another one during a drag changes nothing.
// Stopping the timer keeps a short click from tearing the panel out later.
void PanelQWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_holdTimer.stop();
    if (m_gesture == Gesture::Dragging) {
        // Sent before the floating test, since a subscriber may host the panel at this point; then
        // it must not also be dropped as a floating one. The gesture is reset last, so
        // isBeingDragged() stays true for both calls.
        dragEnded.emit(true, event->globalPos());
        if (isFloating() && m_window)
            UStaq::Instance()->panelDropped(m_window.data());
    }
    m_gesture = Gesture::Idle;
    updateTitleBarCursor();
}

// Each branch leads to one `closing` signal: the window's through its closed subscription, the
// widget's through its Close event.
void PanelQWidget::onCloseButtonClicked()
{
    if (isFloating())
        m_window->close();
    else
        close();
}

void PanelQWidget::onCollapseButtonClicked()
{
    // Only a request: m_collapsed changes when someone answers with setCollapsed(). The parent is
    // read afterwards because the answer may move the panel.
    collapseRequested.emit(true, !m_collapsed);
    QWidget* parent = parentWidget();
    if (parent && parent != m_window.data()) {
        // In a foreign host the focus goes to the top-level window, so the clicked button does not
        // keep the keyboard.
        if (QWidget* top = parent->window())
            top->setFocus();
    }
}

} // namespace kvon
