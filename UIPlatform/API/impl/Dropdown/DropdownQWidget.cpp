/*
 * Builds and runs a popup whose parts are stacked in one vertical layout: anchor row, top cap,
 * scrolling list, bottom cap with grip. Showing it can lay an opaque overlay on the anchor
 * rectangle and installs an application-wide event filter; hiding takes both away. The filter
 * turns leave, deactivation and wheel events into closing, at once or through a fade that a timer
 * ends. Sizes come from the rows upward: the scroll area reports its content's height up to its
 * maximum, adjustToContents applies the hints, and resize, layout and style events lead to a new
 * window mask.
 */
#include <UIPlatform/API/impl/Dropdown/DropdownQWidget.h>

#include <UIPlatform/API/Qt/DragHandleQWidget.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>

#include <QVariant>
#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QRegion>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using kvon::uiplatform::dropdown::Dropdown;

void AnchorQLayout::setAnchor(AnchorPosition position, int offset)
{
    m_position = position;
    m_offset = offset;
    // Both values feed the size hints and the arrow's place, so the layout must drop what it has
    // cached.
    invalidate();
}

QSize AnchorQLayout::sizeHint() const
{
    // With no anchor the row asks for no space, so the cap or list next to it sits directly at the
    // popup's edge.
    return m_position == AnchorPosition::None ? QSize(0, 0) : QHBoxLayout::sizeHint();
}

QSize AnchorQLayout::minimumSize() const
{
    return m_position == AnchorPosition::None ? QSize(0, 0) : QHBoxLayout::minimumSize();
}

void AnchorQLayout::setGeometry(const QRect& rect)
{
    // Calls QLayout rather than QHBoxLayout on purpose: the box layout would place the arrow
    // itself, while here only the rectangle is to be recorded.
    QLayout::setGeometry(rect);
    QWidget* arrow = count() > 0 ? itemAt(0)->widget() : nullptr;
    if (!arrow)
        return;
    const QMargins margins = contentsMargins();
    const QSize size = arrow->sizeHint();
    // Space left over beside the arrow. In a row 200 wide without margins, an arrow 20 wide leaves
    // 180, which puts it at 45 for CenterLeft, 90 for Center, 135 for CenterRight and 180 for
    // Right.
    const int free = rect.width() - margins.left() - margins.right() - size.width();
    int x = 0;
    switch (m_position) {
    case AnchorPosition::None:
    case AnchorPosition::Left:
        x = 0;
        break;
    case AnchorPosition::CenterLeft:
        x = free / 4;
        break;
    case AnchorPosition::Center:
        x = free / 2;
        break;
    case AnchorPosition::CenterRight:
        x = free * 3 / 4;
        break;
    case AnchorPosition::Right:
        x = free;
        break;
    case AnchorPosition::Custom:
        // The custom offset marks the arrow's middle, not its left edge: offset 100 with an arrow
        // 20 wide gives 90.
        x = m_offset - size.width() / 2;
        break;
    }
    arrow->setGeometry(QRect(QPoint(rect.x() + x, rect.y()), size));
}

DropdownQScrollArea::DropdownQScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
}

QSize DropdownQScrollArea::sizeHint() const
{
    QSize hint = QScrollArea::sizeHint();
    // The content's height replaces the default hint, limited by the maximum that dragging the
    // grip sets. Content of 500 under a maximum of 300 gives 300; content of 120 gives 120, so a
    // short list leaves no empty space.
    if (QWidget* content = widget())
        hint.setHeight(std::min(content->sizeHint().height(), maximumHeight()));
    return hint;
}

QSize DropdownQScrollArea::minimumSizeHint() const
{
    // Lets the popup's layout squeeze the list as far as needed; what no longer fits is scrolled.
    return QSize(0, 0);
}

void DropdownQScrollArea::resizeEvent(QResizeEvent* event)
{
    // The event carries the viewport's size, which already leaves out a visible vertical scroll
    // bar. Fixing the content to that width makes long rows fit instead of running off to the
    // side, where no horizontal bar could reach them.
    if (QWidget* content = widget())
        content->setFixedWidth(event->size().width());
    QScrollArea::resizeEvent(event);
}

