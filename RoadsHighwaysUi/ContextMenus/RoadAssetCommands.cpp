#include "RoadAssetCommands.h"

#include "RoadMenuSupport.h"

#include <Oriv_ModelCore/IRoadModel.h>

namespace kvon::RoadAssetCommands {

const char* const DrainageNotAvailable = "Drainage design is not available yet.";
const char* const RightOfWayNotAvailable = "Right-of-way sites are not available yet.";

namespace {

bool racNotAvailable(const std::shared_ptr<ModelCore::IRoadModel>& road, bool available, const char* message)
{
    if (!road)
        return false;
    if (!available)
        roadmenu::refuse(message);
    // No service to call: nothing is made, whatever is available.
    return false;
}

} // namespace

// The water library registers no service yet: no drainage network, culvert
// or pipe sizing can be made.
bool isDrainageDesignAvailable() { return false; }

// The site-design core offers removals only, no right-of-way site.
bool isRightOfWayAvailable() { return false; }

bool addCulverts(const std::shared_ptr<ModelCore::IRoadModel>& road, NavToolBase*, RoadAssetMenuKind)
{
    return racNotAvailable(road, isDrainageDesignAvailable(), DrainageNotAvailable);
}

bool addDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    return racNotAvailable(road, isDrainageDesignAvailable(), DrainageNotAvailable);
}

bool deleteDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road, NavToolBase*, RoadAssetMenuKind)
{
    return racNotAvailable(road, isDrainageDesignAvailable(), DrainageNotAvailable);
}

bool sizeDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road, RoadAssetMenuKind)
{
    return racNotAvailable(road, isDrainageDesignAvailable(), DrainageNotAvailable);
}

bool addRightOfWay(const std::shared_ptr<ModelCore::IRoadModel>& road, NavToolBase* tool, RoadAssetMenuKind)
{
    if (!tool)
        return false;
    return racNotAvailable(road, isRightOfWayAvailable(), RightOfWayNotAvailable);
}

} // namespace kvon::RoadAssetCommands
