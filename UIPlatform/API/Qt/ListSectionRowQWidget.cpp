#include <UIPlatform/API/Qt/ListSectionRowQWidget.h>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>

namespace kvon {

ListSectionRowQWidget::ListSectionRowQWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ListSectionRowQWidget"));
    resize(400, 100);
    setStyleSheet(QString());

    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_background = new QFrame(this);
    m_background->setObjectName(QStringLiteral("m_RowBackgroundFrame"));
    auto* frameLayout = new QHBoxLayout(m_background);
    frameLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_childrenLayout = new QHBoxLayout();
    m_childrenLayout->setObjectName(QStringLiteral("m_ChildrenHorizontalLayout"));
    m_childrenLayout->setSpacing(0);
    frameLayout->addLayout(m_childrenLayout);
    outer->addWidget(m_background);
}

ListSectionRowQWidget::~ListSectionRowQWidget()
{
    rowClicked.disconnect_all(false);
    hoverChanged.disconnect_all(false);
    visibilityChanged.disconnect_all(false);
}

bool ListSectionRowQWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        m_hovered = event->type() == QEvent::Enter;
        hoverChanged.emit(true);
    }
    return QWidget::event(event);
}

void ListSectionRowQWidget::setVisible(bool visible)
{
    const bool changed = visible != isVisible();
    QWidget::setVisible(visible);
    if (changed)
        visibilityChanged.emit(true);
}

void ListSectionRowQWidget::mousePressEvent(QMouseEvent* event)
{
    if ((event->button() == Qt::LeftButton || event->button() == Qt::RightButton) && m_hovered)
        rowClicked.emit(true);
    QWidget::mousePressEvent(event);
}

} // namespace kvon
