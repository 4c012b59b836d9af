#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>

#include <QVariant>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

namespace kvon {

namespace {
QPushButton* dropdownRowSpacer(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setEnabled(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMaximumSize(9, QWIDGETSIZE_MAX);
    button->setText(QCoreApplication::translate("DropdownRowQWidget", "PushButton"));
    return button;
}
} // namespace

DropdownRowQWidget::DropdownRowQWidget(QWidget* parent)
    : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DropdownRowQWidget"));
    resize(400, 100);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_3"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_leftSpacer = dropdownRowSpacer(this, "m_leftSpacerPushButton");
    outer->addWidget(m_leftSpacer);
    m_childrenLayout = new QHBoxLayout();
    m_childrenLayout->setObjectName(QStringLiteral("m_ChildrenHorizontalLayout"));
    m_childrenLayout->setSpacing(0);
    outer->addLayout(m_childrenLayout);
    m_rightSpacer = dropdownRowSpacer(this, "m_rightSpacerPushButton");
    outer->addWidget(m_rightSpacer);
    setProperty("isSelected", false);
    setProperty("isHovered", false);
}

DropdownRowQWidget::~DropdownRowQWidget() = default;

void DropdownRowQWidget::writeState(const char* name, bool value)
{
    // Descendants first, the row last, so the row's own selectors win.
    const QList<QWidget*> inner = findChildren<QWidget*>();
    for (QWidget* widget : inner) {
        widget->setProperty(name, value);
        widget->setStyle(widget->style());
    }
    setProperty(name, value);
    setStyle(style());
}

void DropdownRowQWidget::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    writeState("isSelected", selected);
    selectedChanged.emit(true, selected);
}

void DropdownRowQWidget::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered && !m_hoverDisabled;
    writeState("isHovered", m_hovered);
    hoveredChanged.emit(true);
}

void DropdownRowQWidget::setVisible(bool visible)
{
    QFrame::setVisible(visible);
    visibilityChanged.emit(true, visible);
}

void DropdownRowQWidget::hideSpacers()
{
    m_leftSpacer->hide();
    m_rightSpacer->hide();
}

void DropdownRowQWidget::setHeightMultiplier(int multiplier)
{
    m_heightMultiplier = multiplier;
    setSizePolicy(sizePolicy().horizontalPolicy(), multiplier > 0 ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    updateGeometry();
}

QSize DropdownRowQWidget::sizeHint() const
{
    QSize hint = QFrame::sizeHint();
    if (m_heightMultiplier > 0) {
        const int content = m_childrenLayout->sizeHint().height();
        const int multiples = content <= 0 ? 1 : (content + m_heightMultiplier - 1) / m_heightMultiplier;
        hint.setHeight(multiples * m_heightMultiplier);
    }
    return hint;
}

bool DropdownRowQWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Enter && !m_hovered) {
        m_hovered = !m_hoverDisabled;
        writeState("isHovered", m_hovered);
        hoveredChanged.emit(true);
    } else if (event->type() == QEvent::Leave && m_hovered) {
        m_hovered = false;
        writeState("isHovered", false);
        hoveredChanged.emit(true);
    }
    return QFrame::event(event);
}

void DropdownRowQWidget::mousePressEvent(QMouseEvent* event)
{
    if ((event->button() == Qt::LeftButton || event->button() == Qt::RightButton) && rect().contains(event->pos()))
        clicked.emit(true);
    QFrame::mousePressEvent(event);
}

} // namespace kvon
