#include "PavementInletSpacingWorkflow.h"

#include "CompositeInletCatchmentProvider.h"
#include "InletAnalysisHelper.h"
#include "InletAnalysisWorkflow.h"
#include "InletDataHelper.h"

#include <WaterAndUtility/WaterCore/PavementDrainage/ComponentRoad/ComponentRoadDrainageHelper.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/PavementDrainageRuleInfo.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/PavementDrainageUtils.h>
#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelEvaluationEngine/ComponentRoadCurbs.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Styles/ComponentRoadSectionSource.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

constexpr double pisFeetToMetres = 0.3048;
const char pisInletCategory[] = "InletOrAccessStructure";

double pisStation(const PavementInletSpacingWorkflow::RoadLocation& p) { return p.second.x; }

// The bypass carried down the gutter: a styled road's one gutter has no
// key; a component road's the gutter component's, or, where the gutter
// changed component on the way, the stretch's first.
double pisBypassOf(const std::vector<PavementInletSpacingWorkflow::BypassInformation>& list, uint64_t gutter)
{
    for (const auto& entry : list)
        if (entry.gutterKey == gutter)
            return entry.bypassFlow;
    return gutter != 0 && !list.empty() ? list.front().bypassFlow : 0.0;
}

// The wider side collects more water: its spread governs.
bool pisWiderSideIsLeft(const RoadWidthSolver& widths, double from, double to)
{
    double left = 0.0, right = 0.0;
    return widths.getRoadWidths(from, to, left, right) && left > right;
}

} // namespace

PavementInletSpacingWorkflow::PavementInletSpacingWorkflow(api::CoreModel* model,
                                                           const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                                           const WaterCore::PavementDrainageStandardsUtils::PavementDrainageRuleInfo& rule,
                                                           std::shared_ptr<const DrainageContentManager> content)
    : m_model(model), m_content(std::move(content)), m_road(road), m_longitudinalOffset(rule.getLongitudinalOffset())
{
    // A grate until the rule's default inlet is read.
    m_inlet.inletType = InletData::Grate;
    m_inlet.grateLength = 2.0;
    m_inlet.grateWidth = 2.0;
    if (m_road && m_model) {
        std::shared_ptr<RoadData> data;
        InletAnalysisRoadHelper::initRoadLineData(m_model, m_road->id(), data, m_roadLines, m_laneWidth);
    }
    m_db = m_model ? m_model->Db() : nullptr;
    initInlet(rule);
    // The rainfall and return period of the inlet analysis rule.
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    auto inletRule = std::make_shared<InletAnalysisRule>();
    inletRule->initialize(services ? services->resourceDataPath() : std::wstring());
    CompositeInletCatchmentProvider provider(m_model, inletRule);
    provider.getCatchmentConfig(ClassFeatureID(-1, -1), m_config);
}

PavementInletSpacingWorkflow::~PavementInletSpacingWorkflow() = default;

void PavementInletSpacingWorkflow::initInlet(const WaterCore::PavementDrainageStandardsUtils::PavementDrainageRuleInfo& rule)
{
    m_culture = rule.getUnitCulture();
    m_maxSpacing = rule.maxInletSpacing;
    m_minStep = m_culture == UC_Imperial ? 20.0 * pisFeetToMetres : 5.0;
    if (!m_db)
        return;
    if (!m_content)
        m_content = std::make_shared<DrainageContentManager>(m_db, m_culture);
    const DrainageContentManager& content = *m_content;
    content.getPartGuidsFromRuleProperty(pisInletCategory, ToUtf8(rule.getInletGlobalSizeName()),
                                         ToUtf8(rule.getInletGlobalFamilyName()), m_sizeId, m_familyId);
    if (!m_sizeId.empty() && !m_familyId.empty()) {
        InletData data;
        if (!readInletPartData(m_model, m_culture, Utf8ToW(m_familyId), Utf8ToW(m_sizeId), data))
            KVON_LOG(Log::Warning, "Failed to get default size of inlet for inlet spacing driven by analysis...");
        m_inlet = data;
    } else {
        KVON_LOG(Log::Warning,
                 "Failed to get default part family guid and part size guid of inlet for inlet spacing driven by analysis...");
    }
    std::string manholeSize, manholeFamily;
    double length = 0.0, width = 0.0;
    if (content.getPartGuidsFromRuleProperty(pisInletCategory, ToUtf8(rule.getManholeGlobalSizeName()),
                                             ToUtf8(rule.getManholeGlobalFamilyName()), manholeSize, manholeFamily)
        && PavementDrainageUtils::getStructureDimensions(content, Utf8ToW(manholeFamily), Utf8ToW(manholeSize),
                                                         length, width))
        m_structureClearance = width + 0.6;
}

