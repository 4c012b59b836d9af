#pragma once

// The roads plug-in's part of the user session. Its work is to give the road
// feature class its draw tools (roads, component roads, ramps) through the
// draw-tool factory; neither the factory nor those tools exist yet, so until
// they do a load has nothing to do.

#include <Oriv_Application/ISessionModule.h>

namespace kvon {

class RoadsHighwaysUiPluginUserSessionModule : public IUserSessionModule {
public:
    RoadsHighwaysUiPluginUserSessionModule();
    ~RoadsHighwaysUiPluginUserSessionModule() override;

    void onLoad() override;
    void onUnload() override;
};

} // namespace kvon
