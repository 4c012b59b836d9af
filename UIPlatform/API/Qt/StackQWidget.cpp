#include <UIPlatform/API/Qt/StackQWidget.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/Qt/EditableTextQWidget.h>
#include <UIPlatform/API/Qt/StackFormUtils.h>
#include <UIPlatform/API/Qt/StackHoverAreaQWidget.h>
#include <UIPlatform/API/Qt/StackQScrollArea.h>
#include <UIPlatform/API/Qt/StackQWidgetPrivate.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/Screen.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Widget/NavigateBarWidgetImp.h>

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace kvon {

using uiplatform::qt::UIPlatformQWindow;

StackQWidget::Private::Private(StackQWidget& owner, std::shared_ptr<uiplatform::widget::Widget> rootWidget)
    : column(owner)
    , root(std::move(rootWidget))
    , docking(*this)
    , moveResize(*this)
    , autoHide(*this)
{
}

bool StackQWidget::Private::focusInside() const
{
    return stackform::contains(&column, QApplication::focusWidget());
}

void StackQWidget::Private::dropFocusInside()
{
    if (focusInside())
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
}

StackQWidget::StackQWidget(std::shared_ptr<uiplatform::widget::Widget> root)
    : QWidget(root ? root->getQWidget() : nullptr)
    , d(std::make_unique<Private>(*this, std::move(root)))
{
    d->docking.createWindow(d->root ? d->root->getQWidget() : nullptr);

    // The form.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("StackQWidget"));
    resize(466, 634);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setAttribute(Qt::WA_NoMousePropagation);
    d->background = new QFrame(this);
    d->background->setObjectName(QStringLiteral("m_background"));
    d->background->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    stackform::tightLayout<QVBoxLayout>(d->background, "verticalLayout_2");
    d->header.build(d->background);
    d->panels.build(d->background);
    d->manage.build(d->background);
    d->hub.build(d->background);
    setTabOrder(d->panels.scrollArea(), d->header.assetNameEdit());

    d->manage.applyTexts();
    d->header.applyTexts();
    d->manage.widget()->hide();

    // Starts floating and hidden: inside its window, which is not shown.
    d->docking.placeColumnInWindow();

    uiplatform::qt::EditableTextQWidget* assetName = d->header.assetNameEdit();
    connect(assetName, &QLineEdit::editingFinished, this, [this, assetName] {
        if (!assetName->isModified())
            return;
        assetName->setModified(false);
        d->header.refreshAssetNameToolTip();
        Q_EMIT assetNameEdited(assetName->text().toStdString());
    });
    d->header.breadCrumbs()->navigationItemSelected.connect(
        [this](const std::string& key) { navigationItemSelected.emit(true, key); });
    connect(d->header.manageButton(), &QAbstractButton::toggled, this,
            [this](bool checked) { manageButtonToggled.emit(true, checked); });
    connect(d->manage.cancelButton(), &QAbstractButton::clicked, this, [this] { manageModeCancelClicked.emit(true); });
    connect(d->manage.saveButton(), &QAbstractButton::clicked, this, [this] { manageModeSaveClicked.emit(true); });
    connect(d->manage.resetButton(), &QAbstractButton::clicked, this, [this] { manageModeResetClicked.emit(true); });
    connect(d->header.autoHideButton(), &QAbstractButton::toggled, this, [this](bool checked) {
        d->autoHide.setAutohide(checked);
        d->header.refreshAutohideToolTip();
        autoHideButtonToggled.emit(true, checked);
        d->dropFocusInside();
    });

    d->panels.contents()->installEventFilter(this);

    d->autoHide.createStrip(d->root);
    d->docking.watchWindow();
    d->autoHide.createAnimation();
    connect(qApp, &QApplication::applicationStateChanged, this, &StackQWidget::onApplicationStateChanged);
    connect(qApp, &QApplication::focusChanged, this, &StackQWidget::onFocusChanged);
}

StackQWidget::~StackQWidget()
{
    d->moveResize.stopWatchingApplication();
    d->autoHide.shutDown();
    d->moveResize.dropOverrideCursor();
    visibilityChanging.disconnect_all(false);
    activeChanged.disconnect_all(false);
    geometryChanged.disconnect_all(false);

    // Docked panels belong to their panels, not to the column.
    d->panels.releaseAll();
    setParent(nullptr);
    d->docking.destroyWindow();
    d->autoHide.destroyStrip();
    // Children going with the QWidget find no parts to call into.
    d.reset();
}

// Panel layout.

void StackQWidget::insertPanelWidget(int index, QWidget* widget)
{
    d->panels.insert(index, widget);
}

bool StackQWidget::removePanelWidget(QWidget* widget)
{
    return d->panels.remove(widget);
}

void StackQWidget::swapPanelWidgets(int i, int j)
{
    d->panels.swap(i, j);
}

int StackQWidget::panelWidgetCount() const
{
    return d->panels.count();
}

QWidget* StackQWidget::panelWidgetAt(int index) const
{
    return d->panels.at(index);
}

// Header.

void StackQWidget::setAssetType(const std::string& text)
{
    d->header.setAssetType(text);
}

std::string StackQWidget::getAssetType() const
{
    return d->header.assetType();
}

void StackQWidget::setAssetName(const kvon::Dom& value)
{
    d->header.setAssetName(value);
}

std::string StackQWidget::getAssetNameText() const
{
    return d->header.assetNameText();
}

void StackQWidget::setAssetNameEditable(bool editable)
{
    d->header.setAssetNameEditable(editable);
}

bool StackQWidget::isAssetNameEditable() const
{
    return d->header.isAssetNameEditable();
}

void StackQWidget::setNavigationItems(const kvon::Dom& items)
{
    d->header.setNavigationItems(items);
}

void StackQWidget::setNavigationSelection(const kvon::Dom& selection)
{
    d->header.setNavigationSelection(selection);
}

void StackQWidget::setManageButtonChecked(bool checked)
{
    d->header.setManageButtonChecked(checked);
}

bool StackQWidget::isManageButtonChecked() const
{
    return d->header.isManageButtonChecked();
}

void StackQWidget::setManageButtonEnabled(bool enabled)
{
    d->header.setManageButtonEnabled(enabled);
}

bool StackQWidget::isManageButtonEnabled() const
{
    return d->header.isManageButtonEnabled();
}

void StackQWidget::setManageButtonToolTip(const std::string& text)
{
    d->header.setManageButtonToolTip(text);
}

BBox<2, int> StackQWidget::getManageButtonBounds() const
{
    return d->header.manageButtonBounds();
}

void StackQWidget::setAutohide(bool autohide)
{
    d->autoHide.setAutohide(autohide);
    d->header.setAutohideChecked(autohide);
}

bool StackQWidget::isAutohide() const
{
    return d->autoHide.isAutohide();
}

void StackQWidget::setAutohideButtonEnabled(bool enabled)
{
    d->header.setAutohideButtonEnabled(enabled);
}

bool StackQWidget::isAutohideButtonEnabled() const
{
    return d->header.isAutohideButtonEnabled();
}

// Manage area.

void StackQWidget::setBottomManageAreaVisible(bool visible)
{
    d->manage.widget()->setVisible(visible);
    updateGeometry();
}

bool StackQWidget::isBottomManageAreaVisible() const
{
    return !d->manage.widget()->isHidden();
}

void StackQWidget::setManageModeSaveButtonEnabled(bool enabled)
{
    d->manage.saveButton()->setEnabled(enabled);
}

void StackQWidget::setManageModeResetButtonEnabled(bool enabled)
{
    d->manage.resetButton()->setEnabled(enabled);
}

// Placement.

void StackQWidget::setDocked(bool docked)
{
    d->docking.setDocked(docked);
}

bool StackQWidget::isDocked() const
{
    return d->docking.isDocked();
}

void StackQWidget::setColumnEnabled(bool enabled)
{
    d->docking.setHeightUserResized(false);
    setEnabled(enabled);
}

void StackQWidget::setColumnGeometry(const QPoint& position, const QSize& size)
{
    d->docking.setColumnGeometry(position, size);
}

BBox<2, int> StackQWidget::getMainWindowBounds() const
{
    return d->docking.mainWindowBounds();
}

int StackQWidget::getResizedWidth() const
{
    return d->docking.resizedWidth();
}

int StackQWidget::getResizedHeight() const
{
    return d->docking.resizedHeight();
}

UIPlatformQWindow* StackQWidget::floatingWindow() const
{
    return d->docking.window();
}

QWidget* StackQWidget::hubArea() const
{
    return d->hub.hub();
}

// Visibility, auto-hide and the active state.

void StackQWidget::setVisible(bool visible)
{
    d->autoHide.setVisible(visible);
}

StackHoverAreaQWidget* StackQWidget::hoverStrip() const
{
    return d->autoHide.strip();
}

bool StackQWidget::isHoverAreaVisible() const
{
    StackHoverAreaQWidget* strip = d->autoHide.strip();
    return strip && strip->isVisible();
}

BBox<2, int> StackQWidget::getHoverAreaBounds() const
{
    StackHoverAreaQWidget* strip = d->autoHide.strip();
    if (!strip)
        return BBox<2, int>();
    QRect frame = strip->frameGeometry();
    if (QWidget* parent = strip->parentWidget(); parent && !strip->isWindow())
        frame.moveTopLeft(parent->mapToGlobal(frame.topLeft()));
    return uiplatform::coordinates::CoordUtils::ToBBox2i32(frame);
}

int StackQWidget::animationDuration() const
{
    return d->autoHide.animationDuration();
}

void StackQWidget::setAnimationDuration(int duration)
{
    d->autoHide.setAnimationDuration(duration);
}

bool StackQWidget::isAnimationEnabled() const
{
    return d->autoHide.isAnimationEnabled();
}

void StackQWidget::setAnimationEnabled(bool enabled)
{
    d->autoHide.setAnimationEnabled(enabled);
}

bool StackQWidget::isAnimating() const
{
    return d->autoHide.isAnimating();
}

uint StackQWidget::slideInDelay() const
{
    return static_cast<uint>(d->autoHide.slideInDelay());
}

void StackQWidget::setSlideInDelay(uint delay)
{
    d->autoHide.setSlideInDelay(static_cast<int>(delay));
}

uint StackQWidget::slideOutDelay() const
{
    return static_cast<uint>(d->autoHide.slideOutDelay());
}

void StackQWidget::setSlideOutDelay(uint delay)
{
    d->autoHide.setSlideOutDelay(static_cast<int>(delay));
}

uint StackQWidget::slidePos() const
{
    return static_cast<uint>(d->autoHide.slidePos());
}

void StackQWidget::setSlidePos(uint position)
{
    d->autoHide.setSlidePos(static_cast<int>(position));
    updateGeometry();
}

void StackQWidget::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    if (d->autoHide.isRevealed() && !d->panelDragging && !d->mouseInside && !d->autoHide.pointerOnStrip() &&
        d->moveResize.isIdle() && !d->focusInside())
        d->autoHide.conceal();
}