bool PavementInletSpacingWorkflow::calculateInletPositionsBetweenStations(
    const RoadLocation& start, const RoadLocation& end, std::vector<RoadLocation>& positions,
    std::vector<DefectiveDrainageRegion>& defects, std::vector<BypassInformation>& bypass)
{
    using WaterCore::RoadUtils::OnGrade;
    if (!m_model || !m_road || !(pisStation(end) > pisStation(start)) || !(m_maxSpacing > 0.0))
        return false;
    PavementInletAnalysisWorkflow workflow(m_model);
    workflow.setRoadModel(m_road);
    const auto helper = workflow.helper();
    if (!helper)
        return false;
    helper->updateRoadWidthSolver();
    std::vector<Vec2d> breaks;
    if (!helper->zoneStartsBetweenStations(pisStation(start), pisStation(end), breaks))
        return false;
    // A component road's level crowns break its grades too: the outside
    // lane lies level there.
    const auto components = helper->componentHelper();
    std::vector<std::pair<double, double>> crowns;
    if (components && components->getLevelCrownElevations(pisStation(start), pisStation(end), crowns))
        for (const auto& [station, elevation] : crowns)
            breaks.emplace_back(station, elevation);
    std::vector<RoadLocation> sorted{start};
    for (const Vec2d& b : breaks)
        sorted.emplace_back(OnGrade, b);
    sorted.push_back(end);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RoadLocation& l, const RoadLocation& r) { return pisStation(l) < pisStation(r); });
    std::vector<RoadLocation> points;
    for (const RoadLocation& p : sorted)
        if (points.empty() || std::pow(pisStation(p) - pisStation(points.back()), 2) > 1e-8)
            points.push_back(p);
    // Water runs from the higher end.
    if (end.second.y > start.second.y)
        std::reverse(points.begin(), points.end());

    RoadLocation zoneStart = points.front();
    std::vector<BypassInformation> incoming;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const RoadLocation& p = points[k];
        const RoadLocation& m = points[k + 1];
        // Water running on to a level crown from the normal crown's side
        // gets an inlet there.
        const InletPlacementOptionType option =
            k + 2 == points.size()                                                              ? RangeEnd
            : components && components->isAwayFromLevelCrown(pisStation(p), pisStation(m)) ? InletAtZoneEnd
                                                                                              : Regular;
        std::vector<RoadLocation> zone;
        std::vector<BypassInformation> zoneBypass;
        RoadLocation last;
        if (calculateInletPositionsWithinZone(workflow, zoneStart, m, p, incoming, option, zone, defects, last,
                                              zoneBypass)
            && !zone.empty()) {
            positions.insert(positions.end(), zone.begin(), zone.end());
            incoming = zoneBypass;
            zoneStart = last;
            Vec3d centre;
            if (m_road->centrelinePoint(pisStation(last), centre))
                zoneStart.second.y = centre.z;
        }
    }
    bypass = incoming;
    std::stable_sort(positions.begin(), positions.end(),
                     [](const RoadLocation& l, const RoadLocation& r) { return pisStation(l) < pisStation(r); });
    return true;
}

