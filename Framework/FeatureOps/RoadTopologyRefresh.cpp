/*
 * Brings road topology up to date after changes and tells the caller what to redraw. Run feeds the
 * roads to a topology updater and has Collect turn the touched features into classes and regions;
 * MovedRoads wraps Run for moves and extends the caller's list. The results are added to the
 * containers passed in, so several calls can gather into the same ones. Two helpers stand apart:
 * one decides which columns affect topology, the other shows why junctions were refused.
 */
#include "RoadTopologyRefresh.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Data/TransportationBase.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_Tessaly/IPrimitiveScheduler.h>
#include <UIPlatform/API/UITooltipManager.h>

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace kvon {

// Returns the features the updater touched, which may differ from the roads passed in. An empty
// result leaves classes and regions unchanged.
std::set<ClassFeatureID> RoadTopologyRefresh::Run(Database* db, const std::vector<ClassFeatureID>& roads,
                                                  const BBox2d& extent, std::set<short>& classes,
                                                  std::map<short, std::vector<BBox2d>>& regions)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!db || roads.empty())
        return {};
    const std::shared_ptr<ITopologyUpdater> topology = ITopologyUpdater::Create(db, extent);
    if (!topology)
        return {};
    // All roads are added before the single update, so it works on them together.
    for (const ClassFeatureID& road : roads)
        topology->addFeature(road);
    const std::set<ClassFeatureID> touched = topology->update();
    Collect(db, touched, extent, classes, regions);
    return touched;
}

std::set<ClassFeatureID> RoadTopologyRefresh::MovedRoads(Database* db, const std::vector<ClassFeatureID>& roads,
                                                         const BBox2d& extent, std::set<short>& classes,
                                                         std::map<short, std::vector<BBox2d>>& regions,
                                                         std::vector<ClassFeatureID>& moved)
{
    // Run does not test the extent itself; an invalid one ends here, before an updater is created.
    if (!extent.isValid())
        return {};
    const std::set<ClassFeatureID> touched = Run(db, roads, extent, classes, regions);
    if (touched.empty())
        return touched;
    IPrimitiveScheduler::FlushModelPrimitives();
    // Features already in the list are skipped and the order of the earlier entries stays: moved
    // {A, B} with touched {B, C} becomes {A, B, C}.
    for (const ClassFeatureID& feature : touched)
        if (std::find(moved.begin(), moved.end(), feature) == moved.end())
            moved.push_back(feature);
    return touched;
}

// Tells whether a change of this column calls for a topology refresh; for classes other than roads
// and railways none does.
bool RoadTopologyRefresh::IsTopologyColumn(ClassType type, const std::wstring& column)
{
    if (type != ClassType_Road && type != ClassType_Railway)
        return false;
    const std::wstring* shared[] = {&CityFeature::_ElevationOffset(),        &TransportationBase::_ElevationOffsetFrom(),
                                    &TransportationBase::_ElevationOffsetTo(), &TransportationBase::_StackedOrderFrom(),
                                    &TransportationBase::_StackedOrderTo(),    &CityFeature::_ManualStyle(),
                                    &CityFeature::_RuleStyle()};
    for (const std::wstring* name : shared)
        if (column == *name)
            return true;
    // A road class that keeps one count for both directions keeps it in
    // Lanes, as railways do; a railway's own track count overrides its style's.
    if (column == TransportationBase::_Lanes())
        return true;
    // The directional columns do not count for a railway, nor the track count for a road:
    // LanesForward gives true for a road and false for a railway.
    if (type == ClassType_Railway)
        return column == TransportationBase::_Tracks();
    return column == TransportationBase::_LanesForward() || column == TransportationBase::_LanesBackward()
           || column == Road::_ReverseDirection();
}

// Shows one warning for the whole batch. Reasons are compared after translation, so five refusals
// with two different texts give two sentences; an empty list shows nothing.
void RoadTopologyRefresh::TellRefusals(const std::vector<RoadTopology::Refusal>& refusals)
{
    QStringList reasons;
    for (const RoadTopology::Refusal& refusal : refusals) {
        const QString reason = QCoreApplication::translate("Intersection", refusal.reason.c_str());
        if (!reasons.contains(reason))
            reasons << reason;
    }
    if (reasons.isEmpty())
        return;
    const QString text = QCoreApplication::translate("RoadTopologyRefresh",
                                                     "No junction is made where the roads cross: %1 The roads stay whole.")
                             .arg(reasons.join(QLatin1Char(' ')));
    // As long as the other warnings of road commands: long enough to read.
    uiplatform::service::UITooltipManager::ShowBottomTip(MessageBarType::eWarning, text.toStdWString(), 12000);
}

void RoadTopologyRefresh::Collect(const Database* db, const std::set<ClassFeatureID>& touched, const BBox2d& extent,
                                  std::set<short>& classes, std::map<short, std::vector<BBox2d>>& regions)
{
    if (!db)
        return;
    // A road is drawn by the tile holding its middle, which may lie outside
    // the changed extent.
    JunctionCutBacks::AddRoadRegions(db, std::vector<ClassFeatureID>(touched.begin(), touched.end()), regions);
    // Every touched class is reported even when the extent is invalid; only its region is then
    // left out. Two touched roads of one class give one entry in classes but add the extent to
    // that class's regions twice.
    for (const ClassFeatureID& feature : touched) {
        classes.insert(short(feature.classID));
        if (extent.isValid())
            regions[short(feature.classID)].push_back(extent);
    }
}

} // namespace kvon
