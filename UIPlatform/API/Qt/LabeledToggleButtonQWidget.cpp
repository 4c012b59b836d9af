/*
 * Joins a title label and a checkable button into one switch whose state lives in the button.
 * Changes by click, by code or by a press on the title all end in the button's toggled signal,
 * which swaps the tool tip and then emits toggleButtonToggled. Only real button clicks also emit
 * toggleButtonClicked. The alignment setter reorders the same two widgets within the layout.
 */
#include <UIPlatform/API/Qt/LabeledToggleButtonQWidget.h>

#include <UIPlatform/API/Qt/QElideLabel.h>

#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>

namespace kvon::uiplatform::qt {

LabeledToggleButtonQWidget::LabeledToggleButtonQWidget(widget::UIObject*)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LabeledToggleButtonQWidget"));
    resize(400, 100);
    setStyleSheet(QString());
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("m_labeledToggleButtonTitleBarHorizontalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_title = new QElideLabel(this);
    m_title->setObjectName(QStringLiteral("m_Title"));
    m_title->setIndent(0);
    m_layout->addWidget(m_title);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("m_ToggleButton"));
    m_button->setCheckable(true);
    m_button->setFlat(false);
    m_layout->addWidget(m_button);
    m_title->setText(QCoreApplication::translate("LabeledToggleButtonQWidget", "m_Title"));
    QMetaObject::connectSlotsByName(this);

    QObject::connect(m_button, &QAbstractButton::toggled, this, [this](bool checked) {
        // The tool tip is changed before the listeners run, so they already see the one that fits
        // the new state.
        m_button->setToolTip(checked ? m_tooltipChecked : m_tooltipUnchecked);
        toggleButtonToggled.emit(true, checked);
    });
    QObject::connect(m_button, &QAbstractButton::clicked, this, [this] { toggleButtonClicked.emit(true); });
}

// Drops the listeners while both signals are still whole, so the button's teardown cannot call
// them.
LabeledToggleButtonQWidget::~LabeledToggleButtonQWidget()
{
    toggleButtonToggled.disconnect_all(false);
    toggleButtonClicked.disconnect_all(false);
}

bool LabeledToggleButtonQWidget::getChecked() const
{
    return m_button->isChecked();
}

// Setting the state it already has emits nothing; a real change emits toggleButtonToggled but not
// toggleButtonClicked.
void LabeledToggleButtonQWidget::setChecked(bool checked)
{
    m_button->setChecked(checked);
}

// Also false while the row or a parent of it is disabled, since Qt passes that state down to the
// button.
bool LabeledToggleButtonQWidget::getEditable() const
{
    return m_button->isEnabled();
}

void LabeledToggleButtonQWidget::setEditable(bool editable)
{
    m_button->setEnabled(editable);
}

std::string LabeledToggleButtonQWidget::getTitle() const
{
    return m_title->text().toStdString();
}

void LabeledToggleButtonQWidget::setTitle(const std::string& title)
{
    m_title->setText(QString::fromStdString(title));
}

bool LabeledToggleButtonQWidget::getElideMode() const
{
    return m_title->getElideMode();
}

void LabeledToggleButtonQWidget::setElideMode(bool elide)
{
    m_title->setElideMode(elide);
}

// The comparison is exact, so AlignLeft combined with a vertical flag matches neither branch: it
// logs an error and leaves the layout as it was.
void LabeledToggleButtonQWidget::setToggleButtonAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    if (alignment == Qt::AlignLeft) {
        // With both widgets taken out first, the indices 0 and 1 below give the new order whatever
        // the old one was.
        m_layout->removeWidget(m_title);
        m_layout->removeWidget(m_button);
        // The stretch factors 1 and 2 share the width: 300 pixels become about 100 for the
        // button's cell and 200 for the title's, size limits permitting.
        m_layout->insertWidget(0, m_button, 1, Qt::AlignLeft);
        m_layout->insertWidget(1, m_title, 2, Qt::AlignLeft);
        m_layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    } else if (alignment == Qt::AlignRight) {
        m_layout->removeWidget(m_title);
        m_layout->removeWidget(m_button);
        m_layout->insertWidget(0, m_title, 0, Qt::AlignLeft);
        m_layout->insertWidget(1, m_button, 0, Qt::AlignRight);
    } else {
        KVON_LOG(kvon::Log::Error, L"Toggle button alignment not implemented");
    }
}

void LabeledToggleButtonQWidget::setToggleTooltip(const std::string& text, bool state)
{
    (state ? m_tooltipChecked : m_tooltipUnchecked) = QString::fromStdString(text);
    // Applied at once because the toggled handler runs only at the next change; until then the
    // button would show the old text.
    m_button->setToolTip(m_button->isChecked() ? m_tooltipChecked : m_tooltipUnchecked);
}

void LabeledToggleButtonQWidget::setTooltip(const std::string& text)
{
    setToolTip(QString::fromStdString(text));
    // Qt passes a tool tip request on to the parent when a widget has no text of its own, so the
    // row's tip appears over the title. The button keeps its own tips.
    m_title->setToolTip(QString());
}

// The title's geometry and the event position are both in the row's coordinates, so they compare
// directly. The switch flips on press, not on release, and toggle() raises no clicked signal, so
// listeners hear only toggleButtonToggled.
void LabeledToggleButtonQWidget::mousePressEvent(QMouseEvent* event)
{
    // A switch that cannot be used is not flipped through its title either.
    if ((event->button() == Qt::LeftButton || event->button() == Qt::RightButton) && m_button->isEnabled() &&
        m_title->geometry().contains(event->pos()))
        m_button->toggle();
    QWidget::mousePressEvent(event);
}

} // namespace kvon::uiplatform::qt
