#include "LabeledIconButtonQWidget.h"

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/Qt/QtUtils.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVariant>

namespace kvon::uiplatform::qt {

LabeledIconButtonQWidget::LabeledIconButtonQWidget(widget::UIObject*)
    : QWidget(nullptr)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LabeledIconButtonQWidget"));
    resize(397, 83);
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_iconButton = new QPushButton(this);
    m_iconButton->setObjectName(QStringLiteral("m_IconButton"));
    m_iconButton->setCheckable(false);
    m_iconButton->setFlat(false);
    m_layout->addWidget(m_iconButton);
    m_label = new QElideLabel(this);
    m_label->setObjectName(QStringLiteral("m_Text"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setText(QCoreApplication::translate("LabeledIconButtonQWidget", "m_Text"));
    m_layout->addWidget(m_label);

    QObject::connect(m_iconButton, &QPushButton::clicked, this, [this] { iconClicked.emit(true); });
    QObject::connect(m_label, &QElideLabel::clicked, this, [this] { labelClicked.emit(true); });
    m_iconButton->installEventFilter(this);
    m_label->installEventFilter(this);
}

LabeledIconButtonQWidget::~LabeledIconButtonQWidget() = default;

void LabeledIconButtonQWidget::setText(const std::string& text)
{
    m_label->setText(QString::fromStdString(text));
}

std::string LabeledIconButtonQWidget::getText() const
{
    return m_label->text().toStdString();
}

void LabeledIconButtonQWidget::setTextVisible(bool visible)
{
    m_label->setVisible(visible);
}

bool LabeledIconButtonQWidget::isTextVisible() const
{
    return !m_label->isHidden();
}

void LabeledIconButtonQWidget::setIconVisible(bool visible)
{
    m_iconButton->setVisible(visible);
}

bool LabeledIconButtonQWidget::isIconVisible() const
{
    return !m_iconButton->isHidden();
}

void LabeledIconButtonQWidget::setRightAligned(bool rightAligned)
{
    setLayoutDirection(rightAligned ? Qt::RightToLeft : Qt::LeftToRight);
    updateTextAlignment();
}

bool LabeledIconButtonQWidget::isRightAligned() const
{
    return layoutDirection() == Qt::RightToLeft;
}

void LabeledIconButtonQWidget::setDistributed(bool distributed)
{
    if (distributed == m_distributed)
        return;
    m_distributed = distributed;
    updateTextAlignment();
}

void LabeledIconButtonQWidget::updateTextAlignment()
{
    // Qt mirrors the alignment in a right-to-left widget, so "left" is next
    // to the icon there exactly when the text is distributed.
    m_label->setAlignment((isRightAligned() == m_distributed ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

void LabeledIconButtonQWidget::setElideMode(bool elide)
{
    m_label->setElideMode(elide);
    // A text shown whole wraps to the width it is given rather than widening
    // its column past the window (and pushing what stands beside it out).
    m_label->setWordWrap(!elide);
}

bool LabeledIconButtonQWidget::getElideMode() const
{
    return m_label->getElideMode();
}

void LabeledIconButtonQWidget::setStyleState(const char* name, bool value)
{
    // Every inner widget carries the state too, so that a rule can select
    // the label or the button by it alone; all are styled again.
    QList<QWidget*> widgets = findChildren<QWidget*>();
    widgets.prepend(this);
    for (QWidget* widget : widgets) {
        widget->setProperty(name, value);
        QtUtils::Restyle(widget);
    }
}

bool LabeledIconButtonQWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && (watched == m_iconButton || watched == m_label))
        toolTipRequested.emit(true);
    return QWidget::eventFilter(watched, event);
}

} // namespace kvon::uiplatform::qt
