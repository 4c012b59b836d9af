#pragma once

// Inlets placed along one grade of a road so that the gutter's spread stays
// within the allowable spread: a virtual inlet of the rule's default size is
// analysed at trial stations (its catchment back to the previous inlet and
// the bypass arriving from it); the farthest acceptable station becomes the
// next inlet. Where even the shortest step spreads too far, the stretch is a
// defective drainage region. Stations, offsets and steps are metres.

#include "InletData.h"

#include <WaterAndUtility/WaterCore/Analysis/CatchmentAnalysisComponents.h>
#include <WaterAndUtility/WaterCore/Utils/RoadUtils.h>

#include <Oriv_Platform/Units/UnitTypes.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

namespace api {
class CoreModel;
}
namespace ModelCore {
class IRoadModel;
}
namespace WaterCore::PavementDrainageStandardsUtils {
struct PavementDrainageRuleInfo;
}
class Database;
class PavementInletAnalysisWorkflow;
class RoadLineProvider;

struct DefectiveDrainageRegion {
    double startStation = 0.0;
    double endStation = 0.0;
};

class PavementInletSpacingWorkflow {
public:
    using RoadLocation = WaterCore::RoadUtils::RoadLocation;

    struct BypassInformation {
        double bypassFlow = 0.0;
        uint64_t gutterKey = 0; // the gutter component of a component road, else 0
    };
    enum InletPlacementOptionType { Regular = 0, RangeEnd = 1, InletAtZoneEnd = 2 };

    PavementInletSpacingWorkflow(api::CoreModel* model, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                 const WaterCore::PavementDrainageStandardsUtils::PavementDrainageRuleInfo& rule);
    virtual ~PavementInletSpacingWorkflow();

    // The inlets between two high/low points, appended in ascending station
    // order; the bypass leaving the last inlet replaces `bypass`.
    bool calculateInletPositionsBetweenStations(const RoadLocation& start, const RoadLocation& end,
                                                std::vector<RoadLocation>& positions,
                                                std::vector<DefectiveDrainageRegion>& defects,
                                                std::vector<BypassInformation>& bypass);

    double laneWidth() const { return m_laneWidth; }
    double minimumStep() const { return m_minStep; }
    const InletData& templateInlet() const { return m_inlet; }

private:
    struct Trial;

    void initInlet(const WaterCore::PavementDrainageStandardsUtils::PavementDrainageRuleInfo& rule);
    bool calculateInletPositionsWithinZone(PavementInletAnalysisWorkflow& workflow, const RoadLocation& a,
                                           const RoadLocation& b, const RoadLocation& c,
                                           const std::vector<BypassInformation>& incoming,
                                           InletPlacementOptionType option, std::vector<RoadLocation>& positions,
                                           std::vector<DefectiveDrainageRegion>& defects, RoadLocation& lastInlet,
                                           std::vector<BypassInformation>& bypass);
    bool calcFirstInletFromHighestPoint(const RoadLocation& low, const RoadLocation& high,
                                        PavementInletAnalysisWorkflow& workflow,
                                        const std::vector<BypassInformation>& incoming, int direction,
                                        RoadLocation& first, std::vector<DefectiveDrainageRegion>& defects,
                                        std::vector<BypassInformation>& bypass);
    bool analyzeInletAtStation(PavementInletAnalysisWorkflow& workflow, double station, double a, double b,
                               const std::vector<BypassInformation>& incoming, double& spread,
                               std::vector<BypassInformation>& bypass);

    api::CoreModel* m_model = nullptr;
    Database* m_db = nullptr;
    std::shared_ptr<const ModelCore::IRoadModel> m_road;
    std::shared_ptr<RoadLineProvider> m_roadLines;
    double m_laneWidth = 0.0;
    double m_longitudinalOffset = 0.0;
    UnitCulture m_culture = UC_Metric;
    std::string m_sizeId, m_familyId;
    InletData m_inlet;
    double m_maxSpacing = 0.0;
    double m_minStep = 5.0;
    double m_structureClearance = 2.0;
    analysis::CatchmentConfig m_config;
};

} // namespace kvon
