#include "DesignGeometryDef.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/Kernel/Guid.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kvon {

using DesignGeom::HAlignment;
using DesignGeom::HCurve;
using DesignGeom::HCurveType;
using DesignGeom::HPIType;
using DesignGeom::HVertex;
using DesignGeom::PVI;
using DesignGeom::StatusCode;
using DesignGeom::VProfile;

namespace {

bool dgdefFinite(const Dom& value, double& out)
{
    if (!value.isNumber())
        return false;
    out = value.asDouble();
    return std::isfinite(out);
}

// Element identities of a vertex in the stored form: GUID key, id key, fields.
struct DgdefIdField {
    const char* guidKey;
    const char* idKey;
    std::string HVertex::*guid;
    std::uint32_t HVertex::*id;
};

const DgdefIdField dgdefIdFields[] = {
    {"LineGuid", "LineId", &HVertex::lineGuid, &HVertex::lineId},
    {"ArcGuid", "ArcId", &HVertex::arcGuid, &HVertex::arcId},
    {"SpiralInGuid", "SpiralInId", &HVertex::spiralInGuid, &HVertex::spiralInId},
    {"SpiralOutGuid", "SpiralOutId", &HVertex::spiralOutGuid, &HVertex::spiralOutId},
};

bool dgdefFail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

DesignGeometryDef::DesignGeometryDef()
    : m_guid(QString::fromStdString(DesignGeom::makeGuid()).toStdWString()), m_manager(std::make_shared<ConstraintManager>(0))
{
}

DesignGeometryDef::DesignGeometryDef(const DesignGeometryDef& other)
    : IDesignGeometryDef(),
      m_guid(other.m_guid),
      m_reference(other.m_reference),
      m_closed(other.m_closed),
      m_manager(std::make_shared<ConstraintManager>(*other.m_manager)),
      m_zones(other.m_zones)
{
}

DesignGeometryDef& DesignGeometryDef::operator=(const DesignGeometryDef& other)
{
    if (this != &other) {
        m_guid = other.m_guid;
        m_reference = other.m_reference;
        m_closed = other.m_closed;
        m_manager = std::make_shared<ConstraintManager>(*other.m_manager);
        m_zones = other.m_zones;
        m_zonesStamp = NextZonesStamp();
    }
    return *this;
}

uint64_t DesignGeometryDef::NextZonesStamp()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

DesignGeometryDef::~DesignGeometryDef() = default;

void DesignGeometryDef::setReferencePoint(const Vec3d& point, const Database*)
{
    m_reference = point;
}

bool DesignGeometryDef::getDesignGeomElements(std::vector<HCurve>& elements) const
{
    elements = m_manager->horizontal().elements();
    return !elements.empty();
}

double DesignGeometryDef::getMaxRadiusBetweenElements(std::uint32_t first, std::uint32_t second) const
{
    return m_manager->horizontal().getMaxRadiusBetweenElements(first, second);
}

bool DesignGeometryDef::setElementLength(std::uint32_t element, double length)
{
    return m_manager->horizontal().setElementLength(element, length) == StatusCode::Ok;
}

bool DesignGeometryDef::addPICurve(const CONTROL_POINT_ID& id, const CurveValues& values)
{
    return m_manager->horizontal().addPICurve(id.key, values) == StatusCode::Ok;
}

bool DesignGeometryDef::setPICurveValues(const CONTROL_POINT_ID& id, const CurveValues& values)
{
    return m_manager->horizontal().setPICurveValues(id.key, values) == StatusCode::Ok;
}

bool DesignGeometryDef::deletePICurve(const CONTROL_POINT_ID& id)
{
    return m_manager->horizontal().deleteCurve(id.key) == StatusCode::Ok;
}

bool DesignGeometryDef::getPICurveValues(const CONTROL_POINT_ID& id, CurveValues& values) const
{
    const HAlignment& h = m_manager->horizontal();
    if (id.key >= h.vertexCount() || h.vertex(id.key).type == HPIType::None)
        return false;
    values = h.curveValues(id.key);
    return true;
}

bool DesignGeometryDef::moveControlPoint(const CONTROL_POINT_ID& id, const Vec3d& localPoint)
{
    if (!id.horizontal)
        return m_manager->vertical().movePVI(id.key, localPoint.x, localPoint.y) == StatusCode::Ok;
    return m_manager->horizontal().moveControlPoint(ConstraintManager::toKernel(id), Vec2d(localPoint.x, localPoint.y))
           == StatusCode::Ok;
}

void DesignGeometryDef::getConstraintControlIds(int element,
                                                std::vector<std::pair<CONTROL_POINT_ID, std::int32_t>>& ids) const
{
    ids.clear();
    const HAlignment& h = m_manager->horizontal();
    std::size_t first = 0;
    std::size_t last = h.vertexCount();
    if (element >= 0) {
        if (static_cast<std::size_t>(element) >= h.elements().size())
            return;
        const HCurve& c = h.elements()[static_cast<std::size_t>(element)];
        first = c.vertex;
        last = c.vertex + (c.getHCurveType() == HCurveType::Line ? 2 : 1);
    }
    for (const auto& [id, grip] : h.getConstraintControlIds())
        if (id.index >= first && id.index < last)
            ids.emplace_back(ConstraintManager::fromKernel(id), static_cast<std::int32_t>(grip));
}

bool DesignGeometryDef::getControlPoint(const CONTROL_POINT_ID& id, Vec3d& localPoint) const
{
    if (!id.horizontal) {
        double station = 0.0, elevation = 0.0;
        if (!m_manager->vertical().getVerticalControlPoint(ConstraintManager::toKernel(id), station, elevation))
            return false;
        localPoint = Vec3d(station, elevation, 0.0);
        return true;
    }
    Vec2d p;
    if (!m_manager->horizontal().getControlPoint(ConstraintManager::toKernel(id), p))
        return false;
    localPoint = Vec3d(p.x, p.y, 0.0);
    return true;
}

std::vector<DesignGeometryAnnotation> DesignGeometryDef::getAnnotations() const
{
    std::vector<DesignGeometryAnnotation> out;
    const auto& elements = m_manager->horizontal().elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const HCurve& c = elements[i];
        const Vec2d mid = c.pointAt(c.getLength() / 2.0);
        DesignGeometryAnnotation a;
        a.element = static_cast<std::uint32_t>(i);
        a.type = c.getHCurveType();
        a.length = c.getLength();
        a.radius = c.getHCurveType() == HCurveType::Line ? 0.0 : c.getRadius();
        a.position = Vec3d(mid.x, mid.y, 0.0);
        out.push_back(a);
    }
    return out;
}