bool PavementInletSpacingWorkflow::calculateInletPositionsWithinZone(
    PavementInletAnalysisWorkflow& workflow, const RoadLocation& a, const RoadLocation& b, const RoadLocation& c,
    const std::vector<BypassInformation>& incoming, InletPlacementOptionType option,
    std::vector<RoadLocation>& positions, std::vector<DefectiveDrainageRegion>& defects, RoadLocation& lastInlet,
    std::vector<BypassInformation>& bypass)
{
    using WaterCore::RoadUtils::OnGrade;
    if (!m_model || !m_road || !m_roadLines || !(m_maxSpacing > 0.0))
        return false;
    const double A = pisStation(a), B = pisStation(b);
    const int t = B > A ? 1 : -1;
    const double L = std::abs(A - B);
    const auto helper = workflow.helper();
    if (!helper || !helper->roadWidthSolver())
        return false;
    helper->setLocationType(OnGrade);
    helper->setLeftSide(pisWiderSideIsLeft(*helper->roadWidthSolver(), std::min(pisStation(c), B),
                                           std::max(pisStation(c), B)));
    const double clearance = 2.0 * m_longitudinalOffset + m_structureClearance;

    const RoadLocation& lower = A < B ? a : b;
    const RoadLocation& higher = A < B ? b : a;
    RoadLocation first;
    std::vector<BypassInformation> firstBypass;
    if (!calcFirstInletFromHighestPoint(lower, higher, workflow, incoming, t, first, defects, firstBypass))
        return false;
    const double N = pisStation(first);
    if ((option == RangeEnd && std::abs(N - B) < clearance)
        || (option != InletAtZoneEnd && std::pow(B - N, 2) <= 1e-8 && std::abs(N - A) < m_maxSpacing - 0.0001)) {
        lastInlet = a;
        bypass = incoming;
        return true;
    }
    positions.push_back(first);

    // Steps from the longest spacing down by the minimum step until every
    // candidate keeps the spread; candidates that kept it in an earlier pass
    // are not compared again.
    double step = m_maxSpacing;
    size_t checked = 0;
    std::vector<double> candidates;
    std::vector<std::vector<BypassInformation>> bypassAt; // per analysed candidate
    bool accepted = false;
    for (;;) {
        candidates.clear();
        bypassAt.clear();
        for (int k = 1;; ++k) {
            const double s = N + k * step * t;
            if (!(std::abs(s - A) < L - 0.0001))
                break;
            candidates.push_back(s);
        }
        bool failed = false;
        for (size_t j = 0; j < candidates.size() && !failed; ++j) {
            const double X = j == 0 ? N : candidates[j - 1], Y = candidates[j];
            const bool check = j >= checked;
            const double allowable =
                check ? helper->allowableSpreadBothSides(Y, helper->locationType(), helper->laneWidthAt(Y, m_laneWidth))
                      : 0.0;
            double spread = 0.0;
            std::vector<BypassInformation> at;
            if (!analyzeInletAtStation(workflow, Y, X, Y, j == 0 ? firstBypass : bypassAt[j - 1], spread, at))
                return false;
            bypassAt.push_back(at);
            if (!check)
                continue;
            if (spread > allowable) {
                failed = true;
                if (step <= m_minStep)
                    defects.push_back({X, Y});
                // A failure inside the end clearance needs no inlet there.
                if (candidates.size() >= 2 && option == RangeEnd && std::abs(Y - B) < clearance)
                    accepted = true;
            } else {
                ++checked;
            }
        }
        if (!candidates.empty() && (!failed || accepted)) {
            accepted = true;
            break;
        }
        step -= m_minStep;
        if (step > 0.0)
            continue;
        if (!candidates.empty())
            return false;
        break;
    }
    lastInlet = first;
    bypass = firstBypass;
    size_t kept = 0; // candidates standing after the first inlet
    if (accepted && (candidates.size() > 1 || std::abs(candidates.front() - B) > m_minStep)) {
        // Only analysed candidates can stand; at the range end none closer
        // than the clearance.
        size_t keep = bypassAt.size();
        if (option == RangeEnd)
            while (keep > 0 && std::abs(candidates[keep - 1] - B) < clearance)
                --keep;
        for (size_t j = 0; j < keep; ++j)
            positions.emplace_back(OnGrade, Vec2d{candidates[j], 0.0});
        if (keep > 0) {
            lastInlet = positions.back();
            bypass = bypassAt[keep - 1];
        }
        kept = keep;
    }
    if (option == InletAtZoneEnd) {
        // An inlet at the zone's end: beyond the last one, or in its place
        // when the two would stand closer than a structure's clearance.
        const double Y = pisStation(positions.back());
        const double X = positions.size() >= 2 ? pisStation(positions[positions.size() - 2]) : A;
        const std::vector<BypassInformation>& atX = kept >= 2 ? bypassAt[kept - 2] : kept == 1 ? firstBypass : incoming;
        const double D = std::abs(Y - B);
        double spread = 0.0;
        std::vector<BypassInformation> atEnd;
        if (D > m_structureClearance + 0.0001) {
            if (!analyzeInletAtStation(workflow, B, Y, B, bypass, spread, atEnd))
                return false;
            positions.push_back(b);
        } else if (D * D > 1e-8) {
            if (!analyzeInletAtStation(workflow, B, X, B, atX, spread, atEnd))
                return false;
            positions.back() = b;
        }
        if (D * D > 1e-8) {
            bypass = atEnd;
            lastInlet = b;
        }
    }
    if (t < 0)
        std::reverse(positions.begin(), positions.end());
    return true;
}