namespace kvon {

namespace {
QFrame* dropdownQWidgetCap(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QHBoxLayout* dropdownQWidgetHBox(QWidget* on, const char* name)
{
    auto* layout = new QHBoxLayout(on);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

// The popup window type matches the initial value of m_hideOnFocusLoss; setHideOnFocusLoss changes
// the two together.
DropdownQWidget::DropdownQWidget(QWidget* parent)
    : UIPlatformQWindow(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint, true, false,
                        false)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DropdownQWidget"));
    resize(400, 285);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("m_layout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_anchorLayout = new AnchorQLayout();
    m_anchorLayout->setObjectName(QStringLiteral("m_anchorLayout"));
    m_anchor = new QPushButton(this);
    m_anchor->setObjectName(QStringLiteral("m_anchor"));
    m_anchorLayout->addWidget(m_anchor);
    m_layout->insertLayout(0, m_anchorLayout);

    m_topCap = dropdownQWidgetCap(this, "m_topCap");
    m_topCapLayout = dropdownQWidgetHBox(m_topCap, "m_topCapChildrenHorizontalLayout");
    m_layout->addWidget(m_topCap);

    m_scrollArea = new DropdownQScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("m_scrollArea"));
    m_scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_contents = new QWidget();
    m_contents->setObjectName(QStringLiteral("m_scrollAreaWidgetContents"));
    m_contents->setGeometry(0, 0, 398, 69);
    m_contents->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_childrenLayout = new QVBoxLayout(m_contents);
    m_childrenLayout->setObjectName(QStringLiteral("m_childrenVerticalLayout"));
    m_childrenLayout->setSpacing(0);
    m_childrenLayout->setContentsMargins(0, 0, 0, 0);
    // The scroll area takes ownership of the contents widget here. Its layout is already in place,
    // as Qt requires for the contents to be sized properly.
    m_scrollArea->setWidget(m_contents);
    m_layout->addWidget(m_scrollArea);

    m_bottomCap = dropdownQWidgetCap(this, "m_bottomCap");
    auto* bottomLayout = new QVBoxLayout(m_bottomCap);
    bottomLayout->setObjectName(QStringLiteral("verticalLayout"));
    bottomLayout->setSpacing(0);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    auto* bottomChildren = new QWidget(m_bottomCap);
    bottomChildren->setObjectName(QStringLiteral("m_bottomCapChildren"));
    m_bottomCapLayout = dropdownQWidgetHBox(bottomChildren, "m_bottomCapChildrenHorizontalLayout");
    bottomLayout->addWidget(bottomChildren);
    m_resizeWidget = new QFrame(m_bottomCap);
    m_resizeWidget->setObjectName(QStringLiteral("m_verticalResizeWidget"));
    m_resizeWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* handleLayout = dropdownQWidgetHBox(m_resizeWidget, "horizontalLayout");
    m_resizeHandle = new uiplatform::qt::DragHandleQWidget(m_resizeWidget);
    m_resizeHandle->setObjectName(QStringLiteral("resizeHandle"));
    m_resizeHandle->setAlignment(Qt::AlignCenter);
    handleLayout->addWidget(m_resizeHandle);
    bottomLayout->addWidget(m_resizeWidget);
    m_layout->addWidget(m_bottomCap);

    // The hidden anchor and grip match the initial state, which is no anchor position and not
    // resizable.
    m_anchor->hide();
    m_resizeWidget->hide();
    m_topCap->hide();
    m_bottomCap->hide();
    m_resizeHandle->setHoveringBuddy(m_bottomCap);
    m_handleSubscriptions += m_resizeHandle->dragStarted.connect([this] { onDragStarted(m_resizeHandle->globalDragPos()); });
    m_handleSubscriptions += m_resizeHandle->dragMoved.connect([this](QPoint) { onDragMoved(m_resizeHandle->globalDragPos()); });

    m_animation = new QPropertyAnimation(this, "windowOpacity", this);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    // The timer, not the end of the animation, closes the window, so a fade-out can be called off
    // by stopping the timer along with the animation.
    connect(m_closeTimer, &QTimer::timeout, this, &QWidget::close);
    connect(m_anchor, &QPushButton::clicked, this, &QWidget::close);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int) { scrollRangeChanged.emit(true); });

    // Opaque, showing what was under it when the drop-down opened: a
    // translucent window is black where no compositing manager runs, and hid
    // the control that opened the drop-down.
    m_overlay = new UIPlatformQWindow(nullptr, Qt::Tool | Qt::FramelessWindowHint, false, true, false);
    m_overlay->setObjectName(QStringLiteral("DropdownOverlay"));
    m_overlayFrame = new QFrame(m_overlay);
    m_overlayFrame->setAutoFillBackground(true);