void StackQWidget::onFocusChanged(QWidget* oldWidget, QWidget* newWidget)
{
    const bool wasInside = stackform::contains(this, oldWidget);
    const bool isInside = stackform::contains(this, newWidget);
    if (!wasInside && isInside) {
        if (!d->autoHide.isRevealed())
            d->autoHide.reveal();
    } else if (wasInside && !isInside) {
        if (d->autoHide.isRevealed() && !d->panelDragging && !d->mouseInside && !d->autoHide.pointerOnStrip() &&
            d->moveResize.isIdle() && QGuiApplication::applicationState() == Qt::ApplicationActive)
            d->autoHide.conceal();
    }
}

void StackQWidget::panelDraggingStarted()
{
    if (d->panelDragging)
        return;
    d->mouseInside = false;
    d->panelDragging = true;
    if (!d->autoHide.isRevealed())
        d->autoHide.reveal();
}

void StackQWidget::panelDraggingEnded()
{
    if (!d->panelDragging)
        return;
    d->panelDragging = false;
    if (d->autoHide.isRevealed() && !d->mouseInside && !d->autoHide.pointerOnStrip() && d->moveResize.isIdle() &&
        !d->focusInside())
        d->autoHide.conceal();
}

bool StackQWidget::isPanelDragging() const
{
    return d->panelDragging;
}