bool PavementInletSpacingWorkflow::calcFirstInletFromHighestPoint(const RoadLocation& low, const RoadLocation& high,
                                                                  PavementInletAnalysisWorkflow& workflow,
                                                                  const std::vector<BypassInformation>& incoming,
                                                                  int direction, RoadLocation& first,
                                                                  std::vector<DefectiveDrainageRegion>& defects,
                                                                  std::vector<BypassInformation>& bypass)
{
    using WaterCore::RoadUtils::OnGrade;
    const auto helper = workflow.helper();
    if (!m_db || !helper || !helper->roadWidthSolver())
        return false;
    const RoadLocation& top = low.second.y >= high.second.y ? low : high;
    const RoadLocation& other = &top == &low ? high : low;
    double g = std::min(std::abs(pisStation(top) - pisStation(other)), m_maxSpacing);
    double h = g, l = 0.0;
    for (;;) {
        const double m = pisStation(top) + g * direction;
        const double a = std::min(pisStation(top), m), b = std::max(pisStation(top), m);
        if (b > pisStation(high) + 1e-9)
            return false;
        const double allowable =
            helper->allowableSpreadBothSides(m, helper->locationType(), helper->laneWidthAt(m, m_laneWidth));
        double spread = 0.0;
        std::vector<BypassInformation> at;
        if (!analyzeInletAtStation(workflow, m, a, b, incoming, spread, at))
            return false;
        if (spread > allowable) {
            if (g <= m_minStep) {
                defects.push_back({pisStation(top), pisStation(top) + direction * m_minStep});
                return false;
            }
            h = g;
            g = (l + h) / 2.0;
            continue;
        }
        l = g;
        if (spread == allowable || h <= l + 0.1 || (l + h) / 2.0 >= m_maxSpacing) {
            bypass = at;
            first = {OnGrade, Vec2d{m, 0.0}};
            return true;
        }
        g = (l + h) / 2.0;
    }
}

