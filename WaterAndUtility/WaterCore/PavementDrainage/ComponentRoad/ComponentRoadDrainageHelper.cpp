#include "ComponentRoadDrainageHelper.h"

#include "../Utils/KeyPositions.h"
#include "../../Rules/InletAnalysisRule.h"
#include "../../Utils/SectionHighLowPoints.h"

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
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

constexpr double crdhSquareTolerance = 1.0000000000000002e-10;

double crdhSlope(const SectionFace& face)
{
    const double run = std::fabs(face.end.first - face.start.first);
    return run > 0.0 ? (face.end.second - face.start.second) / run : 0.0;
}

bool crdhContains(const SectionFace& face, double offset)
{
    return std::min(face.start.first, face.end.first) <= offset && offset <= std::max(face.start.first, face.end.first);
}

bool crdhBetween(double value, double a, double b) { return std::min(a, b) <= value && value <= std::max(a, b); }

const cm::CrossSectionPart* crdhPart(const cm::AssemblyCrossSection& section, const SectionFace& face)
{
    return face.componentIndex >= 0 && static_cast<size_t>(face.componentIndex) < section.parts.size()
               ? &section.parts[face.componentIndex]
               : nullptr;
}

bool crdhIs(const cm::AssemblyCrossSection& section, const SectionFace& face, const wchar_t* kind)
{
    const cm::CrossSectionPart* part = crdhPart(section, face);
    return part && part->definitionId.find(kind) != std::wstring::npos;
}

uint64_t crdhId(const cm::AssemblyCrossSection& section, const SectionFace& face)
{
    const cm::CrossSectionPart* part = crdhPart(section, face);
    return part ? static_cast<uint64_t>(part->id) : 0;
}

// The component's parameter whose name holds `name` (our definitions spell
// theirs in camel case, so the test ignores case); 0 when it has none.
double crdhParameter(const cm::CrossSectionPart& part, const QString& name)
{
    for (const auto& [key, value] : part.parameters)
        if (QString::fromStdString(key).contains(name, Qt::CaseInsensitive))
            return value;
    return 0.0;
}

bool crdhZero(double v) { return v * v <= crdhSquareTolerance; }

} // namespace

ComponentRoadDrainageHelper::ComponentRoadDrainageHelper(std::shared_ptr<const ModelCore::IRoadModel> road,
                                                         std::shared_ptr<ComponentRoadSectionSource> sections)
    : m_road(std::move(road)), m_sections(std::move(sections)), m_rule(std::make_shared<InletAnalysisRule>())
{
    if (const auto alignment = m_road->horizontalGeometry()) {
        m_rangeStart = alignment->getStartStation();
        m_rangeEnd = alignment->getEndStation();
        m_hasRange = true;
    }
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    m_rule->initialize(services ? services->resourceDataPath() : std::wstring());
}

ComponentRoadDrainageHelper::~ComponentRoadDrainageHelper() = default;

std::shared_ptr<ComponentRoadDrainageHelper>
ComponentRoadDrainageHelper::create(const std::shared_ptr<const ModelCore::IRoadModel>& road)
{
    if (!road || !road->isComponentRoad())
        return nullptr;
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const StyleManager* styles = services ? services->stylePreviewManager() : nullptr;
    if (!styles)
        return nullptr;
    return create(road, ComponentRoadSectionSource::ForRoad(*road, *styles, services->activeDatabase()));
}

std::shared_ptr<ComponentRoadDrainageHelper>
ComponentRoadDrainageHelper::create(const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                    std::shared_ptr<ComponentRoadSectionSource> sections)
{
    if (!road || !road->isComponentRoad() || !sections)
        return nullptr;
    return std::shared_ptr<ComponentRoadDrainageHelper>(new ComponentRoadDrainageHelper(road, std::move(sections)));
}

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

bool ComponentRoadDrainageHelper::sectionAt(double station, cm::AssemblyCrossSection& section) const
{
    return m_sections && m_sections->sectionAt(snapStation(station), section) && section.valid();
}

