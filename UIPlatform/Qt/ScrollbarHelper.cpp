#include <UIPlatform/Qt/ScrollbarHelper.h>

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollBar>

namespace kvon {

ScrollbarHelper::ScrollbarHelper(QAbstractScrollArea* scrollArea, QWidget* hover)
    : QObject(scrollArea), m_group(new QParallelAnimationGroup(this))
{
    for (QScrollBar* bar : {scrollArea->verticalScrollBar(), scrollArea->horizontalScrollBar()}) {
        auto* effect = new QGraphicsOpacityEffect(bar);
        effect->setOpacity(0.0);
        bar->setGraphicsEffect(effect);
        auto* animation = new QPropertyAnimation(effect, "opacity", m_group);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setEasingCurve(QEasingCurve::OutQuad);
        m_group->addAnimation(animation);
    }
    if (hover)
        hover->installEventFilter(this);
}

ScrollbarHelper::~ScrollbarHelper() = default;

bool ScrollbarHelper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter || type == QEvent::Leave) {
        const auto direction =
            type == QEvent::Enter ? QAbstractAnimation::Forward : QAbstractAnimation::Backward;
        if (m_group->state() == QAbstractAnimation::Running) {
            m_group->pause();
            m_group->setDirection(direction);
            m_group->resume();
        } else {
            m_group->setDirection(direction);
            m_group->start();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kvon
