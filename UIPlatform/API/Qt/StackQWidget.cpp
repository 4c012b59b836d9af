#include <UIPlatform/API/Qt/StackQWidget.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/Qt/AnalysisHubQWidget.h>
#include <UIPlatform/API/Qt/EditableTextQWidget.h>
#include <UIPlatform/API/Qt/StackHoverAreaQWidget.h>
#include <UIPlatform/API/Qt/StackQScrollArea.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/Screen.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Widget/NavigateBarWidgetImp.h>

#include <QApplication>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace kvon {

using uiplatform::coordinates::CoordUtils;
using uiplatform::qt::UIPlatformQWindow;

namespace {

// Width of the band along each edge that resizes the column.
constexpr int kStackResizeBand = 8;

QString stackTr(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

QVBoxLayout* stackVerticalLayout(QWidget* owner, const char* name)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QHBoxLayout* stackHorizontalLayout(QWidget* owner, const char* name)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

bool stackWidgetContains(const QWidget* outer, const QObject* object)
{
    for (; object; object = object->parent())
        if (object == outer)
            return true;
    return false;
}

} // namespace

StackQWidget::StackQWidget(std::shared_ptr<uiplatform::widget::Widget> root)
    : QWidget(root ? root->getQWidget() : nullptr)
    , m_root(std::move(root))
{
    m_rootWidget = m_root ? m_root->getQWidget() : nullptr;

    m_window = new UIPlatformQWindow(m_rootWidget.data(), Qt::Tool | Qt::FramelessWindowHint, true, false, false);
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    QVBoxLayout* windowLayout = stackVerticalLayout(m_window.data(), "m_floatingLayout");

    buildForm();
    applyTexts();
    m_bottomManageArea->hide();

    // Starts floating and hidden: inside its window, which is not shown.
    windowLayout->addWidget(this);

    connect(m_lineEditAssetName, &QLineEdit::editingFinished, this, [this] {
        if (!m_lineEditAssetName->isModified())
            return;
        m_lineEditAssetName->setModified(false);
        refreshAssetNameToolTip();
        Q_EMIT assetNameEdited(m_lineEditAssetName->text().toStdString());
    });
    m_breadCrumbs->navigationItemSelected.connect(
        [this](const std::string& key) { navigationItemSelected.emit(true, key); });
    connect(m_stackManageButton, &QAbstractButton::toggled, this,
            [this](bool checked) { manageButtonToggled.emit(true, checked); });
    connect(m_manageModeCancelButton, &QAbstractButton::clicked, this, [this] { manageModeCancelClicked.emit(true); });
    connect(m_manageModeSaveButton, &QAbstractButton::clicked, this, [this] { manageModeSaveClicked.emit(true); });
    connect(m_manageModeResetButton, &QAbstractButton::clicked, this, [this] { manageModeResetClicked.emit(true); });
    connect(m_stackAutoHideButton, &QAbstractButton::toggled, this,
            [this](bool checked) { onAutohideButtonToggled(checked); });

    m_contents->installEventFilter(this);

    m_hoverStrip = new StackHoverAreaQWidget(m_root);
    StackHoverAreaQWidget* strip = m_hoverStrip.data();
    strip->hoverStripChanged.connect([this] {
        if (m_docked)
            geometryChanged.emit(true);
    });
    strip->hoverEntered.connect([this] {
        if (!m_revealed)
            reveal();
    });
    strip->hoverLeft.connect([this] {
        if (m_revealed && !m_panelDragging && !m_mouseInside && m_resizeMode == None && !focusInside())
            conceal();
    });
    m_windowObject = m_window.data();
    m_window->installEventFilter(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { onTimeout(); });
    m_animation = new QPropertyAnimation(this, QByteArrayLiteral("slidePos"), this);
    m_animation->setDuration(m_animationDuration);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QAbstractAnimation::finished, this, [this] { onAnimationFinished(); });
    connect(qApp, &QApplication::applicationStateChanged, this, &StackQWidget::onApplicationStateChanged);
    connect(qApp, &QApplication::focusChanged, this, &StackQWidget::onFocusChanged);
}

StackQWidget::~StackQWidget()
{
    if (m_appFilterInstalled)
        qApp->removeEventFilter(this);
    m_appFilterInstalled = false;
    m_timer.stop();
    // Its finish handling would show or hide parts of a column going away.
    m_animation->disconnect(this);
    m_animation->stop();
    dropOverrideCursor();
    visibilityChanging.disconnect_all(false);
    activeChanged.disconnect_all(false);
    geometryChanged.disconnect_all(false);

    // Docked panels belong to their panels, not to the column.
    while (m_panelLayout->count() > 0) {
        QLayoutItem* item = m_panelLayout->takeAt(m_panelLayout->count() - 1);
        if (QWidget* widget = item->widget())
            widget->setParent(nullptr);
        delete item;
    }
    setParent(nullptr);
    if (m_window)
        m_window->removeEventFilter(this);
    m_windowObject = nullptr;
    delete m_window.data();
    delete m_hoverStrip.data();
}

void StackQWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("StackQWidget"));
    resize(466, 634);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setAttribute(Qt::WA_NoMousePropagation);

    m_background = new QFrame(this);
    m_background->setObjectName(QStringLiteral("m_background"));
    m_background->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    QVBoxLayout* backgroundLayout = stackVerticalLayout(m_background, "verticalLayout_2");

    m_header = new QWidget(m_background);
    m_header->setObjectName(QStringLiteral("m_header"));
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QVBoxLayout* headerLayout = stackVerticalLayout(m_header, "verticalLayout");

    auto* firstRow = new QWidget(m_header);
    firstRow->setObjectName(QStringLiteral("m_firstRow"));
    QHBoxLayout* firstRowLayout = stackHorizontalLayout(firstRow, "m_horizontalLayoutFirstRow");
    m_lineEditAssetType = new QLineEdit(firstRow);
    m_lineEditAssetType->setObjectName(QStringLiteral("m_lineEditAssetType"));
    m_lineEditAssetType->setFrame(false);
    m_lineEditAssetType->setReadOnly(true);
    m_lineEditAssetType->setAttribute(Qt::WA_TransparentForMouseEvents);
    firstRowLayout->addWidget(m_lineEditAssetType);
    m_stackManageButton = new QPushButton(firstRow);
    m_stackManageButton->setObjectName(QStringLiteral("m_stackManageButton"));
    m_stackManageButton->setCheckable(true);
    firstRowLayout->addWidget(m_stackManageButton);
    m_stackAutoHideButton = new QPushButton(firstRow);
    m_stackAutoHideButton->setObjectName(QStringLiteral("m_stackAutoHideButton"));
    m_stackAutoHideButton->setCheckable(true);
    firstRowLayout->addWidget(m_stackAutoHideButton);
    headerLayout->addWidget(firstRow);

    auto* secondRow = new QWidget(m_header);
    secondRow->setObjectName(QStringLiteral("m_secondRow"));
    secondRow->setMinimumSize(0, 10);
    QHBoxLayout* secondRowLayout = stackHorizontalLayout(secondRow, "m_horizontalLayoutSecondRow");
    m_lineEditAssetName = new uiplatform::qt::EditableTextQWidget(secondRow);
    m_lineEditAssetName->setObjectName(QStringLiteral("m_lineEditAssetName"));
    m_lineEditAssetName->setMinimumSize(0, 0);
    m_lineEditAssetName->setFrame(false);
    m_lineEditAssetName->setReadOnly(true);
    m_lineEditAssetName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    secondRowLayout->addWidget(m_lineEditAssetName);
    headerLayout->addWidget(secondRow);

    auto* thirdRow = new QWidget(m_header);
    thirdRow->setObjectName(QStringLiteral("m_thirdRow"));
    thirdRow->setMinimumSize(0, 10);
    QHBoxLayout* thirdRowLayout = stackHorizontalLayout(thirdRow, "m_horizontalLayoutThirdRow");
    m_breadCrumbs = new NavigateBarWidgetImp(thirdRow, std::wstring());
    m_breadCrumbs->setObjectName(QStringLiteral("m_breadCrumbs"));
    m_breadCrumbs->setMinimumSize(0, 0);
    thirdRowLayout->addWidget(m_breadCrumbs);
    headerLayout->addWidget(thirdRow);
    backgroundLayout->addWidget(m_header);

    m_scrollArea = new StackQScrollArea(m_background);
    m_scrollArea->setObjectName(QStringLiteral("m_scrollArea"));
    m_scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_contents = new QWidget();
    m_contents->setObjectName(QStringLiteral("m_Contents"));
    m_contents->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_panelLayout = stackVerticalLayout(m_contents, "m_verticalLayoutContents");
    m_scrollArea->setWidget(m_contents);
    backgroundLayout->addWidget(m_scrollArea);

    m_bottomManageArea = new QFrame(m_background);
    m_bottomManageArea->setObjectName(QStringLiteral("m_bottomManageArea"));
    QVBoxLayout* manageLayout = stackVerticalLayout(m_bottomManageArea, "verticalLayout_3");
    auto* buttonRow = new QFrame(m_bottomManageArea);
    buttonRow->setObjectName(QStringLiteral("m_btnRow1"));
    buttonRow->setFrameShape(QFrame::NoFrame);
    buttonRow->setFrameShadow(QFrame::Plain);
    buttonRow->setLineWidth(0);
    QHBoxLayout* buttonLayout = stackHorizontalLayout(buttonRow, "horizontalLayout");
    m_manageModeResetButton = new QPushButton(buttonRow);
    m_manageModeResetButton->setObjectName(QStringLiteral("m_manageModeResetButton"));
    m_manageModeResetButton->setFlat(true);
    buttonLayout->addWidget(m_manageModeResetButton);
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_manageModeSaveButton = new QPushButton(buttonRow);
    m_manageModeSaveButton->setObjectName(QStringLiteral("m_manageModeSaveButton"));
    m_manageModeSaveButton->setFlat(true);
    buttonLayout->addWidget(m_manageModeSaveButton);
    m_manageModeCancelButton = new QPushButton(buttonRow);
    m_manageModeCancelButton->setObjectName(QStringLiteral("m_manageModeCancelButton"));
    m_manageModeCancelButton->setFlat(true);
    buttonLayout->addWidget(m_manageModeCancelButton);
    manageLayout->addWidget(buttonRow);
    backgroundLayout->addWidget(m_bottomManageArea);

    auto* filler = new QWidget(m_background);
    filler->setObjectName(QStringLiteral("m_bottomFiller"));
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    stackHorizontalLayout(filler, "horizontalLayout_2");
    backgroundLayout->addWidget(filler);

    // The hub bar; StackImpl builds the hub's container over it.
    m_analysisHub = new AnalysisHubQWidget(m_background);
    m_analysisHub->setObjectName(QStringLiteral("m_analysisHub"));
    m_analysisHub->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_analysisHub->setMinimumSize(0, 96);
    backgroundLayout->addWidget(m_analysisHub);

    setTabOrder(m_scrollArea, m_lineEditAssetName);
}