    // The popup's and the overlay's own events reach eventFilter through the
    // application-wide filter that showEvent installs; a filter on each of
    // them as well would report every event twice.
}

DropdownQWidget::~DropdownQWidget()
{
    signals::disconnect_all(m_handleSubscriptions, false);
    if (m_appFilterInstalled)
        qApp->removeEventFilter(this);
    // The overlay is created without a parent, so nothing else is sure to delete it. The guarded
    // pointer is null if it has gone already, and its frame is a child that goes with it.
    delete m_overlay.data();
}

QPushButton* DropdownQWidget::activeAnchorButton() const
{
    return anchorPosition() == AnchorPosition::None ? nullptr : m_anchor;
}

void DropdownQWidget::setAnchor(AnchorPosition position, int offset)
{
    m_anchor->setVisible(position != AnchorPosition::None);
    m_anchorLayout->setAnchor(position, offset);
    updateAnchorStyle();
}

void DropdownQWidget::setAnchorAtBottom(bool atBottom)
{
    m_anchorLayout->setAtBottom(atBottom);
    const int index = m_layout->indexOf(m_anchorLayout);
    // With the four entries of the constructor the last index is 3. Moving the row down removes it
    // first, which leaves three entries, and then inserts at 3, so the count has to be read again
    // after the removal.
    const int wanted = atBottom ? m_layout->count() - 1 : 0;
    if (index != wanted) {
        m_layout->removeItem(m_anchorLayout);
        m_layout->insertLayout(atBottom ? m_layout->count() : 0, m_anchorLayout);
    }
    updateAnchorStyle();
}

void DropdownQWidget::updateAnchorStyle()
{
    const AnchorPosition position = anchorPosition();
    const bool atBottom = isAnchorAtBottom();
    // Only the cap next to the anchor can have a sharp corner. For a Left anchor at the top, the
    // top cap gets a sharp left corner and the bottom cap has both flags cleared, which also
    // undoes an earlier placement.
    QFrame* near = atBottom ? m_bottomCap : m_topCap;
    QFrame* far = atBottom ? m_topCap : m_bottomCap;
    near->setProperty("sharpLeftCorner", position == AnchorPosition::Left);
    near->setProperty("sharpRightCorner", position == AnchorPosition::Right);
    far->setProperty("sharpLeftCorner", false);
    far->setProperty("sharpRightCorner", false);
    m_anchor->setProperty("isAnchorOnBottom", atBottom);
}

void DropdownQWidget::setAutoFade(bool autoFade)
{
    m_autoFade = autoFade;
    // A running fade-out is called off and the popup stays open at full opacity; otherwise the
    // timer would still close it after fading was turned off.
    if (!autoFade && m_closeTimer->isActive()) {
        m_animation->stop();
        m_closeTimer->stop();
        setWindowOpacity(m_targetOpacity);
    }
}

void DropdownQWidget::setHideOnFocusLoss(bool hide)
{
    m_hideOnFocusLoss = hide;
    const bool wasVisible = isVisible();
    // The old window type is cleared first because the types share bits: Tool contains the bits of
    // Popup, so adding Popup to Tool would leave it a Tool.
    Qt::WindowFlags flags = windowFlags() & ~Qt::WindowType_Mask;
    setWindowFlags(flags | (hide ? Qt::Popup : Qt::Tool));
    // Changing window flags hides a widget, so a popup that was open has to be shown again. This
    // runs hideEvent and showEvent, with their overlay and filter handling.
    if (wasVisible)
        show();
}

void DropdownQWidget::setResizable(bool resizable)
{
    m_resizable = resizable;
    m_resizeWidget->setVisible(resizable);
}

void DropdownQWidget::setAnchorRect(const BBox<2, int>& box)
{
    // The maximum corner is exclusive: (100, 50) to (300, 80) gives a rectangle of 200 by 30 in
    // screen coordinates. An empty or reversed box gives an invalid rectangle, for which showEvent
    // puts up no overlay. The value is read at the next show.
    m_anchorRect = QRect(box.min[0], box.min[1], box.max[0] - box.min[0], box.max[1] - box.min[1]);
}

void DropdownQWidget::adjustToContents()
{
    // A row just added or removed reaches the list's size hint only when the
    // posted layout requests run; the popup would keep its old size (and
    // shape) and clip what it holds. Take the new hints now.
    m_scrollArea->updateGeometry();
    m_layout->invalidate();
    m_layout->activate();
    // A resizable popup takes its own limited hint directly, since adjustSize would also cap a
    // top-level window at a fraction of the screen.
    if (m_resizable)
        resize(sizeHint());
    else
        adjustSize();
}

QSize DropdownQWidget::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (!m_resizable)
        return hint;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(top);
        if (!main)
            continue;
        const QPoint corner = m_anchor->mapTo(const_cast<DropdownQWidget*>(this), m_anchor->rect().topRight());
        // Room from the anchor's top edge down to the bottom of the first main window found. With
        // contents 800 high and the anchor at 500, the limit is 300, so a hint of 450 becomes 300.
        // An anchor below the window gives a negative limit, which is raised to 0.
        const int limit = main->contentsRect().height() - main->mapFromGlobal(mapToGlobal(corner)).y();
        hint.setHeight(std::min(hint.height(), std::max(0, limit)));
        break;
    }
    return hint;
}

