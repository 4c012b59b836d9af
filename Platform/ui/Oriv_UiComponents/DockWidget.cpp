#include "DockWidget.h"

#include <QFrame>
#include <QMainWindow>
#include <QScrollArea>
#include <QSettings>

namespace kvon {

DockWidget::DockWidget(const QString& title, const QString& objectName, Qt::DockWidgetAreas allowedAreas,
                       Qt::DockWidgetArea area, bool keepPlacement, QMainWindow* mainWindow, QSettings* settings)
    : QDockWidget(title, mainWindow)
    , m_mainWindow(mainWindow)
    , m_settings(settings)
{
    // The window's saved state finds the dock by its object name.
    setObjectName(objectName);
    setAllowedAreas(allowedAreas);
    if (!m_mainWindow)
        return;
    // Qt puts a restored dock where the saved state had it; adding it first
    // would place it twice.
    if (!keepPlacement || !m_mainWindow->restoreDockWidget(this))
        m_mainWindow->addDockWidget(area, this);
}

DockWidget::~DockWidget() = default;

void DockWidget::showDock(bool show)
{
    setVisible(show);
    if (show)
        raise();
}

void DockWidget::setWidgetInScrollArea(QWidget* widget)
{
    if (!widget)
        return;
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(widget);
    QWidget* previous = this->widget();
    setWidget(scroll);
    delete previous;
}

QWidget* DockWidget::widgetInScrollArea() const
{
    const auto* scroll = qobject_cast<const QScrollArea*>(widget());
    return scroll ? scroll->widget() : nullptr;
}

} // namespace kvon
