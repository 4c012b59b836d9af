/*
 * Wraps a QSlider and its labels and translates Qt's slider signals into three of its own. Value
 * changes from any source go out as sliderPositionChanged, while onActionTriggered() sorts user
 * actions into drags and finished steps. The setters act on the slider, which holds the range and
 * position, so nothing is cached here. The optional value tip lies outside the layout and is
 * placed by adjustValueTipPosition() whenever its text, the slider's value or range, or the
 * widget's size changes.
 */
#include "LabeledSliderQWidget.h"

#include "QElideLabel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QSlider>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

namespace kvon::uiplatform::qt {

// Holds plain pointers to the inner widgets and layouts. Qt's parent chain owns them, so
// destroying the Form deletes none of them.
struct LabeledSliderQWidget::Form {
    QVBoxLayout* verticalLayout = nullptr;
    QGridLayout* topGridLayout = nullptr;
    QElideLabel* title = nullptr;
    QElideLabel* value = nullptr;
    QSlider* slider = nullptr;
    QSpacerItem* spacer = nullptr;

    void setupUi(QWidget* widget)
    {
        if (widget->objectName().isEmpty())
            widget->setObjectName(QStringLiteral("LabeledSliderQWidget"));
        widget->resize(400, 100);

        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        // Has no parent yet; addLayout() at the end of the setup gives it to the vertical layout.
        topGridLayout = new QGridLayout();
        topGridLayout->setObjectName(QStringLiteral("m_TopGridLayout"));
        topGridLayout->setSpacing(0);

        title = new QElideLabel(widget);
        title->setObjectName(QStringLiteral("m_Title"));
        title->setIndent(0);
        topGridLayout->addWidget(title, 0, 0);

        value = new QElideLabel(widget);
        value->setObjectName(QStringLiteral("m_Value"));
        value->setMinimumSize(0, 0);
        topGridLayout->addWidget(value, 0, 2);

        slider = new QSlider(widget);
        slider->setObjectName(QStringLiteral("m_Slider"));
        slider->setOrientation(Qt::Horizontal);
        // Spans all three columns of the second row, under the title (column 0), the spacer
        // (column 1) and the value (column 2).
        topGridLayout->addWidget(slider, 1, 0, 1, 3);

        // Takes up the spare width between the labels, which keeps the value at the right end.
        spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        topGridLayout->addItem(spacer, 0, 1);

        verticalLayout->addLayout(topGridLayout);

        title->setText(QCoreApplication::translate("LabeledSliderQWidget", "m_Title"));
        value->setText(QCoreApplication::translate("LabeledSliderQWidget", "m_Value"));
        QMetaObject::connectSlotsByName(widget);
    }
};

LabeledSliderQWidget::LabeledSliderQWidget()
    : m_form(std::make_unique<Form>())
{
    // Must run before the connections, since it creates the slider they use.
    m_form->setupUi(this);
    QSlider* s = m_form->slider;
    QObject::connect(s, &QSlider::valueChanged, this, [this](int value) { sliderPositionChanged.emit(true, value); },
                     Qt::DirectConnection);
    QObject::connect(s, &QSlider::actionTriggered, this, [this](int action) { onActionTriggered(action); },
                     Qt::DirectConnection);
    // Reads the slider position rather than the value: without tracking, Qt updates the value only
    // after this signal.
    QObject::connect(s, &QSlider::sliderReleased, this,
                     [this] { sliderReleased.emit(true, m_form->slider->sliderPosition()); }, Qt::DirectConnection);
}

// Detaches the listeners before the members and the child widgets are destroyed, so a late slider
// signal reaches no one outside.
LabeledSliderQWidget::~LabeledSliderQWidget()
{
    sliderPositionChanged.disconnect_all(false);
    sliderReleased.disconnect_all(false);
    sliderDragged.disconnect_all(false);
}

QSlider* LabeledSliderQWidget::slider() const
{
    return m_form->slider;
}

QElideLabel* LabeledSliderQWidget::titleLabel() const
{
    return m_form->title;
}

QElideLabel* LabeledSliderQWidget::valueLabel() const
{
    return m_form->value;
}

int LabeledSliderQWidget::getMinimum() const
{
    return m_form->slider->minimum();
}

int LabeledSliderQWidget::getMaximum() const
{
    return m_form->slider->maximum();
}

void LabeledSliderQWidget::setMinimum(int minimum)
{
    m_form->slider->setMinimum(minimum);
}

void LabeledSliderQWidget::setMaximum(int maximum)
{
    m_form->slider->setMaximum(maximum);
}

int LabeledSliderQWidget::getSliderPosition() const
{
    return m_form->slider->sliderPosition();
}

// Differs from getSliderPosition() only while the position is ahead of the value, as in a drag
// with tracking turned off.
int LabeledSliderQWidget::getSliderReleased() const
{
    return m_form->slider->value();
}

int LabeledSliderQWidget::getSliderDragged() const
{
    return m_form->slider->value();
}

// A move that changes the value comes back through valueChanged as sliderPositionChanged, so a
// listener that writes the same number back ends there: Qt ignores an unchanged position. With a
// range of 0 to 100, a value of 150 moves the slider to 100.
void LabeledSliderQWidget::setSliderPosition(const kvon::Dom& value)
{
    if (value.isArray())
        return;
    m_form->slider->setSliderPosition(static_cast<int>(value.asInt(0)));
}

void LabeledSliderQWidget::setSliderReleased(const kvon::Dom& value)
{
    setSliderPosition(value);
}

void LabeledSliderQWidget::setSliderDragged(const kvon::Dom& value)
{
    setSliderPosition(value);
}

std::string LabeledSliderQWidget::getTitle() const
{
    return m_form->title->text().toStdString();
}

void LabeledSliderQWidget::setTitle(const std::string& title)
{
    m_form->title->setText(QString::fromStdString(title));
}

void LabeledSliderQWidget::setValueLabelText(const std::string& text)
{
    m_form->value->setText(QString::fromStdString(text));
}

// The tip is created at the first non-empty text, reused for later texts and deleted by an empty
// one. An empty text with no tip does nothing.
void LabeledSliderQWidget::setValueTip(const std::string& text)
{
    if (text.empty()) {
        if (!m_valueTip)
            return;
        // Both connections are bound to this widget, not to the tip, so deleting the tip would not
        // end them. Left in place, they would pile up with each tip created later.
        QObject::disconnect(m_tipValueConnection);
        QObject::disconnect(m_tipRangeConnection);
        delete m_valueTip;
        m_valueTip = nullptr;
        return;
    }
    if (!m_valueTip) {
        m_valueTip = new QElideLabel(this);
        m_valueTip->setObjectName(QStringLiteral("m_valueTip"));
        m_valueTip->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        m_valueTip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        m_valueTip->show();
        m_tipValueConnection = QObject::connect(m_form->slider, &QSlider::valueChanged, this,
                                                [this] { adjustValueTipPosition(); });
        m_tipRangeConnection = QObject::connect(m_form->slider, &QSlider::rangeChanged, this,
                                                [this] { adjustValueTipPosition(); });
    }
    m_valueTip->setText(QString::fromStdString(text));
    // The size must follow the new text before the tip is placed, because the placing uses its
    // width and height.
    m_valueTip->adjustSize();
    adjustValueTipPosition();
}

bool LabeledSliderQWidget::getEditable() const
{
    return isEnabled();
}

bool LabeledSliderQWidget::getEnabled() const
{
    return isEnabled();
}

void LabeledSliderQWidget::setEditable(bool editable)
{
    QWidget::setEnabled(editable);
}

void LabeledSliderQWidget::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
}

