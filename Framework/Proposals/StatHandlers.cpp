/*
 * Measures one changed feature and books the result in the class's totals and in a per-feature
 * record. A Feature method loads the geometry before the change, after it or both, and passes it
 * to the matching Geometry method of the derived handler. Where quantities are kept, Record splits
 * the difference into added and removed sums and returns it signed for the feature's record. The
 * rows must stay alive until the Feature call returns.
 */
#include "StatHandlers.h"

#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Platform/Geo/ITransform.h>
#include <Oriv_Platform/Geo/UTMSelector.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>

namespace kvon {

namespace {

constexpr double kStatFloorSpacePerHeight = 0.2857142857142857; // one storey in 3.5 m

// A missing row or a value that is not a number counts as height 0, which makes the floor space 0
// too.
double statRoofHeight(const fdo::Row* row)
{
    const fdo::Value& v = row ? row->Get(Building::_RoofHeight()) : fdo::Value();
    return v.IsNumber() ? v.AsReal() : 0.0;
}

} // namespace

DetailedStatHandler::DetailedStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector,
                                         const fdo::Row* before, const fdo::Row* after)
    : CommonStatHandler(totals, before, after), m_selector(selector)
{
    // An added feature has no row before, so its name and ID come from the row after; modified and
    // removed ones use the row before.
    const fdo::Row* row = before ? before : after;
    if (row) {
        m_className = row->Def().NameUTF8();
        if (row->Def().IndexOf(L"ID") >= 0)
            m_featureId = row->Get(L"ID").AsInt64();
    }
}

// Leaves the buffer empty when the row, the Geometry column or its value is missing, so the
// feature measures 0 instead of failing.
void DetailedStatHandler::load(const fdo::Row* row, GeometryBuffer& out) const
{
    out = GeometryBuffer();
    if (!row || row->Def().IndexOf(L"Geometry") < 0)
        return;
    const fdo::Value& v = row->Get(L"Geometry");
    if (v.IsNull() || v.IsEmpty())
        return;
    const QByteArray blob = v.AsBlob();
    if (blob.isEmpty() || !out.LoadFromDaz(blob.constData(), static_cast<size_t>(blob.size())))
        return;
    // Areas and lengths are computed from the coordinates, so these are converted first, with a
    // transform chosen by the geometry's own box. Without a selector or a transform they stay as
    // loaded.
    if (m_selector)
        if (const auto transform = m_selector->getTransform(out.GetBBox2d()))
            transform->Transform(out);
}

void DetailedStatHandler::FeatureAdded()
{
    GeometryBuffer g;
    load(m_after, g);
    GeometryAdded(g);
}

void DetailedStatHandler::FeatureModified()
{
    GeometryBuffer before, after;
    load(m_before, before);
    load(m_after, after);
    GeometryModified(before, after);
}

void DetailedStatHandler::FeatureRemoved()
{
    GeometryBuffer g;
    load(m_before, g);
    GeometryRemoved(g);
}

// Only contour 0 is measured, and its sign is dropped.
double DetailedStatHandler::GeometryArea(GeometryBuffer& geometry)
{
    return geometry.cntr_count() > 0 ? std::fabs(geometry.PolygonArea(0)) : 0.0;
}

double DetailedStatHandler::Length(const GeometryBuffer& geometry)
{
    double length = 0;
    for (int i = 0; i < geometry.cntr_count(); ++i)
        length += geometry.PolylineLength(i);
    return length;
}

// Both sums grow by positive amounts, while the returned value carries the direction. Modified
// from 120 to 100 adds 20 to removedSum and returns -20; from 100 to 120 adds 20 to addedSum and
// returns 20.
double DetailedStatHandler::Record(ChangeType kind, double before, double after, double& addedSum, double& removedSum)
{
    switch (kind) {
    case ChangeType::Added:
        addedSum += after;
        return after;
    case ChangeType::Removed:
        removedSum += before;
        return -before;
    case ChangeType::Modified:
        break;
    }
    const double d = after - before;
    if (d >= 0)
        addedSum += d;
    else
        removedSum += -d;
    return d;
}

// ---- Base ----

BaseStatHandler::BaseStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector,
                                 const fdo::Row* before, const fdo::Row* after,
                                 std::map<std::string, std::vector<ChangeRecord>>* records)
    : DetailedStatHandler(totals, selector, before, after), m_records(records)
{
}

void BaseStatHandler::GeometryAdded(GeometryBuffer&)
{
    (*m_records)[m_className].push_back({m_featureId, ChangeType::Added});
}

void BaseStatHandler::GeometryModified(GeometryBuffer&, GeometryBuffer&)
{
    (*m_records)[m_className].push_back({m_featureId, ChangeType::Modified});
}

