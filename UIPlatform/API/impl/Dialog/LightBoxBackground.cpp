#include <UIPlatform/API/impl/Dialog/LightBoxBackground.h>

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QWidget>

namespace kvon {
namespace uiplatform {

LightBoxBackground::LightBoxBackground()
    : QObject(nullptr)
{
    m_mainWindow = mainWindow();
    // Nothing to dim: a dialog shown before (or without) a main window runs
    // without the shade.
    if (!m_mainWindow)
        return;

    // A translucent top-level window shows black wherever no compositor
    // blends it; a child widget is blended by Qt itself into the window.
    m_cover = new QFrame(m_mainWindow);
    m_cover->setObjectName(QStringLiteral("LightBoxBackground"));
    m_cover->setFrameShape(QFrame::NoFrame);
    m_shade = new QFrame(m_cover);
    m_shade->setStyleSheet(QStringLiteral("background-color: rgba(0,0,0,60%);"));
    update();
    m_cover->show();
    m_mainWindow->installEventFilter(this);
}

LightBoxBackground::~LightBoxBackground()
{
    if (m_mainWindow)
        m_mainWindow->removeEventFilter(this);
    delete m_cover.data();
}

QWidget* LightBoxBackground::mainWindow() const
{
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevels)
        if (widget->inherits("QMainWindow"))
            return widget;
    return nullptr;
}

void LightBoxBackground::update()
{
    if (!m_mainWindow || !m_cover)
        return;
    const QRect area = m_mainWindow->rect();
    m_cover->setGeometry(area);
    if (m_shade)
        m_shade->setGeometry(area);
    m_cover->raise();
}

bool LightBoxBackground::eventFilter(QObject* watched, QEvent* event)
{
    // A child added to the window later (a dock, a tool bar) would lie
    // above the shade: raise it again.
    if (watched == m_mainWindow
        && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        update();
    return QObject::eventFilter(watched, event);
}

} // namespace uiplatform
} // namespace kvon