std::vector<Vec3d> DesignGeometryDef::tessellateModel(double chordTolerance) const
{
    std::vector<Vec3d> out;
    const HAlignment& h = m_manager->horizontal();
    const std::vector<Vec2d> plan = h.tessellate(chordTolerance);
    if (!m_manager->hasProfile()) {
        for (const Vec2d& p : plan)
            out.emplace_back(m_reference.x + p.x, m_reference.y + p.y, m_reference.z);
        return out;
    }
    // The line's heights follow the profile between its points too: a grade
    // break or a vertical curve between two plan points gets points of its
    // own, the curves as chords within the tolerance (a parabola's chord c
    // lies off it by A c^2 / 8 L).
    std::vector<double> breaks;
    const DesignGeom::VProfile& v = m_manager->vertical();
    for (std::size_t i = 0; i < v.getPVICount(); ++i) {
        const DesignGeom::PVI& pvi = v.pvi(i);
        const double change = i > 0 && i + 1 < v.getPVICount() ? std::abs(v.gradeOut(i) - v.gradeIn(i)) : 0.0;
        if (!(pvi.curveLength > 0.0) || !(change > 0.0)) {
            breaks.push_back(pvi.station);
            continue;
        }
        const double chord = std::sqrt(8.0 * pvi.curveLength * chordTolerance / change);
        const int pieces = int(std::clamp(std::ceil(pvi.curveLength / chord), 1.0, 256.0));
        for (int k = 0; k <= pieces; ++k)
            breaks.push_back(pvi.station - pvi.curveLength / 2.0 + pvi.curveLength * k / pieces);
    }
    std::sort(breaks.begin(), breaks.end());
    auto add = [&](const Vec2d& p, double station, bool known) {
        double z = m_reference.z, elevation = 0.0;
        if (known && m_manager->getElevationAtStation(station, elevation))
            z = elevation;
        out.emplace_back(m_reference.x + p.x, m_reference.y + p.y, z);
    };
    double previous = -std::numeric_limits<double>::infinity();
    for (const Vec2d& p : plan) {
        double station = 0.0;
        const bool known = m_manager->getStationAtPoint(Vec3d(p.x, p.y, 0.0), station);
        if (known && std::isfinite(previous))
            for (auto b = std::upper_bound(breaks.begin(), breaks.end(), previous + 1e-6);
                 b != breaks.end() && *b < station - 1e-6; ++b) {
                Vec2d at;
                if (h.pointAt(*b, at))
                    add(at, *b, true);
            }
        add(p, station, known);
        if (known)
            previous = station;
    }
    return out;
}