bool PavementInletSpacingWorkflow::placeTrialInlet(PavementInletAnalysisWorkflow& workflow, double station,
                                                   const InletData& data, const GutterKeyPoint* gutter)
{
    const auto helper = workflow.helper();
    double w1 = 0.0, w2 = 0.0;
    if (!helper || !helper->roadWidthSolver() || !helper->roadWidthSolver()->getRoadWidths(station, w1, w2))
        return false;
    const double e = data.offsetValue * pisFeetToMetres;
    const bool left = helper->isLeftSide();
    double d = left ? w2 : w1;
    m_trialGutter = 0;
    if (gutter) {
        // On the gutter's flow line, read from the road's own section.
        d = gutter->point.x;
        m_trialGutter = gutter->componentId;
    }
    helper->setInletStation(station);
    helper->setInletOffsets(left ? d + e : d - e, d);
    return true;
}

bool PavementInletSpacingWorkflow::analyzeAtGutters(PavementInletAnalysisWorkflow& workflow, double station,
                                                    double a, double b,
                                                    const std::vector<BypassInformation>& u,
                                                    const std::vector<BypassInformation>& v, const InletData& data,
                                                    bool check, double allowable, double& spread,
                                                    std::vector<BypassInformation>& bypass)
{
    if (a > b)
        std::swap(a, b);
    bypass.clear();
    spread = 0.0;
    const auto helper = workflow.helper();
    if (!helper)
        return false;
    const auto analyse = [&](const GutterKeyPoint* gutter) {
        if (!placeTrialInlet(workflow, station, data, gutter)
            || !updatePlacedInlet(workflow, a, b, pisBypassOf(u, m_trialGutter) + pisBypassOf(v, m_trialGutter), data))
            return false;
        spread = std::max(spread, workflow.spread());
        bypass.push_back({workflow.bypassFlow(), m_trialGutter});
        return true;
    };
    if (!m_road->isComponentRoad())
        return analyse(nullptr);
    // A component road: every gutter of the section at the station takes the
    // trial inlet, each on its own side, fed by its own gutter's bypass.
    const auto components = helper->componentHelper();
    std::vector<GutterKeyPoint> gutters;
    if (!components || !components->getKeyPointsAtStation(station, gutters) || gutters.empty())
        return false;
    const bool side = helper->isLeftSide();
    bool ok = true;
    for (const GutterKeyPoint& gutter : gutters) {
        helper->setLeftSide(gutter.point.x < 0.0);
        if (!analyse(&gutter)) {
            ok = false;
            break;
        }
        if (check && spread > allowable)
            break;
    }
    helper->setLeftSide(side);
    return ok;
}

bool PavementInletSpacingWorkflow::updatePlacedInlet(PavementInletAnalysisWorkflow& workflow, double a, double b,
                                                     double incoming, const InletData& data)
{
    std::shared_ptr<const ModelCore::IRoadModel> road = m_road;
    // A component road's trial inlet drains the gutter on whose flow line
    // it was placed.
    if (m_trialGutter != 0 && workflow.helper())
        return workflow.update(road, workflow.helper()->inletLocation().gutterOffset, a, b, incoming, data,
                               m_config);
    return workflow.update(road, m_roadLines, a, b, incoming, data, m_config);
}

bool PavementInletSpacingWorkflow::analyzeInletAtStation(PavementInletAnalysisWorkflow& workflow, double station,
                                                         double a, double b,
                                                         const std::vector<BypassInformation>& incoming,
                                                         double& spread, std::vector<BypassInformation>& bypass)
{
    return analyzeAtGutters(workflow, station, a, b, incoming, {}, m_inlet, false, 0.0, spread, bypass);
}

bool PavementInletSpacingWorkflow::analyzeSag(PavementInletAnalysisWorkflow& workflow, double station, double a,
                                              double b, const std::vector<BypassInformation>& u,
                                              const std::vector<BypassInformation>& v, const InletData& data,
                                              bool check, double allowable, bool& within,
                                              std::vector<BypassInformation>& bypass)
{
    within = true;
    double spread = 0.0;
    if (!analyzeAtGutters(workflow, station, a, b, u, v, data, check, allowable, spread, bypass))
        return false;
    if (check && !(allowable >= spread))
        within = false;
    return true;
}