void StackQWidget::applyTexts()
{
    m_manageModeCancelButton->setText(stackTr("Stack", "Cancel"));
    m_manageModeCancelButton->setToolTip(stackTr("Stack", "Cancel changes made in customize attributes mode"));
    m_manageModeSaveButton->setText(stackTr("Stack", "Save"));
    m_manageModeSaveButton->setToolTip(stackTr("Stack", "Save changes made in customize attributes mode"));
    m_manageModeResetButton->setText(QString());
    m_manageModeResetButton->setToolTip(
        stackTr("Stack", "Reset the stack panel for the selected asset type to the Corvane default"));

    m_header->setCursor(Qt::PointingHandCursor);
    m_stackManageButton->setCursor(Qt::ArrowCursor);
    m_stackAutoHideButton->setCursor(Qt::ArrowCursor);
    refreshAutohideToolTip();
    refreshManageButtonToolTip();
    refreshAssetNameToolTip();
}

// Panel layout.

void StackQWidget::insertPanelWidget(int index, QWidget* widget)
{
    if (!widget)
        return;
    // Explicitly hidden first, so the layout does not show it on its own.
    widget->setVisible(false);
    m_panelLayout->insertWidget(std::clamp(index, 0, m_panelLayout->count()), widget);
    widget->setVisible(false);
}

bool StackQWidget::removePanelWidget(QWidget* widget)
{
    const int index = widget ? m_panelLayout->indexOf(widget) : -1;
    if (index < 0)
        return false;
    delete m_panelLayout->takeAt(index);
    widget->setParent(nullptr);
    return true;
}

void StackQWidget::swapPanelWidgets(int i, int j)
{
    if (i == j)
        return;
    const int low = std::min(i, j);
    const int high = std::max(i, j);
    QLayoutItem* highItem = m_panelLayout->takeAt(high);
    QLayoutItem* lowItem = m_panelLayout->takeAt(low);
    QWidget* highWidget = highItem ? highItem->widget() : nullptr;
    QWidget* lowWidget = lowItem ? lowItem->widget() : nullptr;
    delete highItem;
    delete lowItem;
    // Both stay children of the contents, so their visibility is kept.
    if (highWidget)
        m_panelLayout->insertWidget(low, highWidget);
    if (lowWidget)
        m_panelLayout->insertWidget(high, lowWidget);
}

int StackQWidget::panelWidgetCount() const
{
    return m_panelLayout->count();
}

QWidget* StackQWidget::panelWidgetAt(int index) const
{
    QLayoutItem* item = m_panelLayout->itemAt(index);
    return item ? item->widget() : nullptr;
}

// Header.

void StackQWidget::setAssetType(const std::string& text)
{
    m_lineEditAssetType->setText(QString::fromStdString(text));
}

