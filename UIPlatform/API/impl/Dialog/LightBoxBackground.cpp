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

    m_cover = new QFrame(m_mainWindow, Qt::Tool | Qt::FramelessWindowHint);
    m_cover->setObjectName(QStringLiteral("LightBoxBackground"));
    m_shade = new QFrame(m_cover);
    m_cover->setAttribute(Qt::WA_TranslucentBackground);
    // A shade, not a window to work in: it must not take the activation
    // (and the keyboard) from the main window or the dialog.
    m_cover->setAttribute(Qt::WA_ShowWithoutActivating);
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
    const QRect area = m_mainWindow->geometry();
    m_cover->setGeometry(area);
    if (m_shade)
        m_shade->setGeometry(0, 0, area.width(), area.height());
}

bool LightBoxBackground::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        update();
    return QObject::eventFilter(watched, event);
}

} // namespace uiplatform
} // namespace kvon
