/*
 * Builds a menu whose buttons slide out from a root button, and keeps its visibility, label and
 * style states in step. The root button's checked state is the single source for open or closed: a
 * click flips it, and applyExpanded then animates or jumps to match. When the animation ends, its
 * handler hides a closed slide-out and emits animationFinished. Adding or removing buttons leads
 * to refreshButtons, at once or when the last hold ends, which marks the buttons, measures them
 * and sizes the slide-out. The direction decides the order of the parts and which button counts as
 * the outer end.
 */
#include "SlideMenuQWidget.h"

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/Qt/QtUtils.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStyle>

namespace kvon::uiplatform::qt {

// The order matters: buildForm creates the widgets that applyDirection rearranges and the
// connections use. As the row is still empty, the closing updateButtonProperties hides the whole
// menu until a button is added.
SlideMenuQWidget::SlideMenuQWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Form>())
{
    m_animation = new QPropertyAnimation(this);
    buildForm();
    applyDirection();
    // While closing, the slide-out has to stay visible for the movement to be seen, so it is
    // hidden only here, at the end.
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        if (!isExpanded())
            m_ui->slideOut->hide();
        animationFinished.emit(true);
    });
    // Qt toggles a checkable button before it emits clicked, so applyExpanded already reads the
    // new state. Changing the state with setChecked emits no clicked and so starts no animation.
    connect(m_ui->rootButton, &QPushButton::clicked, this, [this] { applyExpanded(true); });
    m_ui->slideOut->setVisible(isExpanded());
    updateLabel(nullptr);
    updateRootButtonProperties();
    updateButtonProperties();
}

SlideMenuQWidget::~SlideMenuQWidget()
{
    // Qt deletes the children; the animation must not report into a half
    // destroyed widget.
    m_animation->disconnect(this);
    m_animation->stop();
}

void SlideMenuQWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SlideMenuQWidget"));
    resize(366, 25);
    // Fixed in both directions, so a layout gives the menu its size hint and no more.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    Form& ui = *m_ui;
    ui.horizontalLayout = new QHBoxLayout(this);
    ui.horizontalLayout->setObjectName(QStringLiteral("m_horizontalLayout"));
    ui.horizontalLayout->setSpacing(0);
    ui.horizontalLayout->setContentsMargins(0, 0, 0, 0);

    ui.slideMenuFrame = new QFrame(this);
    ui.slideMenuFrame->setObjectName(QStringLiteral("m_SlideMenuFrame"));
    ui.slideMenuFrame->setFrameShape(QFrame::NoFrame);
    ui.slideMenuFrame->setFrameShadow(QFrame::Raised);
    ui.baseLayout = new QHBoxLayout(ui.slideMenuFrame);
    ui.baseLayout->setObjectName(QStringLiteral("m_baseLayout"));
    ui.baseLayout->setSpacing(0);
    ui.baseLayout->setContentsMargins(0, 0, 0, 0);

    ui.rootButton = new QPushButton(ui.slideMenuFrame);
    ui.rootButton->setObjectName(QStringLiteral("m_slideMenuRootButton"));
    ui.rootButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui.rootButton->setFocusPolicy(Qt::NoFocus);
    ui.rootButton->setCheckable(true);
    ui.baseLayout->addWidget(ui.rootButton);

    // The direction given here is provisional: the constructor calls applyDirection next, which
    // sets m_direction. The order in which root button, slide-out and label are added is
    // provisional in the same way.
    ui.slideOut = new AccordionQWidget(ui.slideMenuFrame, AccordionQWidget::toTheLeft);
    ui.slideOut->setObjectName(QStringLiteral("m_slideOut"));
    ui.buttonsFrame = new QFrame(ui.slideOut);
    ui.buttonsFrame->setObjectName(QStringLiteral("m_buttonsFrame"));
    ui.buttonsFrame->setGeometry(QRect(0, 0, 0, 0));
    ui.buttonsFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    ui.buttonsFrame->setFrameShape(QFrame::NoFrame);
    ui.buttonsFrame->setFrameShadow(QFrame::Raised);
    ui.buttonsFrame->setLineWidth(0);
    ui.buttonsLayout = new QHBoxLayout(ui.buttonsFrame);
    ui.buttonsLayout->setObjectName(QStringLiteral("m_buttonsLayout"));
    ui.buttonsLayout->setSpacing(0);
    ui.buttonsLayout->setContentsMargins(0, 0, 0, 0);
    ui.baseLayout->addWidget(ui.slideOut);
    ui.horizontalLayout->addWidget(ui.slideMenuFrame);

    ui.label = new QElideLabel(this);
    ui.label->setObjectName(QStringLiteral("m_label"));
    ui.label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    ui.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A placeholder: the constructor hides the label, and updateLabel replaces the text before
    // showing it.
    ui.label->setText(QCoreApplication::translate("SlideMenuQWidget", "TextLabel"));
    ui.horizontalLayout->addWidget(ui.label);
}