std::string StackQWidget::getAssetType() const
{
    return m_lineEditAssetType->text().toStdString();
}

void StackQWidget::setAssetName(const kvon::Dom& value)
{
    if (value.isArray()) {
        // Several assets with different names: nothing to edit.
        m_lineEditAssetName->setDisplayText(stackTr("kvon::VariousValuesHandler", "Various names").toStdString());
        m_lineEditAssetName->setEditableText(std::string(), false);
    } else {
        m_lineEditAssetName->setPlaceholderText(stackTr("Stack", "Enter a name"));
        m_lineEditAssetName->setDisplayText(std::string());
        m_lineEditAssetName->setEditableText(value.asString(""), false);
    }
    m_lineEditAssetName->setModified(false);
    refreshAssetNameToolTip();
}

std::string StackQWidget::getAssetNameText() const
{
    return m_lineEditAssetName->text().toStdString();
}

void StackQWidget::setAssetNameEditable(bool editable)
{
    m_lineEditAssetName->setReadOnly(!editable);
    refreshAssetNameToolTip();
}

bool StackQWidget::isAssetNameEditable() const
{
    return !m_lineEditAssetName->isReadOnly();
}

void StackQWidget::refreshAssetNameToolTip()
{
    if (isAssetNameEditable() && m_lineEditAssetName->text().isEmpty()) {
        m_lineEditAssetName->setUseAutoTooltip(false);
        m_lineEditAssetName->setToolTip(stackTr("kvon::StackQWidget", "Type a name for this asset"));
    } else {
        m_lineEditAssetName->setUseAutoTooltip(true);
    }
}

void StackQWidget::setNavigationItems(const kvon::Dom& items)
{
    m_breadCrumbs->setNavigationItems(items);
}

void StackQWidget::setNavigationSelection(const kvon::Dom& selection)
{
    m_breadCrumbs->setNavigationSelection(selection);
}

void StackQWidget::setManageButtonChecked(bool checked)
{
    m_stackManageButton->setChecked(checked);
}

bool StackQWidget::isManageButtonChecked() const
{
    return m_stackManageButton->isChecked();
}

void StackQWidget::setManageButtonEnabled(bool enabled)
{
    m_manageButtonEnabled = enabled;
    m_stackManageButton->setEnabled(enabled);
    refreshManageButtonToolTip();
}

bool StackQWidget::isManageButtonEnabled() const
{
    return m_manageButtonEnabled;
}

void StackQWidget::setManageButtonToolTip(const std::string& text)
{
    m_manageButtonToolTip = text;
    refreshManageButtonToolTip();
}

void StackQWidget::refreshManageButtonToolTip()
{
    m_stackManageButton->setToolTip(m_manageButtonEnabled ? QString::fromStdString(m_manageButtonToolTip) : QString());
}

BBox<2, int> StackQWidget::getManageButtonBounds() const
{
    const QPoint topLeft = m_stackManageButton->mapToGlobal(QPoint(0, 0));
    return CoordUtils::ToBBox2i32(QRect(topLeft, m_stackManageButton->size()));
}

void StackQWidget::setAutohide(bool autohide)
{
    m_autohide = autohide;
    const QSignalBlocker blocker(m_stackAutoHideButton);
    m_stackAutoHideButton->setChecked(autohide);
    refreshAutohideToolTip();
}

bool StackQWidget::isAutohide() const
{
    return m_autohide;
}

void StackQWidget::onAutohideButtonToggled(bool checked)
{
    m_autohide = checked;
    refreshAutohideToolTip();
    autoHideButtonToggled.emit(true, checked);
    if (focusInside())
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
}

void StackQWidget::setAutohideButtonEnabled(bool enabled)
{
    m_autohideButtonEnabled = enabled;
    m_stackAutoHideButton->setEnabled(enabled);
    refreshAutohideToolTip();
}

bool StackQWidget::isAutohideButtonEnabled() const
{
    return m_autohideButtonEnabled;
}

void StackQWidget::refreshAutohideToolTip()
{
    QString tip;
    if (m_autohideButtonEnabled)
        tip = m_stackAutoHideButton->isChecked() ? stackTr("kvon::StackQWidget", "Disable auto hide")
                                                 : stackTr("kvon::StackQWidget", "Enable auto hide");
    m_stackAutoHideButton->setToolTip(tip);
}

void StackQWidget::setBottomManageAreaVisible(bool visible)
{
    m_bottomManageArea->setVisible(visible);
    updateGeometry();
}

bool StackQWidget::isBottomManageAreaVisible() const
{
    return !m_bottomManageArea->isHidden();
}