Dom DesignGeometryDef::toDom() const
{
    Dom dom = Dom::Object();
    dom["Version"] = 1;
    dom["Guid"] = QString::fromStdWString(m_guid).toStdString();
    Dom& ref = dom["ReferencePoint"];
    ref = Dom::Array();
    ref.append(m_reference.x);
    ref.append(m_reference.y);
    ref.append(m_reference.z);
    dom["Closed"] = m_closed;
    const HAlignment& h = m_manager->horizontal();
    dom["StartStation"] = h.startStation();
    Dom& vertices = dom["Vertices"];
    vertices = Dom::Array();
    for (const HVertex& v : h.vertices()) {
        Dom item = Dom::Object();
        item["X"] = v.point.x;
        item["Y"] = v.point.y;
        if (v.type != HPIType::None) {
            item["Curve"] = static_cast<int>(v.type);
            item["Radius"] = v.radius;
            item["SpiralIn"] = v.spiralLength1;
            item["SpiralOut"] = v.spiralLength2;
        }
        for (const DgdefIdField& f : dgdefIdFields) {
            if ((v.*f.guid).empty())
                continue;
            item[f.guidKey] = v.*f.guid;
            item[f.idKey] = static_cast<std::int64_t>(v.*f.id);
        }
        vertices.append(std::move(item));
    }
    Dom& profile = dom["Profile"];
    profile = Dom::Array();
    for (const PVI& p : m_manager->vertical().pvis()) {
        Dom item = Dom::Object();
        item["Station"] = p.station;
        item["Elevation"] = p.elevation;
        item["CurveLength"] = p.curveLength;
        profile.append(std::move(item));
    }
    // Written only when there are keys, so forms without speeds stay as they were.
    if (const auto& keys = m_manager->designSpeeds().keys(); !keys.empty()) {
        Dom& speeds = dom["DesignSpeeds"];
        speeds = Dom::Array();
        for (const DesignGeom::TransitionKey& k : keys) {
            Dom item = Dom::Object();
            item["Station"] = k.station;
            item["Speed"] = k.speed;
            speeds.append(std::move(item));
        }
    }
    // Written only once set, so roads without superelevation stay as they were.
    if (const auto& se = m_manager->superelevation(); se != ModelCore::Superelevation::Settings()) {
        Dom& item = dom["Superelevation"];
        item = Dom::Object();
        item["Applied"] = se.applied;
        item["MaxRate"] = se.maxRate;
        item["TangentRunoff"] = se.tangentRunoff;
        item["SpiralRunoff"] = se.spiralRunoff;
    }
    if (m_zones.isObject() && m_zones.size() > 0)
        dom["Zones"] = m_zones;
    return dom;
}

void DesignGeometryDef::CarryRoadMembers(const Dom& stored, Dom& written)
{
    if (!stored.isObject() || !written.isObject())
        return;
    // The zones travel with the geometry (the road model edits them there);
    // the components and sublayers are written into the row alone, so the
    // row's are the current ones and an older geometry in memory never
    // replaces them.
    if (stored.has("Zones") && stored["Zones"].isObject() && !written.has("Zones"))
        written["Zones"] = stored["Zones"];
    for (const char* member : {"ComponentModel", "Sublayers"})
        if (stored.has(member) && stored[member].isObject())
            written[member] = stored[member];
}

