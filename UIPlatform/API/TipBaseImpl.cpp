#include <UIPlatform/API/TipBaseImpl.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kvon {

TipBaseImpl::TipBaseImpl(bool clickThrough)
    // Kept without a Qt parent: the tooltip manager owns its tips, and a tool
    // tip stays above every window without one.
    : UIPlatformFadingQWindow(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint, true,
                              false, clickThrough)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
}

TipBaseImpl::~TipBaseImpl()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool TipBaseImpl::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Wheel:
        close();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Leave:
        fadeOut();
        break;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() == Qt::NoButton && m_anchor.contains(mouse->globalPos()))
            cancelClose();
        else
            fadeOut();
        break;
    }
    default:
        break;
    }
    return UIPlatformFadingQWindow::eventFilter(watched, event);
}

void TipBaseImpl::setVisible(bool visible)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!visible && app)
        app->removeEventFilter(this);
    UIPlatformFadingQWindow::setVisible(visible);
    // Only a tip that is really shown (nobody refused) watches the events.
    if (visible && app && isVisible())
        app->installEventFilter(this);
}

QVBoxLayout* TipBaseImpl::buildTextForm(QLayout::SizeConstraint constraint)
{
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSizeConstraint(constraint);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("m_Frame"));
    auto* horizontalLayout = new QHBoxLayout(m_frame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_contents = new QLabel(m_frame);
    m_contents->setObjectName(QStringLiteral("m_Contents"));
    horizontalLayout->addWidget(m_contents);
    verticalLayout->addWidget(m_frame);
    return verticalLayout;
}

} // namespace kvon