void StackQWidget::setManageModeSaveButtonEnabled(bool enabled)
{
    m_manageModeSaveButton->setEnabled(enabled);
}

void StackQWidget::setManageModeResetButtonEnabled(bool enabled)
{
    m_manageModeResetButton->setEnabled(enabled);
}

// Placement.

void StackQWidget::setDocked(bool docked)
{
    if (docked == m_docked)
        return;
    m_docked = docked;
    m_heightUserResized = false;

    bool wasVisible = isVisible();
    if (m_window) {
        if (!docked && wasVisible)
            m_window->setVisible(true);
        else
            m_window->setVisible(false);
    }
    m_background->setProperty("docked", docked);
    m_background->setStyle(m_background->style());

    // Explicitly hidden while it changes layouts, so no layout shows it.
    QWidget::setVisible(false);
    if (docked) {
        const QRect rect = screenRect();
        if (m_window && m_window->layout())
            m_window->layout()->removeWidget(this);
        if (m_rootWidget) {
            setParent(m_rootWidget.data());
            if (QLayout* rootLayout = m_rootWidget->layout())
                rootLayout->addWidget(this);
        } else {
            setParent(nullptr);
        }
        resize(rect.size());
    } else {
        if (m_window) {
            const QRect rect = screenRect();
            if (m_rootWidget && m_rootWidget->layout())
                m_rootWidget->layout()->removeWidget(this);
            m_window->setGeometry(rect);
            m_window->layout()->addWidget(this);
        }
        wasVisible = true;
    }
    QWidget::setVisible(wasVisible);
    if (focusInside())
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
}

bool StackQWidget::isDocked() const
{
    return m_docked;
}

void StackQWidget::setColumnEnabled(bool enabled)
{
    m_heightUserResized = false;
    setEnabled(enabled);
}

void StackQWidget::setColumnGeometry(const QPoint& position, const QSize& size)
{
    resize(size);
    if (m_window)
        m_window->move(position);
}

BBox<2, int> StackQWidget::getMainWindowBounds() const
{
    QWidget* top = UIPlatformQWindow::FindToplevelWidget(m_window ? m_window->getParent() : nullptr);
    if (!top)
        return BBox<2, int>();
    return CoordUtils::ToBBox2i32(top->geometry());
}

