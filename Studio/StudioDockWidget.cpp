#include "StudioDockWidget.h"

#include <Studio/StudioMainWindow.h>

#include <Framework/KvonApplication.h>

namespace kvon {

StudioDockWidget::StudioDockWidget(const QString& title, const QString& objectName, Qt::DockWidgetAreas allowedAreas,
                                   Qt::DockWidgetArea area, bool keepPlacement, StudioMainWindow* window,
                                   QSettings* settings, int dockType)
    : DockWidget(title, objectName, allowedAreas, area, keepPlacement, window, settings)
    , m_window(window)
    , m_dockType(dockType)
    , m_savedAreas()
{
    // Made before any connection to onRestoreDockability, so that on leaving
    // the home screen the visibility is settled before the areas come back.
    if (m_window)
        connect(m_window, SIGNAL(HomeScreenToggledSig(bool)), this, SLOT(onShowHomeScreen(bool)));
    if (KvonApplication* application = KvonApplication::Instance())
        connect(application, SIGNAL(DocumentClosing(kvon::KvonDocument*)), this, SLOT(onDocumentClose()));
}

StudioDockWidget::~StudioDockWidget() = default;

void StudioDockWidget::setVisible(bool visible)
{
    DockWidget::setVisible(visible);
}

int StudioDockWidget::dockType() const
{
    return m_dockType;
}

void StudioDockWidget::unsetRestoreFlag()
{
    m_restore = false;
}

void StudioDockWidget::showDock(bool show)
{
    if (show && m_window && m_window->HomeScreenActive()) {
        if (!(m_dockType & 2))
            return;
        // Over the home screen there is nothing to dock to. A second show
        // must not save the emptied areas over the dock's own.
        if (!m_savedAreas)
            m_savedAreas = allowedAreas();
        setAllowedAreas(Qt::NoDockWidgetArea);
        setFloating(true);
        setVisible(true);
        connect(m_window, SIGNAL(HomeScreenToggledSig(bool)), this, SLOT(onRestoreDockability(bool)),
                Qt::UniqueConnection);
        return;
    }
    DockWidget::showDock(show);
}

void StudioDockWidget::onShowHomeScreen(bool shown)
{
    if (shown) {
        m_restore = isVisible();
        setVisible(false);
    } else {
        setVisible(m_restore);
        m_restore = false;
    }
}

void StudioDockWidget::onRestoreDockability(bool shown)
{
    if (shown)
        return;
    if (m_savedAreas) {
        setAllowedAreas(m_savedAreas);
        m_savedAreas = Qt::DockWidgetAreas();
    }
    disconnect(m_window, SIGNAL(HomeScreenToggledSig(bool)), this, SLOT(onRestoreDockability(bool)));
}

void StudioDockWidget::onDocumentClose()
{
    m_restore = false;
}

} // namespace kvon
