/*
 * Registers a creator for road draw tools while the user session module is loaded and removes it
 * on unload. The creator chooses the tool from the settings at each call and keeps no state.
 */
#include "RoadsHighwaysUiPluginUserSessionModule.h"

#include "Tools/ComponentRoadDrawTool.h"
#include "Tools/DesignRoadDrawTool.h"
#include "Tools/RampDrawTool.h"

#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DrawToolFactory.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Log.h>

namespace kvon {

RoadsHighwaysUiPluginUserSessionModule::RoadsHighwaysUiPluginUserSessionModule() = default;
RoadsHighwaysUiPluginUserSessionModule::~RoadsHighwaysUiPluginUserSessionModule() = default;

void RoadsHighwaysUiPluginUserSessionModule::onLoad()
{
    // An earlier creator (another plug-in, or this one loaded twice) stays.
    if (!DrawToolFactory::RegisterDrawToolCreator(ClassType_Road, &createRoadDrawTool))
        KVON_LOG(Log::Warning, "Roads plug-in: a draw tool creator for roads is registered already; it stays.");
}

void RoadsHighwaysUiPluginUserSessionModule::onUnload()
{
    DrawToolFactory::UnRegisterDrawToolCreator(ClassType_Road);
}

// Static, so its address can be registered without a module instance. Nothing here keeps the new
// tool; the caller receives the only pointer to it.
DrawToolBase* RoadsHighwaysUiPluginUserSessionModule::createRoadDrawTool(
    const std::shared_ptr<DrawToolSettings>& settings)
{
    if (!settings)
        return nullptr;
    // Component-based wins over constraint-based.
    if (settings->componentBased()) {
        // Ramps are a special case of component-based roads, so they are tested first. Settings
        // that are both component-based and constraint-based never reach the design road tool.
        if (RampDrawTool::IsRampSettings(settings))
            return new RampDrawTool(settings);
        return new ComponentRoadDrawTool(settings);
    }
    if (settings->constraintBased())
        return new DesignRoadDrawTool(settings);
    return nullptr;
}

} // namespace kvon