QRect StackQWidget::screenRect() const
{
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

UIPlatformQWindow* StackQWidget::floatingWindow() const
{
    return m_window.data();
}

QWidget* StackQWidget::hubArea() const
{
    return m_analysisHub;
}

void StackQWidget::setAnimationDuration(int duration)
{
    m_animationDuration = duration;
    m_animation->setDuration(std::max(0, duration));
}

void StackQWidget::setAnimationEnabled(bool enabled)
{
    if (!enabled && m_animationEnabled && m_animating) {
        // Finish the slide now: the column ends where the slide was going.
        if (m_animation->state() != QAbstractAnimation::Stopped)
            m_animation->stop();
        onAnimationFinished();
        m_animating = false;
    }
    m_animationEnabled = enabled;
}

void StackQWidget::setSlidePos(uint position)
{
    m_slidePos = static_cast<int>(position);
    updateGeometry();
}

// Visibility and the active state.

void StackQWidget::setVisible(bool visible)
{
    if (visible == m_requestedVisible)
        return;
    m_requestedVisible = visible;
    // Wanted but auto-hidden: the strip stands in for the column.
    const bool show = visible && !(m_autohide && m_docked && !m_revealed);
    const bool strip = visible && !show;
    if (m_animationEnabled && m_autohide && m_docked) {
        m_timer.stop();
        slide(show, strip);
    } else if (show) {
        makeVisible(true);
        setStripVisible(false);
    } else {
        setStripVisible(strip);
        makeVisible(false);
    }
}

void StackQWidget::setStripVisible(bool visible)
{
    if (m_hoverStrip)
        m_hoverStrip->setVisible(visible);
}

bool StackQWidget::pointerOnStrip() const
{
    return m_hoverStrip && m_hoverStrip->isHovered();
}

StackHoverAreaQWidget* StackQWidget::hoverStrip() const
{
    return m_hoverStrip.data();
}

bool StackQWidget::isHoverAreaVisible() const
{
    return m_hoverStrip && m_hoverStrip->isVisible();
}

BBox<2, int> StackQWidget::getHoverAreaBounds() const
{
    if (!m_hoverStrip)
        return BBox<2, int>();
    QRect frame = m_hoverStrip->frameGeometry();
    if (QWidget* parent = m_hoverStrip->parentWidget(); parent && !m_hoverStrip->isWindow())
        frame.moveTopLeft(parent->mapToGlobal(frame.topLeft()));
    return CoordUtils::ToBBox2i32(frame);
}

void StackQWidget::makeVisible(bool visible)
{
    QWidget* target = m_docked || !m_window ? static_cast<QWidget*>(this) : m_window.data();
    const bool shown = target == this ? !isHidden() : target->isVisible();
    if (shown == visible)
        return;
    bool cancel = false;
    visibilityChanging.emit(true, visible, &cancel);
    if (cancel) {
        m_requestedVisible = shown;
        return;
    }
    if (target == this)
        QWidget::setVisible(visible);
    else
        m_window->setVisible(visible);
}

void StackQWidget::slide(bool show, bool strip)
{
    // The end value is read while a slide may still run: the width reached.
    m_animation->stop();
    m_animation->setStartValue(0u);
    m_animation->setEndValue(static_cast<uint>(std::max(0, sizeHint().width())));
    if (show) {
        m_animation->setDirection(QAbstractAnimation::Forward);
        if (!m_animating) {
            if (!isHidden()) {
                setStripVisible(false);
                return;
            }
            m_animating = true;
            m_slidePos = 0;
            updateGeometry();
            makeVisible(true);
            if (isHidden()) {
                // The stack refused to show: no slide.
                m_animating = false;
                return;
            }
        }
        m_animation->start();
        return;
    }
    m_animation->setDirection(QAbstractAnimation::Backward);
    setStripVisible(strip);
    if (isHidden())
        return;
    m_animating = true;
    m_animation->start();
}

void StackQWidget::onAnimationFinished()
{
    m_animating = false;
    if (m_animation->direction() == QAbstractAnimation::Backward) {
        makeVisible(false);
        if (m_hoverStrip)
            m_hoverStrip->update();
    } else {
        setStripVisible(false);
    }
    updateGeometry();
    if (m_background)
        m_background->setGeometry(0, 0, width(), height());
}

void StackQWidget::reveal()
{
    m_revealed = true;
    activeChanged.emit(true, true);
    if (!m_docked || !m_autohide)
        return;
    m_timer.stop();
    if (m_animation->state() == QAbstractAnimation::Running &&
        m_animation->direction() == QAbstractAnimation::Forward)
        return;
    m_pendingSlideIn = true;
    m_timer.start(m_slideInDelay);
}

void StackQWidget::conceal()
{
    m_revealed = false;
    activeChanged.emit(true, false);
    if (!m_docked || !m_autohide)
        return;
    m_timer.stop();
    if (m_animation->state() == QAbstractAnimation::Running &&
        m_animation->direction() == QAbstractAnimation::Backward)
        return;
    m_pendingSlideIn = false;
    m_timer.start(m_slideOutDelay);
}

void StackQWidget::onTimeout()
{
    if (!m_requestedVisible)
        return;
    if (m_animationEnabled && m_docked) {
        slide(m_pendingSlideIn, !m_pendingSlideIn);
    } else if (m_pendingSlideIn) {
        makeVisible(true);
        setStripVisible(false);
    } else {
        setStripVisible(true);
        makeVisible(false);
    }
}

void StackQWidget::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    if (m_revealed && !m_panelDragging && !m_mouseInside && !pointerOnStrip() && m_resizeMode == None &&
        !focusInside())
        conceal();
}

void StackQWidget::onFocusChanged(QWidget* oldWidget, QWidget* newWidget)
{
    const bool wasInside = stackWidgetContains(this, oldWidget);
    const bool isInside = stackWidgetContains(this, newWidget);
    if (!wasInside && isInside) {
        if (!m_revealed)
            reveal();
    } else if (wasInside && !isInside) {
        if (m_revealed && !m_panelDragging && !m_mouseInside && !pointerOnStrip() && m_resizeMode == None &&
            QGuiApplication::applicationState() == Qt::ApplicationActive)
            conceal();
    }
}

bool StackQWidget::focusInside() const
{
    return stackWidgetContains(this, QApplication::focusWidget());
}

void StackQWidget::panelDraggingStarted()
{
    if (m_panelDragging)
        return;
    m_mouseInside = false;
    m_panelDragging = true;
    if (!m_revealed)
        reveal();
}

void StackQWidget::panelDraggingEnded()
{
    if (!m_panelDragging)
        return;
    m_panelDragging = false;
    if (m_revealed && !m_mouseInside && !pointerOnStrip() && m_resizeMode == None && !focusInside())
        conceal();
}

// Size.

