#include "ProgressBarEx.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <QVariant>
#include <QVBoxLayout>

namespace kvon {

ProgressBarEx::ProgressBarEx(bool cancelable, QWidget* parent)
    : QWidget(parent)
    , m_cancelable(cancelable)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);

    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("labelDescription"));
    m_description->setTextFormat(Qt::PlainText);
    m_description->hide();
    m_layout->addWidget(m_description);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    m_expander = new QToolButton(this);
    m_expander->setObjectName(QStringLiteral("buttonExpander"));
    m_expander->setAutoRaise(true);
    m_expander->setCheckable(true);
    m_expander->setArrowType(Qt::RightArrow);
    m_expander->setToolTip(tr("Details"));
    m_expander->hide();
    connect(m_expander, &QToolButton::toggled, this, &ProgressBarEx::setExpanded);
    row->addWidget(m_expander);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setRange(m_minimum, m_maximum);
    m_bar->setValue(m_minimum);
    row->addWidget(m_bar, 1);

    m_cancel = new QToolButton(this);
    m_cancel->setObjectName(QStringLiteral("buttonCancel"));
    m_cancel->setAutoRaise(true);
    m_cancel->setIcon(QIcon(QStringLiteral(":/UiComponents/cancel_16.png")));
    m_cancel->setToolTip(tr("Cancel"));
    connect(m_cancel, &QToolButton::clicked, this, [this] {
        if (m_cancelable && !m_interrupted)
            Q_EMIT interrupted();
    });
    row->addWidget(m_cancel);
    m_layout->addLayout(row);

    updateCancelButton();
}

ProgressBarEx::~ProgressBarEx() = default;

void ProgressBarEx::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // QProgressBar shows motion for an empty range.
    if (maximum <= minimum)
        m_bar->setRange(0, 0);
    else
        m_bar->setRange(minimum, maximum);
}

int ProgressBarEx::minimum() const
{
    return m_minimum;
}

int ProgressBarEx::maximum() const
{
    return m_maximum;
}

int ProgressBarEx::value() const
{
    return m_bar->value();
}

bool ProgressBarEx::isBusy() const
{
    return m_maximum <= m_minimum;
}

void ProgressBarEx::setValue(int value)
{
    m_bar->setValue(value);
}

void ProgressBarEx::setDescription(const QString& description)
{
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
}

QString ProgressBarEx::description() const
{
    return m_description->text();
}

void ProgressBarEx::setInterrupted(bool interrupted)
{
    if (m_interrupted == interrupted)
        return;
    m_interrupted = interrupted;
    m_bar->setEnabled(!interrupted);
    // Lets style sheets draw an interrupted bar differently.
    setProperty("interrupted", interrupted);
    style()->unpolish(this);
    style()->polish(this);
    updateCancelButton();
}

bool ProgressBarEx::isInterrupted() const
{
    return m_interrupted;
}

void ProgressBarEx::setCancelable(bool cancelable)
{
    m_cancelable = cancelable;
    updateCancelButton();
}

bool ProgressBarEx::isCancelable() const
{
    return m_cancelable;
}

void ProgressBarEx::updateCancelButton()
{
    m_cancel->setVisible(m_cancelable);
    m_cancel->setEnabled(!m_interrupted);
}

void ProgressBarEx::setExpanderButtonVisible(bool visible)
{
    m_expander->setVisible(visible);
    if (!visible)
        setExpanded(false);
}

bool ProgressBarEx::isExpanderButtonVisible() const
{
    return !m_expander->isHidden();
}

void ProgressBarEx::setExpandedWidget(QWidget* widget)
{
    if (widget == m_expanded)
        return;
    delete m_expanded;
    m_expanded = widget;
    if (m_expanded) {
        m_layout->addWidget(m_expanded);
        m_expanded->setVisible(m_expander->isChecked());
    }
}

QWidget* ProgressBarEx::expandedWidget() const
{
    return m_expanded;
}

void ProgressBarEx::setExpanded(bool expanded)
{
    if (m_expander->isChecked() != expanded)
        m_expander->setChecked(expanded); // comes back here through toggled
    m_expander->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    if (m_expanded)
        m_expanded->setVisible(expanded);
}

bool ProgressBarEx::isExpanded() const
{
    return m_expander->isChecked();
}

} // namespace kvon