bool ComponentRoadDrainageHelper::getKeyPointsAtStation(double station, std::vector<GutterKeyPoint>& points) const
{
    cm::AssemblyCrossSection section;
    std::vector<SectionHighLowPoint> found;
    if (!sectionAt(station, section) || !getSectionHighAndLowPoints(section, found))
        return false;
    const auto gutterFace = [](const SectionFace& f) { return f.kind == cm::FaceKind_Gutter; };
    for (size_t i = 0; i < found.size(); ++i) {
        const SectionHighLowPoint& p = found[i];
        if (p.type != 2 || !(gutterFace(p.before) || gutterFace(p.after)))
            continue;
        const SectionFace& gutter = gutterFace(p.before) ? p.before : p.after;
        // A low point inside one gutter component (between two of its own
        // faces on both hands) is no flow line of its own.
        const bool sameBefore =
            i == 0 || (gutterFace(p.before) && found[i - 1].after.componentIndex == p.before.componentIndex);
        const bool sameAfter = i + 1 == found.size()
                               || (gutterFace(p.after) && p.after.componentIndex == found[i + 1].before.componentIndex);
        if (sameBefore && sameAfter)
            continue;
        const cm::CrossSectionPart* part = crdhPart(section, gutter);
        if (!part || part->id == 0)
            continue;
        points.push_back({p.point, !part->flipped, static_cast<uint64_t>(part->id)});
    }
    return true;
}

bool ComponentRoadDrainageHelper::getCrossDirAtStation(double station, double offset, Vec2d& direction) const
{
    cm::AssemblyCrossSection section;
    std::vector<SectionFace> left, right;
    if (!sectionAt(station, section) || !section.getFacesAboveGround(left, right))
        return false;
    const SectionFace none;
    const SectionFace& lastLeft = left.empty() ? none : left.back();
    const SectionFace& firstRight = right.empty() ? none : right.front();
    // Both middle faces run out from the centre: the same sign is a crown
    // (or a valley), whose ridge has no fall across. Only the ridge itself,
    // as at any other joint below; the lanes beside it keep their own fall.
    if (isValidFace(lastLeft) && isValidFace(firstRight) && (crdhSlope(lastLeft) > 0.0) == (crdhSlope(firstRight) > 0.0)
        && crdhBetween(offset, std::min(lastLeft.start.first, firstRight.start.first) - 0.001,
                       std::max(lastLeft.start.first, firstRight.start.first) + 0.001)) {
        direction = {1.0, 0.0};
        return true;
    }
    const auto faceAt = [&](double x) -> const SectionFace& {
        for (const SectionFace& f : x >= 0.0 ? right : left)
            if (crdhContains(f, x))
                return f;
        return none;
    };
    const SectionFace& before = faceAt(offset - 0.001);
    const SectionFace& after = faceAt(offset + 0.001);
    if (isValidFace(before) && isValidFace(after) && (crdhSlope(before) > 0.0) != (crdhSlope(after) > 0.0)) {
        direction = {1.0, 0.0};
        return true;
    }
    const SectionFace& at = faceAt(offset);
    const double slope = isValidFace(at) ? (offset >= 0.0 ? -crdhSlope(at) : crdhSlope(at)) : 0.0;
    direction = {1.0, slope};
    return true;
}

bool ComponentRoadDrainageHelper::getLevelCrownElevations(double a, double b,
                                                          std::vector<std::pair<double, double>>& crowns) const
{
    if (!m_road || !m_sections)
        return false;
    crowns.clear();
    for (const auto& [station, type] : m_superelevation) {
        if (type != 3 || !(std::min(a, b) < station && station < std::max(a, b)))
            continue;
        Vec3d point;
        Vec2d cross, grade;
        bool curve = false;
        const bool onProfile = WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::locationAtStation(*m_road, station, point, cross,
                                                                                    curve, grade);
        crowns.emplace_back(station, onProfile ? point.z : 0.0);
    }
    return true;
}

double ComponentRoadDrainageHelper::getLongitudinalSlope(double station) const
{
    Vec3d point;
    Vec2d cross, grade;
    bool curve = false;
    if (!m_road || !WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::locationAtStation(*m_road, snapStation(station), point, cross,
                                                                         curve, grade))
        return 0.0;
    return grade.x * grade.x > crdhSquareTolerance ? std::fabs(grade.y / grade.x) : 0.0;
}

