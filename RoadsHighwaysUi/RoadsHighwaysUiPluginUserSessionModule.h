#pragma once

// The roads plug-in's part of the user session: while it is loaded, roads
// (class 205) are drawn with the plug-in's road tools.

#include <Oriv_Application/ISessionModule.h>

#include <memory>

namespace kvon {

class DrawToolBase;
class DrawToolSettings;

class RoadsHighwaysUiPluginUserSessionModule : public IUserSessionModule {
public:
    RoadsHighwaysUiPluginUserSessionModule();
    ~RoadsHighwaysUiPluginUserSessionModule() override;

    void onLoad() override;
    void onUnload() override;

    // The road tool the settings ask for (ramp, component road or design
    // road), without parent; null when they ask for none of them.
    static DrawToolBase* createRoadDrawTool(const std::shared_ptr<DrawToolSettings>& settings);
};

} // namespace kvon