// Creates the group on first use, with the selection mode chosen so far. Its parent is the buttons
// layout, so it is destroyed with the form.
QButtonGroup* SlideMenuQWidget::buttonGroup()
{
    if (!m_buttonGroup) {
        m_buttonGroup = new QButtonGroup(m_ui->buttonsLayout);
        m_buttonGroup->setExclusive(!m_multiSelect);
    }
    return m_buttonGroup;
}

// A negative index appends the button and null is ignored. The group assigns the id itself, so it
// does not follow the position in the row.
void SlideMenuQWidget::addButton(QAbstractButton* button, int index)
{
    if (!button)
        return;
    button->setFocusPolicy(Qt::NoFocus);
    m_ui->buttonsLayout->insertWidget(index < 0 ? -1 : index, button);
    buttonGroup()->addButton(button);
    refreshUnlessHeld();
}

// Takes the button out of the group and the layout but neither hides nor deletes it; it keeps its
// parent widget, and the rest is up to the caller.
void SlideMenuQWidget::removeButton(QAbstractButton* button)
{
    if (!button)
        return;
    buttonGroup()->removeButton(button);
    m_ui->buttonsLayout->removeWidget(button);
    refreshUnlessHeld();
}

void SlideMenuQWidget::refreshUnlessHeld()
{
    if (m_refreshHolds > 0)
        m_refreshPending = true;
    else
        refreshButtons();
}

void SlideMenuQWidget::holdRefresh(bool hold)
{
    if (hold) {
        ++m_refreshHolds;
        return;
    }
    // The test for 0 comes before the decrement, so a release without a hold changes nothing and
    // the count can't go negative. With two holds and three buttons added, the first release
    // leaves a count of 1 and does nothing; the second reaches 0 and refreshes once. If nothing
    // changed during the hold, no refresh runs.
    if (m_refreshHolds == 0 || --m_refreshHolds > 0 || !m_refreshPending)
        return;
    m_refreshPending = false;
    refreshButtons();
}

// Returns -1 for a button that is not in the group; ids the group assigned itself start at -2 and
// go down.
int SlideMenuQWidget::buttonId(QAbstractButton* button)
{
    return buttonGroup()->id(button);
}

void SlideMenuQWidget::setMultiSelect(bool multiSelect)
{
    // Stored before buttonGroup() is called, so a group created by that call starts in the right
    // mode too.
    m_multiSelect = multiSelect;
    buttonGroup()->setExclusive(!multiSelect);
}

void SlideMenuQWidget::setTooltip(const std::string& text)
{
    m_ui->rootButton->setToolTip(QString::fromStdString(text));
}

void SlideMenuQWidget::setDirection(AccordionQWidget::Direction direction)
{
    m_direction = direction;
    applyDirection();
}

bool SlideMenuQWidget::isExpanded() const
{
    return m_ui->rootButton->isChecked();
}

