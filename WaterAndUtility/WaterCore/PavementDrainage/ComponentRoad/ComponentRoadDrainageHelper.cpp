/*
 * Turns a road's cross-sections into drainage data: gutter low points, cross and longitudinal
 * slopes, gutter properties and catchment strips along the road. The create functions return null
 * unless the road is a component road with a section source, so the constructor can use the road
 * unchecked. Queries snap the station to the alignment's ends, read the section there and work on
 * its top faces in offset and height; results in model coordinates also need the road's location
 * at that station. A GutterAtStation found at one station is looked up again by component id in
 * neighbouring sections to build the strip.
 */
#include "ComponentRoadDrainageHelper.h"

#include "SuperelevatedSections.h"
#include "../Utils/KeyPositions.h"
#include "../../Rules/InletAnalysisRule.h"
#include "../../Utils/SectionHighLowPoints.h"

#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/RoadComponentGeomDataAtStation.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Styles/ComponentModelStyles.h>
#include <Styles/ComponentRoadSectionSource.h>
#include <Styles/StyleManager.h>

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace kvon {

namespace {

namespace cm = vrex::api::ComponentModel;
using WaterCore::RoadUtils::SectionFace;
using WaterCore::RoadUtils::SectionHighLowPoint;
using WaterCore::RoadUtils::getSectionHighAndLowPoints;
using WaterCore::RoadUtils::isValidFace;

// Compared with squared values, so lengths, heights and slopes up to about 1e-5 count as zero.
constexpr double crdhSquareTolerance = 1.0000000000000002e-10;

// The rise runs from start to end but the run is absolute, so the sign says whether the face
// climbs toward its end, whichever side of the centre it lies on. From (-2, 0) to (-4, -0.08)
// gives -0.04. A vertical face gives 0, the same as a level one.
double crdhSlope(const SectionFace& face)
{
    const double run = std::fabs(face.end.first - face.start.first);
    return run > 0.0 ? (face.end.second - face.start.second) / run : 0.0;
}

// Both ends are included and may come in either order, so an offset at a shared corner lies in
// both faces and the first one searched wins.
bool crdhContains(const SectionFace& face, double offset)
{
    return std::min(face.start.first, face.end.first) <= offset && offset <= std::max(face.start.first, face.end.first);
}

bool crdhBetween(double value, double a, double b) { return std::min(a, b) <= value && value <= std::max(a, b); }

// The pointer leads into section.parts and lasts only as long as that section. An index that is
// negative or past the end gives null.
const cm::CrossSectionPart* crdhPart(const cm::AssemblyCrossSection& section, const SectionFace& face)
{
    return face.componentIndex >= 0 && static_cast<size_t>(face.componentIndex) < section.parts.size()
               ? &section.parts[face.componentIndex]
               : nullptr;
}

// Matches the kind anywhere in the definition id, with case respected. A face without a component
// matches no kind.
bool crdhIs(const cm::AssemblyCrossSection& section, const SectionFace& face, const wchar_t* kind)
{
    const cm::CrossSectionPart* part = crdhPart(section, face);
    return part && part->definitionId.find(kind) != std::wstring::npos;
}

// Zero stands for "no component", which is why the lookups by id refuse zero.
uint64_t crdhId(const cm::AssemblyCrossSection& section, const SectionFace& face)
{
    const cm::CrossSectionPart* part = crdhPart(section, face);
    return part ? static_cast<uint64_t>(part->id) : 0;
}

bool crdhZero(double v) { return v * v <= crdhSquareTolerance; }

} // namespace

ComponentRoadDrainageHelper::ComponentRoadDrainageHelper(std::shared_ptr<const ModelCore::IRoadModel> road,
                                                         std::shared_ptr<ComponentRoadSectionSource> sections)
    : m_road(std::move(road)), m_sections(std::move(sections)), m_rule(std::make_shared<InletAnalysisRule>())
{
    // Without an alignment m_hasRange is not set here, and snapStation then hands stations back
    // unchanged.
    if (const auto alignment = m_road->horizontalGeometry()) {
        m_rangeStart = alignment->getStartStation();
        m_rangeEnd = alignment->getEndStation();
        m_hasRange = true;
    }
    // Stations with an unrecognised code stay in the list as type 0. They matter:
    // getBracketingSuperelevationStations refuses a pair whose nearer neighbour is one of them.
    if (const auto superelevation = m_road->superelevation())
        for (const auto& critical : superelevation->criticalStations())
            m_superelevation.emplace_back(critical.station, superelevationStationType(critical.code));
    // The rule is given an empty path when the core services are not registered.
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    m_rule->initialize(services ? services->resourceDataPath() : std::wstring());
}

ComponentRoadDrainageHelper::~ComponentRoadDrainageHelper() = default;

std::shared_ptr<ComponentRoadDrainageHelper>
ComponentRoadDrainageHelper::create(const std::shared_ptr<const ModelCore::IRoadModel>& road)
{
    // For a null road or one that is not a component road, toComponentRoad returns null, and the
    // other overload turns that into a null helper.
    return create(road, ComponentRoadUtils::toComponentRoad(road));
}

std::shared_ptr<ComponentRoadDrainageHelper>
ComponentRoadDrainageHelper::create(const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                    std::shared_ptr<ComponentRoadSectionSource> sections)
{
    // This must come before the next statement, which dereferences the road, and it is what lets
    // the constructor do the same.
    if (!road || !road->isComponentRoad() || !sections)
        return nullptr;
    return std::shared_ptr<ComponentRoadDrainageHelper>(
        new ComponentRoadDrainageHelper(road, SuperelevatedSectionSource::wrap(*road, std::move(sections))));
}

int ComponentRoadDrainageHelper::superelevationStationType(int code)
{
    // The high 16 bits hold the phase, the low 16 the type. 0x00020003 is phase 2, type 3 and
    // gives 3; 0x00030003 has a phase outside 1 and 2 and gives 0.
    const int phase = code >> 16, type = code & 0xFFFF;
    return (phase == 1 || phase == 2) && type >= 2 && type <= 5 ? type : 0;
}

// Pulls a station lying up to 0.001 outside the alignment back onto its end, so rounding does not
// lose the end section. With a range of 0 to 100, 100.0005 becomes 100 while 100.002 stays as it
// is and is left to the section source.
double ComponentRoadDrainageHelper::snapStation(double station) const
{
    if (!m_hasRange)
        return station;
    if (station < m_rangeStart && (m_rangeStart - station) * (m_rangeStart - station) <= 1e-6)
        return m_rangeStart;
    if (station > m_rangeEnd && (station - m_rangeEnd) * (station - m_rangeEnd) <= 1e-6)
        return m_rangeEnd;
    return station;
}

// The common gate for reading a section: true means it was found and reports itself valid. On
// false the contents of `section` should not be used.
bool ComponentRoadDrainageHelper::sectionAt(double station, cm::AssemblyCrossSection& section) const
{
    return m_sections && m_sections->sectionAt(snapStation(station), section) && section.valid();
}

// Appends to `points` without clearing it, and returns true even when the section has no gutter
// low point. False means that the section or its high and low points could not be had.
bool ComponentRoadDrainageHelper::getKeyPointsAtStation(double station, std::vector<GutterKeyPoint>& points) const
{
    cm::AssemblyCrossSection section;
    std::vector<SectionHighLowPoint> found;
    if (!sectionAt(station, section) || !getSectionHighAndLowPoints(section, found))
        return false;
    const auto gutterFace = [](const SectionFace& f) { return f.kind == cm::FaceKind_Gutter; };
    for (size_t i = 0; i < found.size(); ++i) {
        const SectionHighLowPoint& p = found[i];
        // Type 2 marks a low point and type 1 a high one throughout this code. The low point must
        // touch a gutter face on at least one hand.
        if (p.type != 2 || !(gutterFace(p.before) || gutterFace(p.after)))
            continue;
        // Where both neighbours are gutter faces, the one before the point supplies the component.
        const SectionFace& gutter = gutterFace(p.before) ? p.before : p.after;
        // A low point inside one gutter component (between two of its own
        // faces on both hands) is no flow line of its own.
        const bool sameBefore =
            i == 0 || (gutterFace(p.before) && found[i - 1].after.componentIndex == p.before.componentIndex);
        // At either end of the list the missing neighbour counts as the same component, so a point
        // that stands alone in the list is skipped by the next test.
        const bool sameAfter = i + 1 == found.size()
                               || (gutterFace(p.after) && p.after.componentIndex == found[i + 1].before.componentIndex);
        if (sameBefore && sameAfter)
            continue;
        const cm::CrossSectionPart* part = crdhPart(section, gutter);
        // Component id 0 cannot be looked up again later, so such a point is not reported.
        if (!part || part->id == 0)
            continue;
        points.push_back({p.point, !part->flipped, static_cast<uint64_t>(part->id)});
    }
    return true;
}

bool ComponentRoadDrainageHelper::getCrossDirAtStation(double station, double offset, Vec2d& direction) const
{
    // The result is {1, fall}, the fall being measured toward increasing offset. False leaves
    // `direction` untouched.
    cm::AssemblyCrossSection section;
    std::vector<SectionFace> left, right;
    if (!sectionAt(station, section) || !section.getFacesAboveGround(left, right))
        return false;
    // An empty face stands in where a side has none. It must outlive the references below, which
    // may be bound to it.
    const SectionFace none;
    // The left list runs from the outer edge to the centre and the right list from the centre out,
    // so these are the two faces that meet in the middle.
    const SectionFace& lastLeft = left.empty() ? none : left.back();
    const SectionFace& firstRight = right.empty() ? none : right.front();
    // Both middle faces run out from the centre: the same sign is a crown
    // (or a valley), and a structure anywhere across the two middle faces
    // stands level across, out to their outer ends. A lane turned level
    // reads a rounding's rise: it counts as level.
    const auto rises = [](const SectionFace& face) { return crdhSlope(face) > 1e-9; };
    // With the left face falling from 0 to -4 and the right from 0 to 4, offsets from -4 to 4 are
    // all level. On a straight cross fall one face rises outward and the other does not, so the
    // test fails and the face's own slope is used.
    if (isValidFace(lastLeft) && isValidFace(firstRight) && rises(lastLeft) == rises(firstRight)
        && crdhBetween(offset, lastLeft.end.first, firstRight.end.first)) {
        direction = {1.0, 0.0};
        return true;
    }
    // The explicit return type keeps this returning a reference to the stored face rather than a
    // copy. Offset 0 is searched on the right.
    const auto faceAt = [&](double x) -> const SectionFace& {
        for (const SectionFace& f : x >= 0.0 ? right : left)
            if (crdhContains(f, x))
                return f;
        return none;
    };
    // Looks 0.001 to each hand of the offset. If one face climbs outward and the other does not,
    // the offset sits on a crest or in a valley, where no single slope applies.
    const SectionFace& before = faceAt(offset - 0.001);
    const SectionFace& after = faceAt(offset + 0.001);
    if (isValidFace(before) && isValidFace(after) && (crdhSlope(before) > 0.0) != (crdhSlope(after) > 0.0)) {
        direction = {1.0, 0.0};
        return true;
    }
    const SectionFace& at = faceAt(offset);
    // Slopes run outward on both sides, so the right one is negated to measure fall toward
    // increasing offset. A right face from (0, 0) to (4, -0.08) has slope -0.02 and gives {1,
    // 0.02}; its mirror on the left gives {1, -0.02}. An offset over no valid face is level.
    const double slope = isValidFace(at) ? (offset >= 0.0 ? -crdhSlope(at) : crdhSlope(at)) : 0.0;
    direction = {1.0, slope};
    return true;
}

bool ComponentRoadDrainageHelper::getLevelCrownElevations(double a, double b,
                                                          std::vector<std::pair<double, double>>& crowns) const
{
    // On false the caller's list is kept; past this point it is replaced, and an empty list is
    // still a success.
    if (!m_road || !m_sections)
        return false;
    crowns.clear();
    for (const auto& [station, type] : m_superelevation) {
        // Type 3 is the level crown. The bounds may come in either order, and a station exactly at
        // one of them is left out.
        if (type != 3 || !(std::min(a, b) < station && station < std::max(a, b)))
            continue;
        Vec3d point;
        Vec2d cross, grade;
        bool curve = false;
        const bool onProfile = WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::locationAtStation(*m_road, station, point, cross,
                                                                                    curve, grade);
        // The elevation is the road's own at that station, or 0 when the road cannot be located
        // there; the station is listed either way.
        crowns.emplace_back(station, onProfile ? point.z : 0.0);
    }
    return true;
}

double ComponentRoadDrainageHelper::getLongitudinalSlope(double station) const
{
    Vec3d point;
    Vec2d cross, grade;
    bool curve = false;
    // A failed lookup gives 0, which callers cannot tell from a level road.
    if (!m_road || !WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::locationAtStation(*m_road, snapStation(station), point, cross,
                                                                         curve, grade))
        return 0.0;
    // The sign is dropped, so a grade of (1, -0.03) and one of (1, 0.03) both give 0.03. A grade
    // with almost no horizontal part gives 0 instead of dividing by it.
    return grade.x * grade.x > crdhSquareTolerance ? std::fabs(grade.y / grade.x) : 0.0;
}

// Finds the first recognised station at or beyond x and pairs it with the one just before it in
// the list, which relies on the list ascending by station. With type 2 at 100 and type 3 at 150, x
// = 120 gives that pair; x = 90 or x = 100 gives false, as nothing precedes the first station.
bool ComponentRoadDrainageHelper::getBracketingSuperelevationStations(double x, SuperelevationStation& first,
                                                                      SuperelevationStation& second) const
{
    const auto known = [](int type) { return type >= 2 && type <= 5; };
    for (size_t i = 0; i < m_superelevation.size(); ++i) {
        const auto& [station, type] = m_superelevation[i];
        // Amounts to x being no more than 1e-5 past the station, so an x on a station takes it as
        // the second of the pair.
        if (!known(type) || !(x < station - 1e-5 || (x - station) * (x - station) <= crdhSquareTolerance))
            continue;
        // The immediate neighbour decides: an unrecognised type there, or the same type as this
        // one, ends the search with false rather than looking further back.
        if (i == 0 || !known(m_superelevation[i - 1].second) || m_superelevation[i - 1].second == type)
            return false;
        first = m_superelevation[i - 1];
        second = m_superelevation[i];
        return true;
    }
    return false;
}

// Tells whether a lies on the side of the level crown at b that the superelevation list marks as
// away from it. False when b is not within 1e-5 of a type 3 station.
bool ComponentRoadDrainageHelper::isAwayFromLevelCrown(double a, double b) const
{
    size_t i = 0;
    while (i < m_superelevation.size()
           && !(m_superelevation[i].second == 3
                && (m_superelevation[i].first - b) * (m_superelevation[i].first - b) <= crdhSquareTolerance))
        ++i;
    if (i == m_superelevation.size())
        return false;
    // The first type 2 or type 4 from here on settles the side. With type 3 at 150 and type 4 at
    // 200, b = 150 and a = 120 give true; were the later station type 2, only an a above 150
    // would.
    for (size_t k = i; k < m_superelevation.size(); ++k) {
        const int type = m_superelevation[k].second;
        if (type == 2)
            return a > b;
        if (type == 4)
            return a < b;
    }
    // With neither type ahead, the answer is the one for type 2.
    return a > b;
}

// Adds a station 0.1 before and 0.1 after each level crown, not the crown itself, so sections are
// read on both sides of the change. A crown at 50 between 0 and 100 adds 49.9 and 50.1.
void ComponentRoadDrainageHelper::addLevelCrownStations(double a, double b, std::vector<double>& stations) const
{
    bool added = false;
    for (const auto& [station, type] : m_superelevation) {
        if (type != 3)
            continue;
        for (const double s : {station - 0.1, station + 0.1})
            if (std::min(a, b) < s && s < std::max(a, b)) {
                // Each of the pair is tested by itself, so a crown close to a or b may add just
                // one.
                stations.push_back(s);
                added = true;
            }
    }
    // Nothing added means the caller's list is left as it came, without sorting or removing near
    // duplicates.
    if (!added)
        return;
    std::sort(stations.begin(), stations.end());
    std::vector<double> kept;
    // Of stations within 1e-5 of the last one kept, only the first survives, so no section is
    // sampled twice for rounding alone.
    for (const double s : stations)
        if (kept.empty() || (s - kept.back()) * (s - kept.back()) > crdhSquareTolerance)
            kept.push_back(s);
    stations.swap(kept);
}

// The elevation is a height in the section, not a model elevation: the road's own height is not
// added. False leaves it untouched.
bool ComponentRoadDrainageHelper::getSurfaceElevationAtOffset(double station, double offset, double& elevation) const
{
    cm::AssemblyCrossSection section;
    std::vector<SectionFace> left, right;
    if (!sectionAt(station, section) || !section.getFacesAboveGround(left, right))
        return false;
    for (const SectionFace& f : offset < 0.0 ? left : right) {
        const double run = f.end.first - f.start.first;
        // Near-vertical faces are passed over, since they have no single height at an offset and
        // would divide by almost zero.
        if (run * run > crdhSquareTolerance && crdhContains(f, offset)) {
            // Linear along the face: from (2, -0.04) to (6, -0.12), offset 3 gives -0.04 - 0.08 *
            // 1 / 4 = -0.06.
            elevation = f.start.second + (f.end.second - f.start.second) * (offset - f.start.first) / run;
            return true;
        }
    }
    return false;
}

// Brackets the offset between two crests on its side, takes the first low point between them,
// finds the gutter face holding it and then gathers that component's hydraulic values. A false
// return may still have set result.leftSide; the other fields change only on success.
bool ComponentRoadDrainageHelper::getGutterInfoAtStation(double station, double offset, double halfWidth,
                                                         GutterAtStation& result) const
{
    cm::AssemblyCrossSection section;
    std::vector<SectionFace> left, right;
    if (!m_road || !sectionAt(station, section) || !section.getFacesAboveGround(left, right))
        return false;
    const bool leftSide = offset < 0.0;
    result.leftSide = leftSide;
    std::vector<SectionHighLowPoint> points;
    // Only the offset's own side is passed on, so crests and low points across the centreline
    // cannot be picked.
    if (!getSectionHighAndLowPoints(leftSide ? left : std::vector<SectionFace>(),
                                    leftSide ? std::vector<SectionFace>() : right, points))
        return false;
    // The side's faces from the centreline out.
    std::vector<SectionFace> side = leftSide ? std::vector<SectionFace>(left.rbegin(), left.rend()) : right;
    if (side.empty())
        return false;

    // The first point strictly right of the offset; the points have to ascend in offset for this
    // and the scans below. An offset at or beyond the last point, or more than 1e-5 before the
    // first, has nothing to bracket it.
    size_t p = 0;
    while (p < points.size() && !(points[p].point.x > offset))
        ++p;
    if (p == points.size() || offset < points.front().point.x - 1e-5)
        return false;
    // c1 is the nearest crest at or left of the offset, c2 the nearest at or right of it, and s
    // the first low point between. With crests at 0 and 6 and a low at 5, an offset of 4 gives
    // exactly these three.
    int c1 = -1, c2 = -1, s = -1;
    for (int k = static_cast<int>(p); k >= 0 && c1 < 0; --k)
        if (points[k].type == 1 && points[k].point.x <= offset)
            c1 = k;
    for (size_t k = p; k < points.size() && c2 < 0; ++k)
        if (points[k].type == 1 && points[k].point.x >= offset)
            c2 = static_cast<int>(k);
    if (c1 < 0 || c2 < 0)
        return false;
    for (int k = c1 + 1; k < c2 && s < 0; ++k)
        if (points[k].type == 2)
            s = k;
    if (s < 0)
        return false;
    const double low = points[s].point.x, x1 = points[c1].point.x, x2 = points[c2].point.x;

    // The face must hold the low point and lie wholly between the crests. Gutter faces belonging
    // to a lane or sidewalk definition are excluded by name.
    int f = -1;
    for (size_t k = 0; k < side.size() && f < 0; ++k) {
        const SectionFace& face = side[k];
        if (face.kind == cm::FaceKind_Gutter && !crdhIs(section, face, L"Lane") && !crdhIs(section, face, L"Sidewalk")
            && crdhContains(face, low) && crdhBetween(face.start.first, x1, x2) && crdhBetween(face.end.first, x1, x2))
            f = static_cast<int>(k);
    }
    if (f < 0)
        return false;
    const SectionFace& gutterFace = side[f];
    // The offset may miss the face by up to halfWidth from either end. A gutter from 5 to 5.6 with
    // a half width of 0.3 accepts offsets from about 4.7 to 5.9.
    if (!crdhContains(gutterFace, offset) && !(std::fabs(gutterFace.start.first - offset) <= halfWidth)
        && !(std::fabs(gutterFace.end.first - offset) <= halfWidth))
        return false;
    const cm::CrossSectionPart* part = crdhPart(section, gutterFace);
    if (!part || part->id == 0)
        return false;

    // Built apart and copied out at the end, so no failure can leave a half-filled gutter with the
    // caller.
    GutterAtStation gutter;
    gutter.leftSide = leftSide;
    gutter.componentId = static_cast<uint64_t>(part->id);
    gutter.station = station;
    gutter.flowOffset = low;
    // True when the component is flipped on the left or unflipped on the right. It decides below
    // which way the neighbouring pavement is sought.
    gutter.sameSide = part->flipped == leftSide;
    // What may stand beside the gutter as the draining surface: pavement and surface faces, and
    // those of lanes and sidewalks whatever their kind.
    const auto bounds = [&](const SectionFace& face) {
        return face.kind == cm::FaceKind_Pavement || face.kind == cm::FaceKind_Surface || crdhIs(section, face, L"Lane")
               || crdhIs(section, face, L"Sidewalk");
    };
    const SectionFace* pavement = nullptr;
    // Here the draining surface is the nearest one toward the centre. The edge value is 1 when no
    // pavement or lane lies beyond the gutter and 0 when one does.
    if (gutter.sameSide) {
        bool paved = false;
        for (size_t k = f + 1; k < side.size(); ++k)
            paved = paved || side[k].kind == cm::FaceKind_Pavement || crdhIs(section, side[k], L"Lane");
        gutter.edge = paved ? 0 : 1;
        for (int k = f - 1; k >= 0 && !pavement; --k)
            if (bounds(side[k]))
                pavement = &side[k];
    } else {
        // The mirrored case: the surface is sought outward, and the edge value is 2 when nothing
        // between the centre and the gutter could drain to it.
        bool bounded = false;
        for (int k = f - 1; k >= 0; --k)
            bounded = bounded || bounds(side[k]);
        gutter.edge = bounded ? 0 : 2;
        for (size_t k = f + 1; k < side.size() && !pavement; ++k)
            if (bounds(side[k]))
                pavement = &side[k];
    }
    if (pavement) {
        const double run = std::fabs(pavement->end.first - pavement->start.first);
        // Only the steepness is kept, so the direction of fall is lost. A vertical face gives 0,
        // which fillGutterDefaults later replaces with the rule's cross slope.
        gutter.gutter.SX = run > 0.0 ? std::fabs((pavement->end.second - pavement->start.second) / run) : 0.0;
    }
    cm::Assembly assembly;
    std::wstring material;
    // If the assembly cannot be loaded the material stays empty, and slope and width are left for
    // the defaults to fill where they are zero.
    if (ComponentRoadUtils::loadAssemblyAtStation(m_sections, snapStation(station), assembly)) {
        const cm::Toolkit& toolkit = m_sections->toolkit();
        gutter.gutter.SW = ComponentRoadUtils::getComponentParameterValue(toolkit, assembly, gutter.componentId,
                                                                          L"GutterSlope");
        gutter.gutter.Width = ComponentRoadUtils::getComponentParameterValue(toolkit, assembly, gutter.componentId,
                                                                             L"GutterWidth");
        material = ComponentRoadUtils::getComponentMaterialId(toolkit, assembly, gutter.componentId);
    }
    // The component's material (its own, else its definition's) names the
    // rule's surface where the rule knows it; else the definition does.
    gutter.gutter.Manning = m_rule->manningCoefficient(m_rule->componentSurfaceMaterial(part->definitionId, material));
    gutter.gutter.LongtitudeSlope = getLongitudinalSlope(station);
    // Has to follow the assignments above: it replaces zeros with the rule's values and converts
    // the width from metres to feet.
    ComponentRoadUtils::fillGutterDefaults(*m_rule, gutter.gutter);
    result = gutter;
    return true;
}

// Finds this gutter again in another section by component id, then the crests around it and the
// low point it drains to. The three outputs are set together, on success only.
bool GutterAtStation::findCatchmentPoints(const cm::AssemblyCrossSection& section, Vec2d& firstCrest,
                                          Vec2d& secondCrest, Vec2d& lowPoint) const
{
    std::vector<SectionFace> left, right;
    if (!section.getFacesAboveGround(left, right))
        return false;
    const SectionFace* gutterFace = nullptr;
    for (const auto* list : {&left, &right})
        for (const SectionFace& face : *list) {
            const double rise = face.end.second - face.start.second;
            // Takes the component's first face that rises or falls by more than 1e-5; level faces
            // are passed over. Id 0 matches nothing.
            if (!gutterFace && crdhId(section, face) == componentId && componentId != 0
                && rise * rise > crdhSquareTolerance)
                gutterFace = &face;
        }
    if (!gutterFace)
        return false;
    // The middle of the gutter face is the reference: crests are sought to both sides of it, and
    // the low point may not lie above it.
    const Vec2d m{0.5 * (gutterFace->start.first + gutterFace->end.first),
                  0.5 * (gutterFace->start.second + gutterFace->end.second)};
    std::vector<SectionHighLowPoint> points;
    if (!getSectionHighAndLowPoints(left, right, points))
        return false;
    size_t p = 0;
    while (p < points.size() && !(points[p].point.x > m.x))
        ++p;
    if (p == points.size() || m.x < points.front().point.x - 1e-5)
        return false;
    // The outermost points serve as crests where no true high point lies on that side, as at the
    // edge of the section.
    Vec2d b1 = points.front().point, b2 = points.back().point;
    for (size_t k = p; k-- > 0;)
        if (points[k].type == 1 && points[k].point.x < m.x) {
            b1 = points[k].point;
            break;
        }
    for (size_t k = p; k < points.size(); ++k)
        if (points[k].type == 1 && points[k].point.x > m.x) {
            b2 = points[k].point;
            break;
        }
    // The low point must touch a gutter face, be no more than 1e-5 higher than the middle of the
    // face, and lie between the crests.
    const auto isLow = [&](const SectionHighLowPoint& q) {
        return q.type == 2
               && (q.before.kind == vrex::api::ComponentModel::FaceKind_Gutter
                   || q.after.kind == vrex::api::ComponentModel::FaceKind_Gutter)
               && q.point.y <= m.y + 1e-5 && crdhBetween(q.point.x, b1.x, b2.x);
    };
    const SectionHighLowPoint* low = nullptr;
    // Searches leftward from the middle first and turns right only if that finds nothing, so a low
    // point on the left wins even when one on the right is nearer.
    for (size_t k = p; k-- > 0 && !low;)
        if (isLow(points[k]))
            low = &points[k];
    for (size_t k = p; k < points.size() && !low; ++k)
        if (isLow(points[k]))
            low = &points[k];
    if (!low)
        return false;
    lowPoint = low->point;
    // The first crest is the one toward the centreline and the second the outer one, on both sides
    // of the road, so strips keep the same order along their length.
    firstCrest = leftSide ? b2 : b1;
    secondCrest = leftSide ? b1 : b2;
    return true;
}

// Reads the sections from start to end and joins the gutter's crests into a polygon, with its low
// points as the flow line. `start` and `end` are swapped into order and then pulled in to the
// stretch around the gutter's station where the gutter exists.
bool ComponentRoadDrainageHelper::sampleSectionsBetweenStations(double& start, double& end,
                                                                const GutterAtStation& gutter, GeometryBuffer& polygon,
                                                                std::vector<std::pair<double, Vec3d>>& flow) const
{
    if (!m_road || !m_sections)
        return false;
    if (start > end)
        std::swap(start, end);
    // Our sections change only where zones and tapers do, which the kept
    // components do not tell: examine them every metre and at both ends.
    const double a = snapStation(start), b = snapStation(end);
    std::vector<double> stations;
    // Stops just short of b, which is then added once. From 0 to 2.5 this gives 0, 1, 2 and 2.5;
    // equal ends give a single station.
    for (double s = a; s < b - 1e-9; s += 1.0)
        stations.push_back(s);
    stations.push_back(b);
    addLevelCrownStations(start, end, stations);

    std::map<double, std::array<Vec2d, 3>> samples;
    bool seen = false;
    for (size_t i = 0; i < stations.size(); ++i) {
        // Each station answers for the interval up to the next one, and the last for what remains
        // up to `end`.
        const double s = stations[i], h = i + 1 < stations.size() ? stations[i + 1] : end;
        cm::AssemblyCrossSection section;
        if (!sectionAt(s, section))
            continue;
        // Both ends are included, so a gutter standing exactly on a sampled station belongs to the
        // interval before it and to the one after.
        const bool here = crdhBetween(gutter.station, s, h);
        seen = seen || here;
        std::array<Vec2d, 3> found;
        if (gutter.findCatchmentPoints(section, found[0], found[1], found[2])) {
            samples[s] = found;
        } else if (here) {
            // Without the gutter at its own station there is no strip to build.
            return false;
        } else if (seen) {
            // Past the gutter, the first section without it closes the strip at the previous
            // station. With stations 0 to 10, the gutter at 5 and gaps at 2 and 8, the strip runs
            // from 3 to 7.
            if (i > 0)
                end = stations[i - 1];
            break;
        } else {
            // Before the gutter is reached a gap throws away all earlier samples, because the
            // strip must be continuous up to the gutter, and moves the start to the next station.
            samples.clear();
            if (i + 1 < stations.size())
                start = stations[i + 1];
        }
    }
    if (samples.empty())
        return false;
    // Where the end sample lies within 0.1 of its neighbour, it takes over the neighbour's crests
    // but keeps its own low point. This avoids a sudden change of width over a very short piece;
    // with fewer than three samples nothing is altered.
    if (samples.size() >= 3) {
        auto first = samples.begin(), second = std::next(first);
        if (second->first - first->first <= 0.1) {
            first->second[0] = second->second[0];
            first->second[1] = second->second[1];
        }
        auto last = std::prev(samples.end()), before = std::prev(last);
        if (last->first - before->first <= 0.1) {
            last->second[0] = before->second[0];
            last->second[1] = before->second[1];
        }
    }
    flow.clear();
    std::vector<Vec3d> leftSide, rightSide;
    for (const auto& [s, found] : samples) {
        Vec3d point;
        Vec2d cross, grade;
        bool curve = false;
        // A station the road cannot locate is left out of both edges and the flow line, so the
        // three stay in step.
        if (!WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::locationAtStation(*m_road, s, point, cross, curve, grade))
            continue;
        const auto at = [&](const Vec2d& p) {
            // The offset runs along the cross direction in plan and the section height is added to
            // the road's elevation.
            return Vec3d{point.x + cross.x * p.x, point.y + cross.y * p.x, point.z + p.y};
        };
        leftSide.push_back(at(found[0]));
        rightSide.push_back(at(found[1]));
        flow.emplace_back(s, at(found[2]));
    }
    if (leftSide.empty())
        return false;
    polygon = ComponentRoadUtils::makeStripPolygon(leftSide, rightSide);
    return true;
}

namespace {

// The pointer is into section.parts and lives no longer than the section. `index` is written only
// when a part is found.
const cm::CrossSectionPart* crdhPartById(const cm::AssemblyCrossSection& section, uint64_t id, size_t* index = nullptr)
{
    for (size_t k = 0; k < section.parts.size(); ++k)
        if (id != 0 && static_cast<uint64_t>(section.parts[k].id) == id) {
            if (index)
                *index = k;
            return &section.parts[k];
        }
    return nullptr;
}

// The inner and outer ends of the component's top in the section; false
// when no face of the top surface is its own.
bool crdhTopEnds(const cm::AssemblyCrossSection& section, size_t index, Vec2d& inner, Vec2d& outer)
{
    // Ends are judged by distance from the centreline, so the result does not depend on the side
    // or on the direction of a face.
    std::vector<SectionFace> left, right;
    if (!section.getFacesAboveGround(left, right))
        return false;
    bool found = false;
    for (const auto* list : {&left, &right})
        for (const SectionFace& face : *list) {
            if (face.componentIndex != static_cast<int>(index))
                continue;
            for (const auto& p : {face.start, face.end}) {
                const Vec2d q{p.first, p.second};
                // The first point seen becomes both ends, whatever the caller's variables held;
                // later ones replace them only when strictly nearer or farther.
                if (!found || std::fabs(q.x) < std::fabs(inner.x))
                    inner = q;
                if (!found || std::fabs(q.x) > std::fabs(outer.x))
                    outer = q;
                found = true;
            }
        }
    return found;
}

// Returns -1 for an empty outline. Of equally near vertices the first wins.
int64_t crdhNearestVertex(const cm::CrossSectionPart& part, const Vec2d& p)
{
    int64_t best = -1;
    double distance = 0.0;
    for (size_t k = 0; k < part.outline.size(); ++k) {
        const double d = std::hypot(part.outline[k].first - p.x, part.outline[k].second - p.y);
        if (best < 0 || d < distance) {
            best = static_cast<int64_t>(k);
            distance = d;
        }
    }
    return best;
}

// The component's top inner end in model coordinates at a station.
bool crdhInnerTopAt(const ModelCore::IRoadModel& road, const ComponentRoadSectionSource& sections, uint64_t id,
                    double station, Vec3d& point)
{
    cm::AssemblyCrossSection section;
    size_t index = 0;
    Vec3d origin;
    Vec2d cross, grade, inner, outer;
    bool curve = false;
    // The order matters: the part lookup sets the index that crdhTopEnds needs. The station is
    // used as given, so one just past the road's end may fail, which the caller allows for.
    if (!sections.sectionAt(station, section) || !crdhPartById(section, id, &index)
        || !crdhTopEnds(section, index, inner, outer)
        || !WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::locationAtStation(road, station, origin, cross,
                                                                                         curve, grade))
        return false;
    point = {origin.x + cross.x * inner.x, origin.y + cross.y * inner.x, origin.z + inner.y};
    return true;
}

// What the road's sections give of one component at a station: its
// outline in model coordinates, the section's frame, the ends of its top
// and the way it runs along the road (over 0.05 m either side).
bool crdhComponentGeometry(const ModelCore::IRoadModel& road, const ComponentRoadSectionSource& sections,
                           uint64_t id, double station, ModelCore::RoadComponentGeomDataAtStation& data)
{
    cm::AssemblyCrossSection section;
    size_t index = 0;
    Vec3d origin;
    Vec2d cross, grade;
    bool curve = false;
    if (!sections.sectionAt(station, section) || !section.valid())
        return false;
    const cm::CrossSectionPart* part = crdhPartById(section, id, &index);
    // An empty outline is refused, as it would give geometry without vertices.
    if (!part || part->outline.empty()
        || !WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::locationAtStation(road, station, origin, cross,
                                                                                         curve, grade))
        return false;
    data = ModelCore::RoadComponentGeomDataAtStation();
    data.component = std::make_shared<cm::CrossSectionPart>(*part);
    // The last word is the station without its sign, in thousandths and rounded: 12.3456 becomes
    // 12346.
    data.words = {id, index, part->flipped ? 1u : 0u, static_cast<uint64_t>(std::llround(std::fabs(station) * 1000.0))};
    // Columns: the offset axis, the height axis, the direction of travel,
    // the origin; the inverse of a rotation is its transpose.
    const Vec2d along{-cross.y, cross.x};
    data.sectionToModel = {cross.x, cross.y, 0, 0, 0, 0, 1, 0, along.x, along.y, 0, 0, origin.x, origin.y, origin.z, 1};
    // The inverse's translation is the origin turned into section axes and negated, so the origin
    // maps back to zero.
    const double tx = -(cross.x * origin.x + cross.y * origin.y), ty = -origin.z,
                 tz = -(along.x * origin.x + along.y * origin.y);
    data.modelToSection = {cross.x, 0, along.x, 0, cross.y, 0, along.y, 0, 0, 1, 0, 0, tx, ty, tz, 1};
    for (size_t k = 0; k < part->outline.size(); ++k) {
        const auto& [x, y] = part->outline[k];
        ModelCore::RCompVertexData3d vertex;
        vertex.keys = {id, k, 0};
        vertex.values = {origin.x + cross.x * x, origin.y + cross.y * x, origin.z + y};
        vertex.section = {x, y};
        vertex.names = {Utf8ToW(part->name)};
        data.vertices.push_back(std::move(vertex));
    }
    // A component with no face on top leaves both indices at their defaults; the rest of the data
    // is still filled.
    Vec2d inner, outer;
    if (crdhTopEnds(section, index, inner, outer)) {
        data.firstIndex = crdhNearestVertex(*part, inner);
        data.secondIndex = crdhNearestVertex(*part, outer);
    }
    // Its rise along the road: between its top's inner ends either side,
    // over their plan distance (longer or shorter than the alignment's on
    // a curve), one-sided at the road's ends.
    constexpr double run = 0.05;
    Vec3d here, ahead, behind;
    const bool hasHere = crdhInnerTopAt(road, sections, id, station, here);
    const bool hasAhead = crdhInnerTopAt(road, sections, id, station + run, ahead);
    const bool hasBehind = crdhInnerTopAt(road, sections, id, station - run, behind);
    // The section at the station itself stands in for a missing neighbour. If it ends up on both
    // hands, or no pair remains, the rise stays 0.
    const Vec3d* from = hasBehind ? &behind : hasHere ? &here : nullptr;
    const Vec3d* to = hasAhead ? &ahead : hasHere ? &here : nullptr;
    double rise = 0.0;
    if (from && to && from != to) {
        const double plan = std::hypot(to->x - from->x, to->y - from->y);
        // With ends 0.1 apart in plan and 0.002 apart in height, the rise is 0.02, positive when
        // climbing with the station.
        rise = plan > 0.0 ? (to->z - from->z) / plan : 0.0;
    }
    data.direction.keys = {id, 0, 0};
    data.direction.values = {cross.x, cross.y, rise};
    data.direction.names = {Utf8ToW(part->name)};
    return true;
}

} // namespace

bool ComponentRoadDrainageHelper::getComponentVertexAtStation(uint64_t componentId, double station, Vec2d& v,
                                                              Vec2d& w) const
{
    ModelCore::RoadComponentGeomDataAtStation data;
    if (!m_road || !m_sections || !crdhComponentGeometry(*m_road, *m_sections, componentId, snapStation(station), data)
        || !data.isValid())
        return false;
    // The three values are the cross direction in plan and the rise along the road. `v` receives
    // the first two, `w` the plan length and the rise. Both are left alone on failure.
    const auto& [x, y, third] = data.direction.values;
    v = {x, y};
    w = {std::sqrt(x * x + y * y), third};
    return true;
}

namespace ComponentRoadUtils {

// Makes the slopes positive and puts the rule's value wherever one is zero within 1e-5. Call it
// once per gutter: the width arrives in metres and leaves in feet, so a second call would convert
// it again.
void fillGutterDefaults(InletAnalysisRule& rule, analysis::GutterInfo& gutter)
{
    gutter.SX = std::fabs(gutter.SX);
    if (crdhZero(gutter.SX))
        gutter.SX = rule.crossSlopeX();
    gutter.SW = std::fabs(gutter.SW);
    if (crdhZero(gutter.SW))
        gutter.SW = rule.crossSlopeW();
    // The conversion comes before the zero test, because the rule's width is put in unconverted. A
    // width of 0.6 m becomes about 1.97 ft.
    gutter.Width = UnitConverter::MetersToUnit(UOM_Foot, gutter.Width);
    if (crdhZero(gutter.Width))
        gutter.Width = rule.gutterWidth();
    if (crdhZero(gutter.Manning))
        gutter.Manning = rule.manningCoefficient(std::wstring());
}

// Goes out along the left points and back along the right ones, so the edges do not cross. Left A,
// B and right C, D give A, B, D, C, A.
GeometryBuffer makeStripPolygon(const std::vector<Vec3d>& left, const std::vector<Vec3d>& right)
{
    // One place more than the points, for the closing vertex.
    GeometryBuffer ring(static_cast<int>(left.size() + right.size() + 1), GeometryBuffer::Dim_XYZ, false);
    ring.SetGeometryType(GeometryBuffer::GT_Polygon);
    bool started = false;
    const auto add = [&](const Vec3d& p) {
        if (started)
            ring.LineTo(p.x, p.y, p.z);
        else
            ring.MoveTo(p.x, p.y, p.z);
        started = true;
    };
    for (const Vec3d& p : left)
        add(p);
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        add(*it);
    if (!left.empty())
        ring.LineTo(left.front().x, left.front().y, left.front().z);
    return ring;
}

// Gives a plain assembly style its instantiated form. Any other style, and one that cannot be
// instantiated, comes back unchanged, so the result can always replace the input.
std::wstring handleRoadStyle(const std::wstring& style)
{
    StyleType type = StyleType(0);
    if (StyleManager::IsInstancedStyle(style)) {
        // Already an instantiated assembly style, so there is nothing to do.
        if (ComponentModel::AssemblyStyle::AssemblyStyleFromInstancedStyle(style))
            return style;
        // An instance that does not parse or names no style type keeps type 0.
        bool ok = false;
        const Dom body = Dom::FromJson(ToUtf8(style), &ok);
        if (ok && body.has("styleType"))
            type = Style::GetType(Utf8ToW(body["styleType"].asString()));
    } else {
        type = StyleManager::StyleTypeFromID(style);
    }
    if (type != ComponentModel::AssemblyStyle::GetType())
        return style;
    const auto library = ContentManagement::ContentManager::Instance().top();
    if (!library)
        return style;
    const StyleManager manager(library);
    const std::wstring instantiated = ComponentModel::AssemblyStyle::Instantiate(style, manager, false);
    return instantiated.empty() ? style : instantiated;
}

std::shared_ptr<ComponentRoadSectionSource> toComponentRoad(std::shared_ptr<const ModelCore::IRoadModel> road)
{
    if (!road || !road->isComponentRoad())
        return nullptr;
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const StyleManager* styles = services ? services->stylePreviewManager() : nullptr;
    // A style manager can only have come from the services, so the single test also guards the
    // call on `services`.
    return styles ? SuperelevatedSectionSource::forRoad(*road, *styles, services->activeDatabase()) : nullptr;
}

bool getParameterValue(const cm::Toolkit& toolkit, const cm::Reference& component, const std::wstring& name,
                       double& value)
{
    // The first name containing the wanted text wins, in the map's alphabetical order, so
    // "GutterSlope" also matches a longer name around it. `value` is written only on a match.
    std::map<std::string, double> parameters;
    if (!toolkit.evaluateParameters(component, parameters))
        return false;
    // Our definitions spell their values in camel case: the test ignores case.
    const QString wanted = QString::fromStdWString(name);
    for (const auto& [key, evaluated] : parameters)
        if (QString::fromStdString(key).contains(wanted, Qt::CaseInsensitive)) {
            value = evaluated;
            return true;
        }
    return false;
}

namespace {

bool crdhReference(const cm::Assembly& assembly, uint64_t id, cm::Reference& found)
{
    // The first list is searched before the second, and the reference is copied out because both
    // lists may be temporaries.
    for (const auto& list : {assembly.references(), assembly.secondReferences()})
        for (const cm::Reference& reference : list)
            if (id != 0 && static_cast<uint64_t>(reference.id) == id) {
                found = reference;
                return true;
            }
    return false;
}

} // namespace

// A component or parameter that is missing gives 0, the same as a real zero; fillGutterDefaults
// treats both as "use the rule's value".
double getComponentParameterValue(const cm::Toolkit& toolkit, const cm::Assembly& assembly, uint64_t componentId,
                                  const std::wstring& name)
{
    cm::Reference reference;
    double value = 0.0;
    return crdhReference(assembly, componentId, reference) && getParameterValue(toolkit, reference, name, value)
               ? value
               : 0.0;
}

std::wstring getComponentMaterialId(const cm::Toolkit& toolkit, const cm::Assembly& assembly, uint64_t componentId)
{
    cm::Reference reference;
    // An empty id means that the component is not in the assembly, or whatever the toolkit returns
    // for one without a material.
    return crdhReference(assembly, componentId, reference) ? toolkit.getMaterialId(reference) : std::wstring();
}

bool findComponentBeyondOffset(const std::shared_ptr<const ComponentRoadSectionSource>& placement, bool left,
                               double station, double offset, double extra, uint64_t& componentId)
{
    cm::AssemblyCrossSection section;
    std::vector<SectionFace> leftFaces, rightFaces;
    if (!placement || !placement->sectionAt(station, section) || !section.getFacesAboveGround(leftFaces, rightFaces))
        return false;
    // Moves `extra` farther from the centre, then lets `left` alone choose the side. Offset 3 with
    // extra 0.5 probes 3.5, or -3.5 on the left; the sign of the offset itself is dropped.
    double probe = std::fabs(offset > 0.0 ? offset + extra : offset - extra);
    if (left)
        probe = -probe;
    // The component on top there; else one whose box reaches it (a vertical
    // curb face holds no offset of its own).
    for (const SectionFace& face : left ? leftFaces : rightFaces)
        if (isValidFace(face) && crdhContains(face, probe) && crdhId(section, face) != 0) {
            componentId = crdhId(section, face);
            return true;
        }
    for (const cm::CrossSectionPart& part : section.parts)
        if (part.id != 0 && part.flipped == left && part.min[0] <= probe && probe <= part.max[0]) {
            componentId = static_cast<uint64_t>(part.id);
            return true;
        }
    return false;
}

bool loadAssemblyAtStation(std::shared_ptr<const ComponentRoadSectionSource> placement, double station,
                           cm::Assembly& assembly)
{
    // A null source gives false. The station is passed on as it is, so the caller snaps it first
    // if it may lie just past the road's end.
    return placement && placement->assemblyAt(station, assembly);
}

} // namespace ComponentRoadUtils

} // namespace kvon