bool ComponentRoadDrainageHelper::getBracketingSuperelevationStations(double x, SuperelevationStation& first,
                                                                      SuperelevationStation& second) const
{
    const auto known = [](int type) { return type >= 2 && type <= 5; };
    for (size_t i = 0; i < m_superelevation.size(); ++i) {
        const auto& [station, type] = m_superelevation[i];
        if (!known(type) || !(x < station - 1e-5 || (x - station) * (x - station) <= crdhSquareTolerance))
            continue;
        if (i == 0 || !known(m_superelevation[i - 1].second) || m_superelevation[i - 1].second == type)
            return false;
        first = m_superelevation[i - 1];
        second = m_superelevation[i];
        return true;
    }
    return false;
}

bool ComponentRoadDrainageHelper::isAwayFromLevelCrown(double a, double b) const
{
    size_t i = 0;
    while (i < m_superelevation.size()
           && !(m_superelevation[i].second == 3
                && (m_superelevation[i].first - b) * (m_superelevation[i].first - b) <= crdhSquareTolerance))
        ++i;
    if (i == m_superelevation.size())
        return false;
    for (size_t k = i; k < m_superelevation.size(); ++k) {
        const int type = m_superelevation[k].second;
        if (type == 2)
            return a > b;
        if (type == 4)
            return a < b;
    }
    return a > b;
}

void ComponentRoadDrainageHelper::addLevelCrownStations(double a, double b, std::vector<double>& stations) const
{
    bool added = false;
    for (const auto& [station, type] : m_superelevation) {
        if (type != 3)
            continue;
        for (const double s : {station - 0.1, station + 0.1})
            if (std::min(a, b) < s && s < std::max(a, b)) {
                stations.push_back(s);
                added = true;
            }
    }
    if (!added)
        return;
    std::sort(stations.begin(), stations.end());
    std::vector<double> kept;
    for (const double s : stations)
        if (kept.empty() || (s - kept.back()) * (s - kept.back()) > crdhSquareTolerance)
            kept.push_back(s);
    stations.swap(kept);
}