// Size.

QSize StackQWidget::sizeHint() const
{
    if (!d)
        return QWidget::sizeHint();
    const bool docked = d->docking.isDocked();
    QSize hint = d->background->sizeHint();
    if (docked || !d->docking.isHeightUserResized()) {
        int height = d->panels.contents()->sizeHint().height() + d->header.widget()->sizeHint().height();
        if (!d->manage.widget()->isHidden())
            height += d->manage.widget()->sizeHint().height();
        if (!docked) {
            const int top = mapToGlobal(QPoint(0, 0)).y();
            const BBox<2, int> area =
                uiplatform::coordinates::VirtualDesktop::ScreenAt(Vec<2, int>(mapToGlobal(QPoint(0, 0)).x(), top), true)
                    .desktopAvailableBounds();
            const int areaHeight = area.max[1] - area.min[1];
            if (areaHeight < height + top)
                height = areaHeight - top;
        }
        hint.setHeight(height);
    } else {
        hint.setHeight(d->docking.resizedHeight());
    }
    if (d->autoHide.isAnimating())
        hint.setWidth(d->autoHide.slidePos());
    else
        hint.setWidth(std::max({hint.width(), d->background->minimumWidth(), d->docking.resizedWidth()}));
    return hint;
}

void StackQWidget::resizeEvent(QResizeEvent* event)
{
    // While sliding the background keeps its size and the column clips it.
    if (d && !d->autoHide.isAnimating())
        d->background->setGeometry(0, 0, event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

// The pointer over the column, and what the column's event filter sees.

bool StackQWidget::event(QEvent* event)
{
    if (!d)
        return QWidget::event(event);
    switch (event->type()) {
    case QEvent::Enter:
        d->mouseInside = true;
        d->moveResize.watchApplication(true);
        if (!d->autoHide.isRevealed())
            d->autoHide.reveal();
        break;
    case QEvent::Leave:
        d->mouseInside = false;
        if (d->moveResize.isIdle()) {
            d->moveResize.dropOverrideCursor();
            d->moveResize.watchApplication(false);
            if (d->autoHide.isRevealed() && !d->panelDragging && !d->autoHide.pointerOnStrip() && !d->focusInside() &&
                !isManageButtonChecked())
                d->autoHide.conceal();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool StackQWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (!d)
        return QWidget::eventFilter(watched, event);
    if (d->docking.isWindowObject(watched)) {
        // A floating, revealed column is active while its window is.
        const QEvent::Type type = event->type();
        if (!d->docking.isDocked() && d->autoHide.isRevealed() &&
            (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate))
            activeChanged.emit(true, type == QEvent::WindowActivate);
        return QWidget::eventFilter(watched, event);
    }
    if (watched == d->panels.contents()) {
        // A slide sets the column's width itself, frame by frame.
        if (event->type() == QEvent::LayoutRequest && !d->autoHide.isAnimating()) {
            d->panels.scrollArea()->updateGeometry();
            d->docking.fitWindowToColumn();
        }
        return QWidget::eventFilter(watched, event);
    }
    return d->moveResize.filterMouse(watched, event) || QWidget::eventFilter(watched, event);
}

} // namespace kvon