bool PavementInletSpacingWorkflow::nextLargerSize(const DrainageContentManager& content, const std::string& familyId,
                                                  const std::string& sizeId, std::string& nextId,
                                                  InletData& next) const
{
    InletData current;
    if (familyId.empty() || sizeId.empty()
        || !readInletPartData(m_model, m_culture, Utf8ToW(familyId), Utf8ToW(sizeId), current))
        return false;
    // Along the gutter and across it (a curb opening: its length and height).
    const auto dims = [](const InletData& d) {
        return d.inletType == InletData::CurbOpening
                   ? std::make_pair(std::max(d.curbOpeningLength, d.structureLength), d.curbHeight)
                   : std::make_pair(d.grateLength, d.grateWidth);
    };
    const auto [t, o] = dims(current);
    for (const std::string& candidate : content.getPartSizeIds(familyId, pisInletCategory)) {
        InletData data;
        if (!readInletPartData(m_model, m_culture, Utf8ToW(familyId), Utf8ToW(candidate), data)
            || data.inletType != current.inletType)
            continue;
        const auto [l, m] = dims(data);
        const bool longer = l > t + 0.0001, wider = m > o + 0.0001;
        const bool sameLength = std::abs(t - l) <= 0.0001, sameWidth = std::abs(o - m) <= 0.0001;
        if (((longer || sameLength) && wider) || (longer && (wider || sameWidth))) {
            nextId = candidate;
            next = data;
            return true;
        }
    }
    return false;
}