// Qt raises this signal after it has moved the slider position but before it updates the value, so
// the new number has to come from sliderPosition(). With a value of 10 and a step of 1, a step up
// emits sliderReleased(11) first and sliderPositionChanged(11) after it.
void LabeledSliderQWidget::onActionTriggered(int action)
{
    QSlider* s = m_form->slider;
    switch (action) {
    case QAbstractSlider::SliderNoAction:
        return;
    case QAbstractSlider::SliderMove:
        // A wheel turn or a program move is no drag.
        if (s->isSliderDown())
            sliderDragged.emit(true, s->sliderPosition());
        return;
    // Key, page and jump steps have no release of their own, so each counts as a finished change
    // at once.
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum:
        sliderReleased.emit(true, s->sliderPosition());
        return;
    default:
        return;
    }
}

// Centres the tip over the handle and keeps it within the widget's width. Example: groove 400 wide
// at x 0, handle 20, range 0 to 100, value 25: the offset is 25% of 380 = 95 and the handle's
// centre is at 10 + 95 = 105. A tip 60 wide then starts at 75, if the slider itself starts at x 0.
void LabeledSliderQWidget::adjustValueTipPosition()
{
    if (!m_valueTip)
        return;
    QSlider* s = m_form->slider;
    QStyleOptionSlider option;
    // initFrom() copies only general widget state, not the range or position, so the handle's
    // rectangle serves for its width and height while its place along the groove is computed
    // below.
    option.initFrom(s);
    const QRect groove = s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, s);
    const QRect handle = s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s);
    // The handle's left edge can travel only the groove's width less its own, hence the
    // subtraction.
    const int offset = QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), s->value(),
                                                       groove.width() - handle.width(), false);
    const QPoint inSlider(handle.width() / 2 + groove.left() + offset,
                          handle.center().y() - s->height() / 4 - 1);
    // The tip is a child of this widget, not of the slider, so the point must be in this widget's
    // coordinates.
    const QPoint mapped = s->mapTo(this, inSlider);

    const int widgetWidth = width();
    int tipWidth = m_valueTip->contentsRect().width();
    // Capping the width first keeps widgetWidth - tipWidth at zero or more, so the two limits on
    // left cannot conflict.
    if (tipWidth > widgetWidth) {
        m_valueTip->setMaximumWidth(widgetWidth);
        tipWidth = widgetWidth;
    }
    int left = mapped.x() - tipWidth / 2;
    if (left < 0)
        left = 0;
    // In the example above, value 100 puts the centre at 390 and left at 360, which is cut to 400
    // - 60 = 340.
    if (left > widgetWidth - tipWidth)
        left = widgetWidth - tipWidth;
    // Subtracting the tip's height puts its bottom edge, not its top, at the computed point.
    m_valueTip->move(left, mapped.y() - m_valueTip->height());
}

// Moving the pointer over the widget gives the slider the keyboard focus, so arrow keys work
// without a click.
void LabeledSliderQWidget::enterEvent(QEvent* event)
{
    m_form->slider->setFocus();
    QWidget::enterEvent(event);
}

void LabeledSliderQWidget::resizeEvent(QResizeEvent* event)
{
    // No layout manages the tip, so a new width has to be followed by hand.
    adjustValueTipPosition();
    QWidget::resizeEvent(event);
}

} // namespace kvon::uiplatform::qt