bool DropdownQWidget::isCloseTimerActive() const
{
    return m_closeTimer->isActive();
}

void DropdownQWidget::onDragStarted(const QPoint& global)
{
    // Remembers how far below the list's bottom edge the grip was taken, so the list does not jump
    // on the first move. A press at 215 on a list 200 high gives 15.
    m_dragOffset = m_scrollArea->mapFromGlobal(global).y() - m_scrollArea->height();
}

void DropdownQWidget::onDragMoved(const QPoint& global)
{
    // The lower limit below is the first row's height, so an empty list cannot be dragged.
    if (m_childrenLayout->count() == 0)
        return;
    // Continuing with an offset of 15, a pointer at 265 asks for 250. The list never goes below
    // its first row nor above its content: with rows 230 high in total, 230 is reported.
    const int wanted = m_scrollArea->mapFromGlobal(global).y() - m_dragOffset;
    QLayoutItem* first = m_childrenLayout->itemAt(0);
    const int limit = std::max(wanted, first->sizeHint().height());
    // A smaller maximum shrinks the area at once: compare with the height
    // it had before.
    const int current = m_scrollArea->height();
    m_scrollArea->setMaximumHeight(limit);
    const int height = std::min(m_scrollArea->sizeHint().height(), limit);
    if (height != current)
        heightDragged.emit(true, height);
}

void DropdownQWidget::animatedClose()
{
    // A second leave must not restart a fade already under way, and without auto-fade this way of
    // closing does nothing.
    if (m_closeTimer->isActive() || !m_autoFade)
        return;
    m_animation->stop();
    m_animation->setDuration(m_fadeOutDuration);
    // Starts from the present opacity, so a popup still fading in does not flash to full before it
    // fades out. The close timer below gets the same duration as the fade.
    m_animation->setStartValue(windowOpacity());
    m_animation->setEndValue(0.0);
    m_animation->start();
    m_closeTimer->start(m_fadeOutDuration);
}

void DropdownQWidget::cancelClose()
{
    // Without a pending close nothing is touched, so a fade-in in progress runs on when the
    // pointer enters.
    if (!m_closeTimer->isActive())
        return;
    m_animation->stop();
    m_closeTimer->stop();
    setWindowOpacity(m_targetOpacity);
}

void DropdownQWidget::showEvent(QShowEvent* event)
{
    // A close still pending from an earlier fade would otherwise shut the popup just after it
    // opened.
    m_closeTimer->stop();
    if (m_autoFade) {
        // Made fully transparent first, so the popup is not seen at its old opacity before the
        // fade-in begins.
        setWindowOpacity(0.0);
        m_animation->stop();
        m_animation->setDuration(m_fadeInDuration);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(m_targetOpacity);
        m_animation->start();
    }
    if (m_anchorRect.isValid() && m_overlay) {
        QPalette palette = m_overlayFrame->palette();
        if (QScreen* screen = QGuiApplication::screenAt(m_anchorRect.center())) {
            // The grab takes coordinates relative to the screen: on a screen starting at x 1920, a
            // rectangle at 2000 is grabbed at 80. The picture is taken before the overlay is shown
            // below.
            const QRect local = m_anchorRect.translated(-screen->geometry().topLeft());
            const QPixmap under = screen->grabWindow(0, local.x(), local.y(), local.width(), local.height());
            if (!under.isNull())
                palette.setBrush(QPalette::Window, QBrush(under));
        }
        m_overlayFrame->setPalette(palette);
        m_overlay->setGeometry(m_anchorRect);
        m_overlayFrame->setGeometry(0, 0, m_anchorRect.width(), m_anchorRect.height());
        m_overlay->show();
    } else if (m_overlay) {
        m_overlay->close();
    }
    if (!m_appFilterInstalled) {
        // An application-wide filter sees the events of all widgets, so it is held only while the
        // popup is shown. The flag pairs each installation with one removal, in hideEvent or the
        // destructor.
        qApp->installEventFilter(this);
        m_appFilterInstalled = true;
    }
    UIPlatformQWindow::showEvent(event);
}