bool ComponentRoadDrainageHelper::getSurfaceElevationAtOffset(double station, double offset, double& elevation) const
{
    cm::AssemblyCrossSection section;
    std::vector<SectionFace> left, right;
    if (!sectionAt(station, section) || !section.getFacesAboveGround(left, right))
        return false;
    for (const SectionFace& f : offset < 0.0 ? left : right) {
        const double run = f.end.first - f.start.first;
        if (run * run > crdhSquareTolerance && crdhContains(f, offset)) {
            elevation = f.start.second + (f.end.second - f.start.second) * (offset - f.start.first) / run;
            return true;
        }
    }
    return false;
}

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
    if (!getSectionHighAndLowPoints(leftSide ? left : std::vector<SectionFace>(),
                                    leftSide ? std::vector<SectionFace>() : right, points))
        return false;
    // The side's faces from the centreline out.
    std::vector<SectionFace> side = leftSide ? std::vector<SectionFace>(left.rbegin(), left.rend()) : right;
    if (side.empty())
        return false;

    size_t p = 0;
    while (p < points.size() && !(points[p].point.x > offset))
        ++p;
    if (p == points.size() || offset < points.front().point.x - 1e-5)
        return false;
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
    if (!crdhContains(gutterFace, offset) && !(std::fabs(gutterFace.start.first - offset) <= halfWidth)
        && !(std::fabs(gutterFace.end.first - offset) <= halfWidth))
        return false;
    const cm::CrossSectionPart* part = crdhPart(section, gutterFace);
    if (!part || part->id == 0)
        return false;

    GutterAtStation gutter;
    gutter.leftSide = leftSide;
    gutter.componentId = static_cast<uint64_t>(part->id);
    gutter.station = station;
    gutter.flowOffset = low;
    gutter.sameSide = part->flipped == leftSide;
    const auto bounds = [&](const SectionFace& face) {
        return face.kind == cm::FaceKind_Pavement || face.kind == cm::FaceKind_Surface || crdhIs(section, face, L"Lane")
               || crdhIs(section, face, L"Sidewalk");
    };
    const SectionFace* pavement = nullptr;
    if (gutter.sameSide) {
        bool paved = false;
        for (size_t k = f + 1; k < side.size(); ++k)
            paved = paved || side[k].kind == cm::FaceKind_Pavement || crdhIs(section, side[k], L"Lane");
        gutter.edge = paved ? 0 : 1;
        for (int k = f - 1; k >= 0 && !pavement; --k)
            if (bounds(side[k]))
                pavement = &side[k];
    } else {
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
        gutter.gutter.SX = run > 0.0 ? std::fabs((pavement->end.second - pavement->start.second) / run) : 0.0;
    }
    gutter.gutter.SW = crdhParameter(*part, QStringLiteral("GutterSlope"));
    gutter.gutter.Width = crdhParameter(*part, QStringLiteral("GutterWidth"));
    gutter.gutter.Manning = m_rule->manningCoefficient(m_rule->componentSurfaceMaterial(part->definitionId));
    gutter.gutter.LongtitudeSlope = getLongitudinalSlope(station);
    ComponentRoadUtils::fillGutterDefaults(*m_rule, gutter.gutter);
    result = gutter;
    return true;
}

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
            if (!gutterFace && crdhId(section, face) == componentId && componentId != 0
                && rise * rise > crdhSquareTolerance)
                gutterFace = &face;
        }
    if (!gutterFace)
        return false;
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
    const auto isLow = [&](const SectionHighLowPoint& q) {
        return q.type == 2
               && (q.before.kind == vrex::api::ComponentModel::FaceKind_Gutter
                   || q.after.kind == vrex::api::ComponentModel::FaceKind_Gutter)
               && q.point.y <= m.y + 1e-5 && crdhBetween(q.point.x, b1.x, b2.x);
    };
    const SectionHighLowPoint* low = nullptr;
    for (size_t k = p; k-- > 0 && !low;)
        if (isLow(points[k]))
            low = &points[k];
    for (size_t k = p; k < points.size() && !low; ++k)
        if (isLow(points[k]))
            low = &points[k];
    if (!low)
        return false;
    lowPoint = low->point;
    firstCrest = leftSide ? b2 : b1;
    secondCrest = leftSide ? b1 : b2;
    return true;
}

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
    for (double s = a; s < b - 1e-9; s += 1.0)
        stations.push_back(s);
    stations.push_back(b);
    addLevelCrownStations(start, end, stations);

    std::map<double, std::array<Vec2d, 3>> samples;
    bool seen = false;
    for (size_t i = 0; i < stations.size(); ++i) {
        const double s = stations[i], h = i + 1 < stations.size() ? stations[i + 1] : end;
        cm::AssemblyCrossSection section;
        if (!sectionAt(s, section))
            continue;
        const bool here = crdhBetween(gutter.station, s, h);
        seen = seen || here;
        std::array<Vec2d, 3> found;
        if (gutter.findCatchmentPoints(section, found[0], found[1], found[2])) {
            samples[s] = found;
        } else if (here) {
            return false;
        } else if (seen) {
            if (i > 0)
                end = stations[i - 1];
            break;
        } else {
            samples.clear();
            if (i + 1 < stations.size())
                start = stations[i + 1];
        }
    }
    if (samples.empty())
        return false;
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
        if (!WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::locationAtStation(*m_road, s, point, cross, curve, grade))
            continue;
        const auto at = [&](const Vec2d& p) {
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

namespace ComponentRoadUtils {

void fillGutterDefaults(InletAnalysisRule& rule, analysis::GutterInfo& gutter)
{
    gutter.SX = std::fabs(gutter.SX);
    if (crdhZero(gutter.SX))
        gutter.SX = rule.crossSlopeX();
    gutter.SW = std::fabs(gutter.SW);
    if (crdhZero(gutter.SW))
        gutter.SW = rule.crossSlopeW();
    gutter.Width = UnitConverter::MetersToUnit(UOM_Foot, gutter.Width);
    if (crdhZero(gutter.Width))
        gutter.Width = rule.gutterWidth();
    if (crdhZero(gutter.Manning))
        gutter.Manning = rule.manningCoefficient(std::wstring());
}

GeometryBuffer makeStripPolygon(const std::vector<Vec3d>& left, const std::vector<Vec3d>& right)
{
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

std::wstring handleRoadStyle(const std::wstring& style)
{
    StyleType type = StyleType(0);
    if (StyleManager::IsInstancedStyle(style)) {
        if (ComponentModel::AssemblyStyle::AssemblyStyleFromInstancedStyle(style))
            return style;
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

} // namespace ComponentRoadUtils

} // namespace kvon