QSize StackQWidget::sizeHint() const
{
    QSize hint = m_background->sizeHint();
    if (m_docked || !m_heightUserResized) {
        int height = m_contents->sizeHint().height() + m_header->sizeHint().height();
        if (!m_bottomManageArea->isHidden())
            height += m_bottomManageArea->sizeHint().height();
        if (!m_docked) {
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
        hint.setHeight(m_resizedHeight);
    }
    if (m_animating)
        hint.setWidth(m_slidePos);
    else
        hint.setWidth(std::max({hint.width(), m_background->minimumWidth(), m_resizedWidth}));
    return hint;
}

void StackQWidget::resizeEvent(QResizeEvent* event)
{
    // While sliding the background keeps its size and the column clips it.
    if (!m_animating)
        m_background->setGeometry(0, 0, event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

// Mouse: moving by the header, resizing by the edges.

bool StackQWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        m_mouseInside = true;
        installAppFilter(true);
        if (!m_revealed)
            reveal();
        break;
    case QEvent::Leave:
        m_mouseInside = false;
        if (m_resizeMode == None) {
            dropOverrideCursor();
            installAppFilter(false);
            if (m_revealed && !m_panelDragging && !pointerOnStrip() && !focusInside() && !isManageButtonChecked())
                conceal();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void StackQWidget::installAppFilter(bool onApplication)
{
    if (onApplication == m_appFilterInstalled)
        return;
    if (onApplication) {
        m_contents->removeEventFilter(this);
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        m_contents->installEventFilter(this);
    }
    m_appFilterInstalled = onApplication;
}

bool StackQWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as a plain object: the window may be in its destructor.
    if (watched == m_windowObject) {
        // A floating, revealed column is active while its window is.
        const QEvent::Type type = event->type();
        if (!m_docked && m_revealed && (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate))
            activeChanged.emit(true, type == QEvent::WindowActivate);
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_contents) {
        if (event->type() == QEvent::LayoutRequest) {
            m_scrollArea->updateGeometry();
            if (!m_heightUserResized && !m_docked && m_window)
                m_window->resize(sizeHint());
        }
        return QWidget::eventFilter(watched, event);
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return QWidget::eventFilter(watched, event);
    if (!stackWidgetContains(this, watched) && m_resizeMode == None)
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress)
        return handlePress(mouse->globalPos(), mouse->button()) || QWidget::eventFilter(watched, event);
    if (type == QEvent::MouseButtonRelease)
        return handleRelease(mouse->globalPos(), mouse->button()) || QWidget::eventFilter(watched, event);
    handleMove(mouse->globalPos(), mouse->buttons());
    return QWidget::eventFilter(watched, event);
}

int StackQWidget::hitTest(const QPoint& p) const
{
    int flags = 0;
    if (p.x() >= 0 && p.x() < kStackResizeBand)
        flags |= HitLeft;
    if (p.x() >= width() - kStackResizeBand && p.x() < width())
        flags |= HitRight;
    if (p.y() >= 0 && p.y() < kStackResizeBand)
        flags |= HitTop;
    if (p.y() >= height() - kStackResizeBand && p.y() < height())
        flags |= HitBottom;

    auto inside = [this, &p](const QWidget* widget) {
        return QRect(widget->mapTo(this, QPoint(0, 0)), widget->size()).contains(p);
    };
    const QRect crumbs = m_breadCrumbs->getVisibleContentGeometry();
    const bool onCrumbs =
        crumbs.isValid() && QRect(m_breadCrumbs->mapTo(this, crumbs.topLeft()), crumbs.size()).contains(p);
    if (inside(m_header) && !(m_manageButtonEnabled && inside(m_stackManageButton)) &&
        !(m_autohideButtonEnabled && inside(m_stackAutoHideButton)) && !onCrumbs)
        flags |= HitHeader;
    const QScrollBar* bar = m_scrollArea->verticalScrollBar();
    if (bar->isVisible() && inside(bar))
        flags |= HitScrollBar;
    return flags;
}

bool StackQWidget::handlePress(const QPoint& global, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return false;
    const int hit = hitTest(mapFromGlobal(global));
    if (hit & HitScrollBar)
        return false;
    bool consumed = true;
    if ((hit & HitTop) && !m_docked) {
        m_resizeMode = (hit & HitLeft) ? TopLeft : (hit & HitRight) ? TopRight : Top;
        m_heightUserResized = true;
    } else if ((hit & HitBottom) && !m_docked) {
        m_resizeMode = (hit & HitLeft) ? BottomLeft : (hit & HitRight) ? BottomRight : Bottom;
        m_heightUserResized = true;
    } else if (hit & HitLeft) {
        m_resizeMode = Left;
    } else if ((hit & HitRight) && !m_docked) {
        m_resizeMode = Right;
    } else if (hit & HitHeader) {
        m_resizeMode = Moving;
        setOverrideCursor(Qt::ClosedHandCursor);
        consumed = false;
    } else {
        return false;
    }
    m_pressRect = screenRect();
    m_pressOffset = global - m_pressRect.topLeft();
    if (!m_revealed)
        reveal();
    return consumed;
}

void StackQWidget::handleMove(const QPoint& global, Qt::MouseButtons buttons)
{
    if (m_resizeMode == None) {
        dropOverrideCursor();
        const int hit = hitTest(mapFromGlobal(global));
        if (hit & HitScrollBar)
            return;
        const int corner = hit & (HitLeft | HitRight | HitTop | HitBottom);
        if (!m_docked && (corner == (HitTop | HitLeft) || corner == (HitBottom | HitRight)))
            setOverrideCursor(Qt::SizeFDiagCursor);
        else if (!m_docked && (corner == (HitTop | HitRight) || corner == (HitBottom | HitLeft)))
            setOverrideCursor(Qt::SizeBDiagCursor);
        else if (hit & HitLeft)
            setOverrideCursor(Qt::SizeHorCursor);
        else if (m_docked)
            return;
        else if (hit & HitRight)
            setOverrideCursor(Qt::SizeHorCursor);
        else if (hit & (HitTop | HitBottom))
            setOverrideCursor(Qt::SizeVerCursor);
        return;
    }
    if (!(buttons & Qt::LeftButton))
        return;
    if (m_resizeMode == Moving) {
        if (m_docked && (global - m_pressRect.topLeft()).manhattanLength() > kStackResizeBand)
            setDocked(false);
        if (!m_docked && m_window)
            m_window->move(global - m_pressOffset);
        return;
    }

    QRect rect = screenRect();
    const QRect& r = m_pressRect;
    const QPoint& o = m_pressOffset;
    const int minWidth = m_background->minimumWidth();
    if (m_resizeMode == Left || m_resizeMode == TopLeft || m_resizeMode == BottomLeft) {
        const int maxWidth = m_docked && m_rootWidget ? m_rootWidget->width() : maximumWidth();
        const int w = std::max(minWidth, std::min(r.right() - global.x() + o.x(), maxWidth));
        rect.setLeft(r.right() - w + 1);
        rect.setWidth(w);
    }
    if (m_resizeMode == Right || m_resizeMode == TopRight || m_resizeMode == BottomRight)
        rect.setWidth(std::max(minWidth, std::min(global.x() - r.right() + o.x(), maximumWidth())));
    if (m_resizeMode == Top || m_resizeMode == TopLeft || m_resizeMode == TopRight) {
        const int h = std::max(minimumHeight(), std::min(r.bottom() - global.y() + o.y(), maximumHeight()));
        rect.setTop(r.bottom() - h + 1);
        rect.setHeight(h);
    }
    if (m_resizeMode == Bottom || m_resizeMode == BottomLeft || m_resizeMode == BottomRight)
        rect.setHeight(std::max(minimumHeight(), std::min(global.y() - r.bottom() + o.y(), maximumHeight())));
    if (rect == screenRect())
        return;
    m_resizedWidth = rect.width();
    m_resizedHeight = rect.height();
    QWidget* parent = parentWidget();
    setGeometry(parent && !isWindow() ? QRect(parent->mapFromGlobal(rect.topLeft()), rect.size()) : rect);
    if (!m_docked && m_window)
        m_window->setGeometry(rect);
}

bool StackQWidget::handleRelease(const QPoint& global, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return false;
    dropOverrideCursor();
    const int mode = m_resizeMode;
    bool consumed = false;
    if (mode == Moving) {
        moveFinished.emit(true, global - m_pressOffset);
        if (!m_heightUserResized && !m_docked && m_window)
            m_window->resize(sizeHint());
    } else if (mode >= Left && mode <= Bottom) {
        geometryChanged.emit(true);
        consumed = true;
    }
    if (mode != None) {
        m_resizeMode = None;
        if (!rect().contains(mapFromGlobal(global))) {
            m_mouseInside = false;
            installAppFilter(false);
            if (m_revealed && !m_panelDragging && !pointerOnStrip() && !focusInside())
                conceal();
        }
    }
    return consumed;
}

void StackQWidget::setOverrideCursor(Qt::CursorShape shape)
{
    dropOverrideCursor();
    QApplication::setOverrideCursor(QCursor(shape));
    m_overrideCursor = true;
}

void StackQWidget::dropOverrideCursor()
{
    if (!m_overrideCursor)
        return;
    QApplication::restoreOverrideCursor();
    m_overrideCursor = false;
}

} // namespace kvon
