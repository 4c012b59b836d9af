#include "UtilityBarDropdownQWidget.h"
#include "UtilityBarQWidgetUtils.h"

#include <UIPlatform/API/Qt/QElideLabel.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVariant>

namespace kvon::uiplatform {

UtilityBarDropdownQWidget::UtilityBarDropdownQWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("UtilityBarDropdownQWidget"));
    resize(140, 47);
    setWindowTitle(QCoreApplication::translate("UtilityBarDropdownQWidget", "Form"));

    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    m_activeItemIcon = new QPushButton(this);
    m_activeItemIcon->setObjectName(QStringLiteral("m_activeItemIcon"));
    m_activeItemIcon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_activeItemIcon->setIconSize(QSize(22, 22));
    m_activeItemIcon->setFlat(true);
    row->addWidget(m_activeItemIcon);

    m_activeItem = new qt::QElideLabel(QStringLiteral("TextLabel"), this);
    m_activeItem->setObjectName(QStringLiteral("m_activeItem"));
    m_activeItem->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_activeItem->setTextInteractionFlags(Qt::NoTextInteraction);
    row->addWidget(m_activeItem);

    // The icon button takes the keyboard focus; Space or Enter on it opens
    // the selector like a click.
    connect(m_activeItemIcon, &QPushButton::clicked, this, [this] { setChecked(!m_checked); });
}

UtilityBarDropdownQWidget::~UtilityBarDropdownQWidget() = default;

void UtilityBarDropdownQWidget::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    Q_EMIT clicked(checked);
    updateSpecialStyleSheetState("toggled", checked);
}

void UtilityBarDropdownQWidget::setActiveItem(const std::string& text)
{
    m_activeItem->setText(QString::fromStdString(text));
}

BBox<2, int> UtilityBarDropdownQWidget::getAnchorObjectBounds() const
{
    return UtilityBarQWidgetUtils::GlobalBounds(*m_activeItemIcon);
}

void UtilityBarDropdownQWidget::enterEvent(QEvent* event)
{
    updateSpecialStyleSheetState("hover", true);
    event->accept();
}

void UtilityBarDropdownQWidget::leaveEvent(QEvent* event)
{
    updateSpecialStyleSheetState("hover", false);
    event->accept();
}

void UtilityBarDropdownQWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    event->accept();
}

void UtilityBarDropdownQWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed) {
        m_pressed = false;
        setChecked(!m_checked);
    }
    event->accept();
}

void UtilityBarDropdownQWidget::keyPressEvent(QKeyEvent* event)
{
    // Escape closes an open selector from the keyboard.
    if (event->key() == Qt::Key_Escape && m_checked) {
        setChecked(false);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UtilityBarDropdownQWidget::updateSpecialStyleSheetState(const char* name, bool value)
{
    UtilityBarQWidgetUtils::SetChildrenStyleState(*this, name, value);
}

} // namespace kvon::uiplatform
