#include "DesignViewContext.h"

#include "DesignViewConfigPanel.h"

#include <Framework/KvonApplication.h>

#include <QSettings>

namespace kvon::uiplatform {

namespace {

QSettings* designViewContextSettings()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

} // namespace

DesignViewContext::DesignViewContext(service::UIPlatformFeature* feature)
    : UIContext(feature)
{
}

DesignViewContext::~DesignViewContext()
{
    if (m_panel) {
        if (QSettings* settings = designViewContextSettings())
            m_panel->storeSettings(*settings);
    }
    // The panel names this context as its parent: it goes first.
    m_panel.reset();
}

void DesignViewContext::createPanel(DesignViewConfigModel* model)
{
    if (m_panelCreated)
        return;
    m_panel = std::make_unique<DesignViewConfigPanel>(this, model);
    m_panelCreated = true;
}

void DesignViewContext::showPanel()
{
    if (!m_panel)
        return;
    m_panel->show();
    if (!m_settingsLoaded) {
        if (QSettings* settings = designViewContextSettings())
            m_panel->loadSettings(*settings);
        m_settingsLoaded = true;
    }
}

} // namespace kvon::uiplatform