void BaseStatHandler::GeometryRemoved(GeometryBuffer&)
{
    (*m_records)[m_className].push_back({m_featureId, ChangeType::Removed});
}

// ---- Areas ----

void AreaBasedStatHandler::record(ChangeType kind, double before, double after)
{
    ClassChangeTotals& t = totals();
    (*m_records)[m_className].push_back({m_featureId, kind, Record(kind, before, after, t.addedArea, t.removedArea)});
}

// ---- Buildings ----

void BuildingStatHandler::record(ChangeType kind, double areaBefore, double areaAfter)
{
    ClassChangeTotals& t = totals();
    // Storeys are not rounded: a plan area of 100 with a roof height of 7 gives a floor space of
    // 200. Raising the roof to 10.5 gives 300, so that modification books 100 of floor space and
    // no area.
    const double floorBefore = areaBefore * statRoofHeight(m_before) * kStatFloorSpacePerHeight;
    const double floorAfter = areaAfter * statRoofHeight(m_after) * kStatFloorSpacePerHeight;
    const double area = Record(kind, areaBefore, areaAfter, t.addedArea, t.removedArea);
    const double floor = Record(kind, floorBefore, floorAfter, t.addedFloorSpace, t.removedFloorSpace);
    (*m_records)[m_className].push_back({m_featureId, kind, area, floor});
}

// ---- Roads and railways ----

RoadAndRailwayStatHandler::RoadAndRailwayStatHandler(std::map<std::string, ClassChangeTotals>* totals,
                                                     UTMSelector* selector, const fdo::Row* before,
                                                     const fdo::Row* after,
                                                     std::map<std::string, std::vector<LinearChangeRecord>>* records,
                                                     std::map<std::wstring, std::pair<double, double>>* styleDimensions,
                                                     const StatComputer::StyleDimensions* lookup)
    : RoadStatHandler(totals, selector, before, after), m_records(records), m_styleDimensions(styleDimensions),
      m_lookup(lookup)
{
}

// Length needs only the geometry; area and volume also need a style with known dimensions. Width
// 10, height 5 and length 200 give area 2000, volume 10000 and tunnel true; with height 0 the
// volume is 0 and tunnel false.
RoadAndRailwayStatHandler::Measure RoadAndRailwayStatHandler::measure(const GeometryBuffer& g, const fdo::Row* row)
{
    Measure m;
    m.length = Length(g);
    if (!row)
        return m;
    // The manual style wins over the rule style; with neither, only the length is filled in.
    std::wstring style = row->Get(CityFeature::_ManualStyle()).AsString();
    if (style.empty())
        style = row->Get(CityFeature::_RuleStyle()).AsString();
    if (style.empty())
        return m;
    auto it = m_styleDimensions->find(style);
    if (it == m_styleDimensions->end()) {
        double width = 0, height = 0;
        // A failed lookup is cached as 0 by 0 too, so each style is asked for once and features
        // with an unknown one count their length only.
        if (!m_lookup || !*m_lookup || !(*m_lookup)(style, width, height))
            width = height = 0;
        it = m_styleDimensions->emplace(style, std::make_pair(width, height)).first;
    }
    const double width = it->second.first, height = it->second.second;
    m.area = width * m.length;
    m.volume = width * m.length * height;
    m.tunnel = height > 0;
    return m;
}

void RoadAndRailwayStatHandler::record(ChangeType kind, const Measure& before, const Measure& after)
{
    ClassChangeTotals& t = totals();
    LinearChangeRecord r;
    r.featureId = m_featureId;
    r.kind = kind;
    r.area = Record(kind, before.area, after.area, t.addedArea, t.removedArea);
    r.length = Record(kind, before.length, after.length, t.addedLength, t.removedLength);
    r.volume = Record(kind, before.volume, after.volume, t.addedVolume, t.removedVolume);
    // A removed feature has no side after the change, so the flag comes from the one before; a
    // modified feature shows its new state.
    r.tunnel = kind == ChangeType::Removed ? before.tunnel : after.tunnel;
    (*m_records)[m_className].push_back(r);
}

void RoadAndRailwayStatHandler::GeometryAdded(GeometryBuffer& g)
{
    record(ChangeType::Added, Measure(), measure(g, m_after));
}

void RoadAndRailwayStatHandler::GeometryModified(GeometryBuffer& before, GeometryBuffer& after)
{
    // Each side is measured with its own row, so a style change counts even when the line stays
    // the same: length 100 going from width 8 to 10 books 200 of added area and no length.
    record(ChangeType::Modified, measure(before, m_before), measure(after, m_after));
}

void RoadAndRailwayStatHandler::GeometryRemoved(GeometryBuffer& g)
{
    record(ChangeType::Removed, measure(g, m_before), Measure());
}

} // namespace kvon
