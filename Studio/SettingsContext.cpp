#include "SettingsContext.h"

#include "SunAndSkyPanel.h"

namespace kvon::uiplatform {

SettingsContext::SettingsContext(service::UIPlatformFeature* feature)
    : UIContext(feature)
{
}

SettingsContext::~SettingsContext()
{
    // The panel names this context as its parent: it goes first.
    m_panel.reset();
}

void SettingsContext::createSunAndSkyPanel(SunAndSky* sunAndSky)
{
    if (!m_panel)
        m_panel = std::make_unique<SunAndSkyPanel>(this, sunAndSky);
}

} // namespace kvon::uiplatform