std::shared_ptr<DesignGeometryDef> DesignGeometryDef::fromDom(const Dom& dom, std::string* error)
{
    auto fail = [&](const std::string& why) {
        dgdefFail(error, why);
        KVON_LOG(Log::Warning, L"Design geometry not read: " << QString::fromStdString(why).toStdWString());
        return std::shared_ptr<DesignGeometryDef>();
    };
    if (!dom.isObject() || dom["Version"].asInt(0) != 1)
        return fail("not a design geometry of version 1");
    auto def = std::make_shared<DesignGeometryDef>();
    if (dom.has("Guid")) {
        if (!dom["Guid"].isString() || dom["Guid"].asString().empty())
            return fail("invalid Guid");
        def->m_guid = QString::fromStdString(dom["Guid"].asString()).toStdWString();
    }
    const Dom& ref = dom["ReferencePoint"];
    if (!ref.isArray() || ref.size() != 3 || !dgdefFinite(ref[0], def->m_reference.x)
        || !dgdefFinite(ref[1], def->m_reference.y) || !dgdefFinite(ref[2], def->m_reference.z))
        return fail("invalid ReferencePoint");
    if (dom.has("Closed") && !dom["Closed"].isBool())
        return fail("invalid Closed");
    def->m_closed = dom["Closed"].asBool(false);
    double startStation = 0.0;
    if (dom.has("StartStation") && !dgdefFinite(dom["StartStation"], startStation))
        return fail("invalid StartStation");

    const Dom& vertices = dom["Vertices"];
    if (!vertices.isArray() || vertices.size() < 2)
        return fail("fewer than two vertices");
    std::vector<Vec2d> points;
    std::vector<std::pair<std::size_t, CurveValues>> curves;
    std::vector<HVertex> identities(vertices.size());
    bool hasIdentities = false;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Dom& v = vertices[i];
        Vec2d p;
        if (!v.isObject() || !dgdefFinite(v["X"], p.x) || !dgdefFinite(v["Y"], p.y))
            return fail("invalid vertex " + std::to_string(i));
        points.push_back(p);
        for (const DgdefIdField& f : dgdefIdFields) {
            if (!v.has(f.guidKey) && !v.has(f.idKey))
                continue;
            const Dom& guid = v[f.guidKey];
            const Dom& id = v[f.idKey];
            if (!guid.isString() || guid.asString().empty() || !id.isInt() || id.asInt(0) <= 0
                || id.asInt(0) > std::numeric_limits<std::uint32_t>::max())
                return fail(std::string("invalid ") + f.guidKey + " at vertex " + std::to_string(i));
            identities[i].*f.guid = guid.asString();
            identities[i].*f.id = static_cast<std::uint32_t>(id.asInt(0));
            hasIdentities = true;
        }
        if (!v.has("Curve"))
            continue;
        const std::int64_t kind = v["Curve"].isInt() ? v["Curve"].asInt(-2) : -2;
        CurveValues cv;
        if ((kind != 0 && kind != 1) || !dgdefFinite(v["Radius"], cv.radius))
            return fail("invalid curve at vertex " + std::to_string(i));
        if (kind == 1 && (!dgdefFinite(v["SpiralIn"], cv.spiralLength1) || !dgdefFinite(v["SpiralOut"], cv.spiralLength2)))
            return fail("invalid spirals at vertex " + std::to_string(i));
        cv.allowArc = kind == 0;
        cv.allowSpiralCurveSpiral = kind == 1;
        cv.curveType = kind == 0 ? 1 : 2;
        curves.emplace_back(i, cv);
    }
    HAlignment& h = def->m_manager->horizontal();
    h = HAlignment(points, startStation);
    if (h.vertexCount() != points.size())
        return fail("coincident vertices");
    for (const auto& [i, cv] : curves) {
        const StatusCode status = h.setPICurveValues(i, cv);
        if (status != StatusCode::Ok)
            return fail("curve at vertex " + std::to_string(i) + ": " + DesignGeom::statusMessage(status));
    }
    // Identities that clash are dropped, not the geometry: its elements are
    // then numbered anew, as in a form written before they were stored.
    if (hasIdentities && h.restoreElementIds(identities) != StatusCode::Ok)
        KVON_LOG(Log::Warning, L"Design geometry " << def->m_guid << L": element identities repeat; numbered anew");

    const Dom& profile = dom["Profile"];
    if (dom.has("Profile") && !profile.isArray())
        return fail("invalid Profile");
    if (profile.isArray() && profile.size() > 0) {
        std::vector<PVI> pvis;
        for (std::size_t i = 0; i < profile.size(); ++i) {
            PVI p;
            const Dom& item = profile[i];
            if (!item.isObject() || !dgdefFinite(item["Station"], p.station)
                || !dgdefFinite(item["Elevation"], p.elevation) || !dgdefFinite(item["CurveLength"], p.curveLength))
                return fail("invalid PVI " + std::to_string(i));
            pvis.push_back(p);
        }
        VProfile& v = def->m_manager->vertical();
        v = VProfile(pvis);
        if (v.isEmpty())
            return fail("the profile's PVIs do not solve");
    }

    const Dom& speeds = dom["DesignSpeeds"];
    if (dom.has("DesignSpeeds") && !speeds.isArray())
        return fail("invalid DesignSpeeds");
    for (std::size_t i = 0; speeds.isArray() && i < speeds.size(); ++i) {
        const Dom& item = speeds[i];
        double station = 0.0, speed = 0.0;
        if (!item.isObject() || !dgdefFinite(item["Station"], station) || !dgdefFinite(item["Speed"], speed)
            || speed <= 0.0)
            return fail("invalid design speed " + std::to_string(i));
        def->m_manager->designSpeeds().setSpeed(station, speed);
    }
    if (dom.has("Superelevation")) {
        const Dom& item = dom["Superelevation"];
        ModelCore::Superelevation::Settings se;
        if (!item.isObject() || !item["Applied"].isBool() || !dgdefFinite(item["MaxRate"], se.maxRate)
            || !dgdefFinite(item["TangentRunoff"], se.tangentRunoff)
            || !dgdefFinite(item["SpiralRunoff"], se.spiralRunoff))
            return fail("invalid Superelevation");
        se.applied = item["Applied"].asBool(false);
        if (!se.isValid())
            return fail("Superelevation out of range");
        def->m_manager->superelevation() = se;
    }
    if (dom.has("Zones")) {
        if (!dom["Zones"].isObject())
            return fail("invalid Zones");
        def->setZones(dom["Zones"]);
    }
    return def;
}

} // namespace kvon