void PavementInletSpacingWorkflow::calculateSagInletResizing(SagInletResizingInfo& info)
{
    using WaterCore::RoadUtils::OnGrade;
    info.resized = false;
    if (!m_model || !m_road)
        return;
    const double s = pisStation(info.sagPoint), a = info.rangeStart, b = info.rangeEnd;
    if ((s < a - 0.0001 && s < b - 0.0001) || (s > a + 0.0001 && s > b + 0.0001))
        return;
    PavementInletAnalysisWorkflow workflow(m_model);
    workflow.setRoadModel(m_road);
    const auto helper = workflow.helper();
    if (!helper)
        return;
    const auto sagType = info.sagPoint.first;
    helper->setLocationType(sagType);
    helper->updateRoadWidthSolver();
    if (!helper->roadWidthSolver())
        return;
    helper->setLeftSide(pisWiderSideIsLeft(*helper->roadWidthSolver(), std::min(a, b), std::max(a, b)));
    const double allowable = helper->allowableSpreadBothSides(s, sagType, helper->laneWidthAt(s, m_laneWidth));

    bool within = false;
    std::vector<BypassInformation> sagBypass;
    if (!analyzeSag(workflow, s, a, b, info.startSideBypass, info.endSideBypass, m_inlet, true, allowable, within,
                    sagBypass))
        return;
    if (within) {
        info.resized = true;
        return;
    }
    if (m_sizeId.empty() || m_familyId.empty()) {
        // Nothing to enlarge: the sag stays too wet, say where.
        KVON_LOG(Log::Warning, "The sag inlet at station " << s
                                   << " spreads beyond the allowable spread and its default size is unknown");
        return;
    }
    if (!m_content)
        m_content = std::make_shared<DrainageContentManager>(m_db, m_culture);
    info.partFamilyId = m_familyId;
    std::string current = m_sizeId;
    bool success = false;
    for (;;) {
        std::string nextId;
        InletData next;
        if (!nextLargerSize(*m_content, m_familyId, current, nextId, next))
            break;
        if (!analyzeSag(workflow, s, a, b, info.startSideBypass, info.endSideBypass, next, true, allowable, within,
                        sagBypass))
            break;
        current = nextId;
        if (within) {
            success = true;
            break;
        }
    }
    info.partSizeId = current;
    info.resized = success;
    if (success)
        return;

    InletData sized;
    if (!readInletPartData(m_model, m_culture, Utf8ToW(info.partFamilyId), Utf8ToW(info.partSizeId), sized))
        return;
    // Flanking inlets stand clear of the sag's structures.
    const double F = 2.0 * m_longitudinalOffset + m_structureClearance;
    const double T = 2.0 * (m_longitudinalOffset + m_structureClearance);
    const double dA = std::abs(s - a), dB = std::abs(b - s);
    const bool farIsEnd = dA <= dB;
    const double far = farIsEnd ? b : a, near = farIsEnd ? a : b;
    const std::vector<BypassInformation>& farList = farIsEnd ? info.endSideBypass : info.startSideBypass;
    const std::vector<BypassInformation>& nearList = farIsEnd ? info.startSideBypass : info.endSideBypass;
    auto& farSlot = farIsEnd ? info.secondFlankingInlet : info.firstFlankingInlet;
    auto& nearSlot = farIsEnd ? info.firstFlankingInlet : info.secondFlankingInlet;
    const std::vector<BypassInformation> none;
    const auto sign = [](double x) { return x < 0.0 ? -1.0 : 1.0; };
    // A flank on grade towards `end`, draining it; then the sag again.
    const auto flank = [&](double end, const std::vector<BypassInformation>& list, std::pair<bool, double>& slot,
                           double& f, std::vector<BypassInformation>& out) {
        f = s + sign(end - s) * F;
        slot = {true, f};
        helper->setLocationType(OnGrade);
        const bool ok = analyzeSag(workflow, f, std::min(end, f), std::max(end, f), list, none, m_inlet, false, 0.0,
                                   within, out);
        helper->setLocationType(sagType);
        return ok;
    };
    if (!(std::abs(far - s) > T))
        return;
    double f1 = 0.0, f2 = 0.0;
    std::vector<BypassInformation> f1Bypass, f2Bypass;
    if (!flank(far, farList, farSlot, f1, f1Bypass)
        || !analyzeSag(workflow, s, std::min(f1, near), std::max(f1, near), f1Bypass, nearList, sized, true,
                       allowable, within, sagBypass))
        return;
    if (within) {
        info.resized = true;
        return;
    }
    if (!(std::abs(near - s) > T) || !flank(near, nearList, nearSlot, f2, f2Bypass))
        return;
    if (analyzeSag(workflow, s, std::min(f1, f2), std::max(f1, f2), f1Bypass, f2Bypass, sized, true, allowable,
                   within, sagBypass)
        && within)
        info.resized = true;
}

bool PavementInletSpacingWorkflow::calculateSpacing(std::map<double, std::vector<KeyPositionData>>& positions)
{
    (void)positions; // read only: nothing enters the map
    if (!m_model || !m_road || !m_roadLines || !(m_maxSpacing > 0.0) || !m_db || !m_road->isComponentRoad())
        return false;
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const StyleManager* styles = services ? services->stylePreviewManager() : nullptr;
    const auto alignment = m_road->horizontalGeometry();
    const auto sections = styles ? ComponentRoadSectionSource::ForRoad(*m_road, *styles, m_db) : nullptr;
    if (!sections || !alignment)
        return false;
    // Each region's section and its curbs must read.
    const double start = alignment->getStartStation(), end = alignment->getEndStation();
    const int steps = std::max(1, static_cast<int>(std::ceil((end - start) / m_maxSpacing)));
    for (int i = 0; i <= steps; ++i) {
        vrex::api::ComponentModel::AssemblyCrossSection section;
        ComponentRoadCurbs::Gutter gutters[2];
        if (!sections->sectionAt(start + (end - start) * i / steps, section))
            return false;
        ComponentRoadCurbs::guttersOf(section, gutters);
    }
    return true;
}

} // namespace kvon