// Jumps to the state without starting an animation, so this call does not lead to
// animationFinished.
void SlideMenuQWidget::setExpanded(bool expanded)
{
    if (expanded)
        m_ui->slideOut->expand();
    m_ui->slideOut->setVisible(expanded);
    m_ui->rootButton->setChecked(expanded);
    if (isExpanded())
        m_ui->slideOut->expand();
    m_ui->slideOut->setVisible(isExpanded());
    updateLabel(nullptr);
    updateRootButtonProperties();
}

// Takes its target from the root button, so the checked state must be changed before the call. The
// change is animated only if asked for, with a positive duration and a visible menu; otherwise it
// happens at once and animationFinished is not emitted.
void SlideMenuQWidget::applyExpanded(bool animate)
{
    const bool open = isExpanded();
    if (animate && m_animationDuration > 0 && isVisible()) {
        // A second click may come while the menu still moves. Qt refuses to change the target or
        // property of a running animation, so it is stopped before being set up anew.
        m_animation->stop();
        m_ui->slideOut->animate(*m_animation, open, m_animationDuration, QEasingCurve::OutCubic);
        // Opening needs the slide-out visible before the first step; closing leaves it to the
        // finished handler.
        if (open)
            m_ui->slideOut->show();
        m_animation->start();
    } else {
        if (open)
            m_ui->slideOut->expand();
        m_ui->slideOut->setVisible(open);
    }
    updateLabel(nullptr);
    updateRootButtonProperties();
}

// Null means the group's checked button; a given button is named whether it is checked or not.
// With the menu open, labels switched off or no button to name, the label is hidden.
void SlideMenuQWidget::updateLabel(QAbstractButton* button)
{
    if (isExpanded() || !m_showLabelOnCollapsed) {
        m_ui->label->hide();
        return;
    }
    if (!button)
        button = buttonGroup()->checkedButton();
    if (!button) {
        m_ui->label->hide();
        return;
    }
    // An elide button pads its text to keep its width when bold: the label
    // names the text as it was set.
    const auto* elide = qobject_cast<const QElidePushButton*>(button);
    const QString text = elide ? elide->plainText() : button->text();
    // A button without text, such as one with only an icon, is named by its tooltip.
    m_ui->label->setText(text.isEmpty() ? button->toolTip() : text);
    m_ui->label->show();
}

void SlideMenuQWidget::updateRootButtonProperties()
{
    const bool open = isExpanded();
    const bool toTheRight = (m_direction & AccordionQWidget::anchorRight) != 0;
    // Closed, the root button stands alone and is both ends. Open, it is the left end if the
    // anchorRight bit is set, as the row then lies to its right, and the right end otherwise.
    QtUtils::SetStyleStates(m_ui->rootButton, {{"isLeftEndItem", !open || toTheRight}, {"isRightEndItem", !open || !toTheRight}});
}

// The states come before the menu is shown: showing the menu polishes a
// button that has not been, and a state set after that styles it again.
void SlideMenuQWidget::updateButtonProperties()
{
    const bool toTheRight = (m_direction & AccordionQWidget::anchorRight) != 0;
    const int count = m_ui->buttonsLayout->count();
    for (int i = 0; i < count; ++i) {
        QWidget* widget = m_ui->buttonsLayout->itemAt(i)->widget();
        if (!widget)
            continue;
        // Counted from the root button outwards.
        const int fromRoot = toTheRight ? i : count - 1 - i;
        // With three buttons and anchorRight not set, i = 2 is next to the root and gets 0, an
        // even place; i = 1 gets 1; i = 0 gets 2 and is the left end. Only the outermost button is
        // marked as an end, because the root button closes the other side.
        QtUtils::SetStyleStates(widget, {{"isItemIndexPair", fromRoot % 2 == 0},
                                {"isLeftEndItem", !toTheRight && i == 0},
                                {"isRightEndItem", toTheRight && i == count - 1}});
    }
    // An empty menu disappears entirely. This also shows a menu that was hidden by other means as
    // soon as it has a button.
    setVisible(!m_ui->buttonsLayout->isEmpty());
}