void DropdownQWidget::hideEvent(QHideEvent* event)
{
    m_closeTimer->stop();
    if (m_overlay) {
        m_overlay->close();
        // Detached so that the overlay does not die with a parent it was given. The flags are
        // passed along because the overload without them would drop the window type.
        if (m_overlay->parentWidget())
            m_overlay->setParent(nullptr, m_overlay->windowFlags());
    }
    UIPlatformQWindow::hideEvent(event);
    // A row may get no leave event when the window vanishes under the pointer, and would still
    // look hovered at the next opening.
    for (DropdownRowQWidget* row : findChildren<DropdownRowQWidget*>())
        row->setHovered(false);
    if (m_appFilterInstalled) {
        qApp->removeEventFilter(this);
        m_appFilterInstalled = false;
    }
}

bool DropdownQWidget::event(QEvent* event)
{
    // The base class goes first, so the shape is taken after the event has had its effect.
    const bool handled = UIPlatformQWindow::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
    case QEvent::StyleChange:
        if (isVisible())
            updateShape();
        break;
    default:
        break;
    }
    return handled;
}

void DropdownQWidget::updateShape()
{
    // Rendering can itself trigger layout and resize handling that leads back here, so the flag
    // stops the recursion. An opaque or empty window needs no shape.
    if (m_shaping || !testAttribute(Qt::WA_TranslucentBackground) || size().isEmpty())
        return;
    m_shaping = true;
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Past the current mask, or the shape could never grow.
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
    const QRegion shape(QBitmap::fromImage(image.createAlphaMask()));
    // Sets the mask only when it differs, which spares the window system needless changes.
    if (shape != mask())
        setMask(shape);
    m_shaping = false;
}

bool DropdownQWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The popup and the overlay's frame count as one area for the pointer.
    const bool own = watched == this || watched == m_overlayFrame;
    switch (event->type()) {
    case QEvent::Enter:
        m_pointerInside = true;
        if (own)
            cancelClose();
        break;
    case QEvent::Leave:
        m_pointerInside = false;
        if (m_autoFade && own) {
            // The two tests use different coordinates: the popup's rect is local, so the pointer
            // is mapped into it, while the overlay is a top-level window whose geometry is already
            // in screen coordinates.
            const QPoint pointer = QCursor::pos();
            // A leave with the pointer still on the opener (under the overlay)
            // is not the user moving away: a window manager can send one just
            // after the popup opened there.
            if ((watched == m_overlayFrame && rect().contains(mapFromGlobal(pointer)))
                || (watched == this && m_overlay && m_overlay->isVisible() && m_overlay->geometry().contains(pointer)))
                cancelClose();
            else
                animatedClose();
        }
        break;
    case QEvent::WindowDeactivate:
        if (watched == this) {
            // Listeners are told in both cases; when the popup does not hide by itself, the signal
            // is their cue to decide.
            if (m_hideOnFocusLoss)
                close();
            focusLost.emit(true);
        }
        break;
    case QEvent::Wheel:
        if (!m_pointerInside && m_closeOnOutsideWheel && isVisible()) {
            auto* target = qobject_cast<QWidget*>(watched);
            // A receiver that is not a widget, such as a native window object, counts as outside.
            // Wheel events inside the popup still scroll its list.
            if (!target || (target->window() != this)) {
                if (m_hideOnFocusLoss)
                    close();
                focusLost.emit(true);
            }
        }
        break;
    default:
        break;
    }
    // The cases above only observe; whether an event is consumed is left to the base class.
    return UIPlatformQWindow::eventFilter(watched, event);
}

} // namespace kvon