// With anchorRight set the parts run root button, slide-out, label; otherwise label, slide-out,
// root button.
void SlideMenuQWidget::applyDirection()
{
    const bool toTheRight = (m_direction & AccordionQWidget::anchorRight) != 0;
    const auto moveTo = [](QBoxLayout* layout, QWidget* widget, bool first) {
        const int index = layout->indexOf(widget);
        // Taken before the removal, so it equals the count afterwards and the insert appends: with
        // two items it is 1, and one item remains after the removal.
        const int last = layout->count() - 1;
        if (index == (first ? 0 : last))
            return;
        layout->removeWidget(widget);
        layout->insertWidget(first ? 0 : last, widget);
    };
    moveTo(m_ui->baseLayout, m_ui->rootButton, toTheRight);
    moveTo(m_ui->horizontalLayout, m_ui->label, !toTheRight);
    // The label shows only while the slide-out is closed, so its text is aligned to the side where
    // the root button stands.
    m_ui->label->setAlignment((toTheRight ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    m_ui->slideOut->setAccordionDirection(m_direction);
}

void SlideMenuQWidget::refreshButtons()
{
    // The buttons are marked before they are measured: measuring polishes a
    // new button, and marking it after that would style it a second time.
    updateButtonProperties();
    if (isExpanded())
        m_ui->slideOut->expand();
    m_ui->slideOut->setVisible(isExpanded());
    updateLabel(nullptr);
    updateRootButtonProperties();
    int width = 0;
    for (int i = 0; i < m_ui->buttonsLayout->count(); ++i)
        if (QWidget* widget = m_ui->buttonsLayout->itemAt(i)->widget())
            width += widget->sizeHint().width();
    // The height comes from the slide-out's own hint, the width from the buttons. Since the row
    // has no spacing or margins, the sum of the button hints is its full width: 30, 40 and 50 give
    // 120.
    QSize size = m_ui->slideOut->sizeHint();
    size.setWidth(width);
    m_ui->slideOut->setAccordionSize(size);
}

// Creates the shadow on first use, so even reading one of the glow properties installs it. An
// effect of another kind is replaced, and setGraphicsEffect deletes the old one.
QGraphicsDropShadowEffect* SlideMenuQWidget::dropShadowEffect()
{
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsDropShadowEffect(this);
        setGraphicsEffect(effect);
    }
    return effect;
}

double SlideMenuQWidget::blurRadius() { return dropShadowEffect()->blurRadius(); }
void SlideMenuQWidget::setBlurRadius(double radius) { dropShadowEffect()->setBlurRadius(radius); }
QColor SlideMenuQWidget::glowColor() { return dropShadowEffect()->color(); }
void SlideMenuQWidget::setGlowColor(const QColor& color) { dropShadowEffect()->setColor(color); }
// The effect stores a fractional offset; the cast cuts it towards zero, so 2.7 reads as 2.
int SlideMenuQWidget::glowXOffset() { return static_cast<int>(dropShadowEffect()->xOffset()); }
void SlideMenuQWidget::setGlowXOffset(int offset) { dropShadowEffect()->setXOffset(offset); }
int SlideMenuQWidget::glowYOffset() { return static_cast<int>(dropShadowEffect()->yOffset()); }
void SlideMenuQWidget::setGlowYOffset(int offset) { dropShadowEffect()->setYOffset(offset); }

// Brings the slide-out and label up to date before the base class handles the event, as another
// button may have been checked while the menu was hidden.
void SlideMenuQWidget::showEvent(QShowEvent* event)
{
    if (isExpanded())
        m_ui->slideOut->expand();
    m_ui->slideOut->setVisible(isExpanded());
    updateLabel(nullptr);
    updateRootButtonProperties();
    QWidget::showEvent(event);
}

} // namespace kvon::uiplatform::qt
