// TileMeshGenerator's features: the rows of a tile's classes, each drawn by its type and style.

#include "TileMeshBuilder.h"

#include "PadGradingMesh.h"
#include "TileModelPlacements.h"

#include <Oriv_Data/Building.h>
#include <Oriv_Data/BuildingPad.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_Data/JunctionSurface.h>
#include <Oriv_Data/RoundaboutLayout.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Data/TransportationBase.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <optional>

namespace kvon {

namespace tilemeshgen {

// The row of the definition with the GUID; -1 for none.
int64_t meshDefinitionRow(const Database* db, const std::wstring& guid)
{
    ConstrainedDefinition definitions(db);
    if (guid.empty() || !definitions.isValid())
        return -1;
    const std::vector<int64_t> ids = definitions.queryIDs(DatabaseTable::CreateFilterByGuid(guid));
    return ids.empty() ? -1 : ids.front();
}

} // namespace tilemeshgen

namespace {

// The style zones of a design road (its definition's stored "Zones"
// member): the station each starts at and its style, in order. Empty when
// the road has fewer than two, so it is drawn whole in its row's style.
std::vector<std::pair<double, std::wstring>> meshStyleZones(const Database* db, const std::wstring& guid)
{
    const std::wstring& column = ConstrainedDefinition::_DesignGeometry();
    std::vector<std::pair<double, std::wstring>> zones;
    ConstrainedDefinition definition(db);
    if (guid.empty() || !definition.isValid() || !definition.getTableDef()
        || definition.getTableDef()->IndexOf(column) < 0
        || !definition.querySequential(DatabaseTable::CreateFilterByGuid(guid)))
        return zones;
    std::string stored;
    if (definition.readNext() && !definition.isNull(column))
        stored = definition.get(column).AsUtf8();
    definition.endQuery();
    bool readable = false;
    const Dom geometry = Dom::FromJson(stored, &readable);
    const std::string property = QString::fromStdWString(CityFeature::_ManualStyle()).toStdString();
    if (!readable || !geometry.isObject() || !geometry.has("Zones") || !geometry["Zones"].isObject()
        || !geometry["Zones"].has(property) || !geometry["Zones"][property].isArray())
        return zones;
    for (const Dom& zone : geometry["Zones"][property].array()) {
        const double station = zone.isObject() && zone.has("Station") ? zone["Station"].asDouble(NAN) : NAN;
        if (!std::isfinite(station) || (!zones.empty() && station <= zones.back().first))
            continue;
        const std::string style = zone.has("Value") && zone["Value"].isString() ? zone["Value"].asString() : "";
        zones.emplace_back(station, QString::fromStdString(style).toStdWString());
    }
    if (zones.size() < 2) {
        zones.clear();
        return zones;
    }
    // The first zone starts where the road does, whatever it stored.
    if (geometry.has("StartStation") && std::isfinite(geometry["StartStation"].asDouble(NAN))
        && geometry["StartStation"].asDouble() < zones[1].first)
        zones.front().first = geometry["StartStation"].asDouble();
    return zones;
}

// The line (its first contour) without the stretches `cuts` covers (plan
// metres from its start, sorted, apart): the pieces left, one contour each,
// in the line's own dimensionality.
GeometryBuffer meshCutOut(const GeometryBuffer& line, const std::vector<std::pair<double, double>>& cuts)
{
    GeometryBuffer kept(16, line.dimensionality(), false);
    kept.SetGeometryType(GeometryBuffer::GT_MultiLineString);
    if (line.cntr_count() < 1)
        return kept;
    const size_t s = line.cntr_start(0), n = line.cntr_size(0);
    double along = 0.0;
    size_t next = 0; // the first cut not yet passed
    bool open = false;
    const auto inCut = [&cuts](double at) {
        for (const auto& [from, to] : cuts)
            if (at > from && at < to)
                return true;
        return false;
    };
    if (!inCut(0.0)) {
        kept.AddPoint(true, line.GetPoint(s));
        open = true;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3d a = line.GetPoint(s + i), b = line.GetPoint(s + i + 1);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const double start = along, end = along + len;
        along = end;
        if (!(len > 0.0))
            continue;
        // The cut ends and starts inside this segment, in order.
        while (next < cuts.size() && cuts[next].second <= start)
            ++next;
        // A cut that ended on this vertex: the line goes on from it.
        if (!open && !inCut(start)) {
            kept.AddPoint(true, a);
            open = true;
        }
        for (size_t k = next; k < cuts.size() && cuts[k].first < end; ++k) {
            const auto& [from, to] = cuts[k];
            if (open && from > start) {
                kept.AddPoint(false, a + (b - a) * ((from - start) / len));
                open = false;
            } else if (open && from <= start) {
                open = false;
            }
            if (to < end) {
                kept.AddPoint(true, a + (b - a) * (std::max(to, start) - start) / len);
                open = true;
            }
        }
        if (open)
            kept.AddPoint(false, b);
    }
    // A piece of a single point draws nothing.
    GeometryBuffer out(16, line.dimensionality(), false);
    out.SetGeometryType(GeometryBuffer::GT_MultiLineString);
    for (int c = 0; c < kept.cntr_count(); ++c)
        if (kept.cntr_size(c) >= 2)
            for (size_t i = 0; i < kept.cntr_size(c); ++i)
                out.AddPoint(i == 0, kept.GetPoint(kept.cntr_start(c) + i));
    return out;
}

// The side widths of a design road's row from the provider; empty without.
MeshRibbonSides meshRibbonSides(const TileMeshGenerator::RoadSideWidthProvider* provider, const Database* db,
                                const ClassFeatureID& road)
{
    MeshRibbonSides sides;
    if (!provider || !(*provider)(db, road, sides.widths))
        sides.widths.clear();
    std::sort(sides.widths.begin(), sides.widths.end(),
              [](const auto& a, const auto& b) { return a.along < b.along; });
    return sides;
}

// What one class reads per row.
struct MeshClassInfo {
    ClassID id = -1;
    ClassType type = -1;
    Color color;
    bool roofHeight = false, height = false, width = false, lanes = false, diameter = false;
    // A class with the absolute flag holds roofs above the ground unless a
    // row says otherwise; one without keeps roof elevations, as files
    // written before the flag do.
    bool roofHeightAbsolute = false;
};

// The ribbon width of a line row: its Width, else 3.5 m a lane, else its
// Diameter, else its class type's.
double meshRowWidth(const DatabaseTable& table, const MeshClassInfo& info)
{
    const auto number = [&](bool has, const wchar_t* column) {
        return has && !table.isNull(column) ? table.get(column).AsReal() : NAN;
    };
    return TileMeshGenerator::LineWidth(number(info.width, L"Width"), number(info.lanes, L"Lanes"),
                                        number(info.diameter, L"Diameter"), info.type);
}

// How a road's or railway's ribbon blends into those it meets, from the
// provider's transitions and the adjoining rows' widths.
MeshRibbonTaper meshRibbonTaper(const TileMeshGenerator::RoadTransitionProvider& provider, const Database* db,
                                const MeshClassInfo& info, int64_t id, const GeometryBuffer& line, double width)
{
    MeshRibbonTaper taper;
    taper.width = width;
    if (line.cntr_count() != 1)
        return taper;
    TileMeshGenerator::RoadTransition ends[2];
    try {
        if (!provider(db, ClassFeatureID(info.id, id), ends[0], ends[1]))
            return taper;
    } catch (const std::exception& e) {
        KVON_LOG(Log::Error, L"The transitions of feature " << id << L" failed: " << QString::fromUtf8(e.what()));
        return taper;
    }
    if (ends[0].adjoiningId < 0 && ends[1].adjoiningId < 0)
        return taper;
    for (size_t i = 0; i + 1 < line.point_count(); ++i) {
        const Vec3d a = line.GetPoint(i), b = line.GetPoint(i + 1);
        taper.length += std::hypot(b.x - a.x, b.y - a.y);
    }
    DatabaseTable adjoining(db, info.id);
    for (int side = 0; side < 2; ++side) {
        const TileMeshGenerator::RoadTransition& end = ends[side];
        if (end.adjoiningId < 0 || !adjoining.queryID(end.adjoiningId))
            continue;
        const double other = meshRowWidth(adjoining, info);
        adjoining.endQuery();
        double& length = side == 0 ? taper.startLength : taper.endLength;
        double& atJoint = side == 0 ? taper.startWidth : taper.endWidth;
        if (!MeshRibbonTaper::Blend(width, other, end.length, end.adjoiningLength, length, atJoint))
            length = 0.0;
    }
    taper.fit();
    return taper;
}

} // namespace

void TileMeshGenerator::Impl::addFeatures(TileMeshBuilder& builder, const MeshGround& g, ClassID cls,
                                          const BBox2d& tileBox, const TileCoords& tile,
                                          const ColorProvider* colors,
                                          const FeatureColorProvider* featureColors) const
{
    if (db->GetClassType(cls) == ClassType_PlatformPointCloud) {
        addPointClouds(builder.points, g, cls, tileBox, tile);
        return;
    }
    if (db->GetClassType(cls) == ClassType_PlatformModel3D) {
        addModels(builder.open, builder.wholeModels, builder.placements ? &*builder.placements : nullptr, g, cls,
                  tile);
        return;
    }
    DatabaseTable table(db, cls);
    if (!table.isValid())
        return;
    MeshClassInfo info;
    info.id = cls;
    info.type = db->GetClassType(cls);
    // Which side of an arm its approach lanes (and their turn arrows) lie on.
    const ModelSettings* modelSettings = info.type == ClassType_Intersection ? db->GetModelSettings() : nullptr;
    const bool keepRight = !modelSettings || modelSettings->getRightSideDriving();
    // A junction's regions are parts of its surface, which its own row draws.
    if (info.type == ClassType_IntersectionRegion)
        return;
    const bool junctions = (info.type == ClassType_Road || info.type == ClassType_Railway)
                           && !db->GetClassIDs(ClassType_Intersection).empty();
    // A road carried by bridges is not drawn over their decks.
    const bool bridged = info.type == ClassType_Road && !db->GetClassIDs(ClassType_Bridge).empty();
    static const std::wstring kMeshJunctionData = L"JunctionData";
    const bool junctionRecords =
        info.type == ClassType_Intersection && table.getTableDef()->IndexOf(kMeshJunctionData) >= 0;
    info.color = ClassColor(info.type);
    const fdo::TableDef* def = table.getTableDef();
    // A class without data sources holds sketched features only.
    const bool sourced = def->IndexOf(CityObject::_DataSourceID()) >= 0;
    if (!sourced && g.hiddenSketched.count(cls) > 0)
        return;
    info.roofHeight = def->IndexOf(Building::_RoofHeight()) >= 0;
    info.roofHeightAbsolute = def->IndexOf(Building::_RoofHeightAbsolute()) >= 0;
    info.height = def->IndexOf(L"Height") >= 0;
    info.width = def->IndexOf(L"Width") >= 0;
    info.lanes = def->IndexOf(L"Lanes") >= 0;
    info.diameter = def->IndexOf(L"Diameter") >= 0;
    // Component roads read their style for their section too, and so do
    // roads styled with an instanced assembly (converted to component roads).
    const bool styled = colors
                        || (builder.roadSections
                            && (info.type == ClassType_ConstrainedDefinition || info.type == ClassType_Road));
    // A design road whose definition keeps several style zones is drawn
    // zone by zone, each in its own style, its ribbon as wide as its lanes.
    const bool designRoads = (colors || builder.roadSideWidths) && info.type == ClassType_Road
                             && def->IndexOf(CityObject::_ParentGuid()) >= 0
                             && ConstrainedDefinition::DbClassID(db) != -1;
    // Roads and railways blend into the ones they meet over their
    // transition lengths (the defaults where their class keeps none).
    // A railway is as wide as its style's tracks.
    const bool railwayWidth = info.type == ClassType_Railway && builder.railwayWidths;
    const bool transportation = info.type == ClassType_Road || info.type == ClassType_Railway;

    using fdo::Expression;
    // The spatial index finds the rows whose geometry meets the tile without
    // reading the others (the extent columns alone scan the whole table for
    // every tile). A row is drawn by the tile holding its geometry box's
    // centre, so no row it leaves out was drawn here.
    // The extent columns are compared as the file keeps them: a
    // geographic model's frame leaves that to the box test of the index.
    const Expression filter = db->GetMetricFrame() ? Expression::CreateExtentFilter(DatabaseTable::_Geometry(), tileBox)
                                                   : Expression::And(
        Expression::CreateExtentFilter(DatabaseTable::_Geometry(), tileBox),
        Expression::And(
            Expression::And(
                Expression::CreateValueFilter(DatabaseTable::_MinX(), Expression::Op_LessOrEqual, tileBox.max[0]),
                Expression::CreateValueFilter(DatabaseTable::_MaxX(), Expression::Op_GreaterOrEqual, tileBox.min[0])),
            Expression::And(
                Expression::CreateValueFilter(DatabaseTable::_MinY(), Expression::Op_LessOrEqual, tileBox.max[1]),
                Expression::CreateValueFilter(DatabaseTable::_MaxY(), Expression::Op_GreaterOrEqual, tileBox.min[1]))));
    if (!table.querySequential(filter))
        return;

    struct Row {
        int64_t id;
        GeometryBuffer geometry;
        double top = NAN, width = NAN;
        std::wstring style;
        std::wstring parentGuid; // of a design road's definition
        std::wstring junction;   // a junction's record
        TilePartMesher::Row part;
        std::wstring hostGuid;   // a bridged road's definition
        std::wstring grading;    // a building pad's grading text
        std::wstring pointStyle; // a point feature's, when models may stand at points
        Mat4d ownPlacement;      // its own placement of such a model
        std::wstring markupGuid; // the markup a line or area was drawn from
        double spacing = 0.0;    // that markup's instance spacing: models stand along it
    };
    std::vector<Row> rows;
    std::vector<double> cx, cy;
    const auto number = [&](bool has, const wchar_t* column) {
        return has && !table.isNull(column) ? table.get(column).AsReal() : NAN;
    };
    const auto text = [&](bool has, const std::wstring& column) {
        return has && !table.isNull(column) ? table.get(column).AsString() : std::wstring();
    };
    // Rows of one style share one answer of the provider, asked once the
    // query is done.
    std::map<std::wstring, Color> styleColors;
    std::map<std::wstring, std::optional<SceneTexture>> styleTextures;
    // A feature without a style asks too: the provider may know its class's.
    const auto textureOf = [&](const std::wstring& styleId, const Color& color) -> const SceneTexture* {
        if (!builder.textures)
            return nullptr;
        auto known = styleTextures.find(styleId);
        if (known == styleTextures.end()) {
            SceneTexture texture;
            known = styleTextures
                        .emplace(styleId, textureFrom(*builder.textures, info.type, styleId, texture)
                                              ? std::make_optional(std::move(texture))
                                              : std::nullopt)
                        .first;
        }
        if (!known->second)
            return nullptr;
        known->second->color = color;
        return &*known->second;
    };
    const auto colorOf = [&](const std::wstring& styleId) {
        if (!colors)
            return info.color;
        const auto known = styleColors.find(styleId);
        if (known != styleColors.end())
            return known->second;
        Color color = info.color;
        try {
            color = (*colors)(info.type, styleId);
        } catch (const std::exception& e) {
            KVON_LOG(Log::Error,
                     L"The colour of style \"" << styleId << L"\" failed: " << QString::fromUtf8(e.what()));
        }
        styleColors.emplace(styleId, color);
        return color;
    };
    // The columns a part mesher reads, of those the class has.
    const bool parts = builder.parts && builder.parts->drawsClass(info.type);
    std::vector<std::wstring> partNumbers, partTexts;
    if (parts) {
        for (const std::wstring& c : builder.parts->numberColumns(info.type))
            if (def->IndexOf(c) >= 0)
                partNumbers.push_back(c);
        for (const std::wstring& c : builder.parts->textColumns(info.type))
            if (def->IndexOf(c) >= 0)
                partTexts.push_back(c);
    }
    const bool hiding = sourced && (!g.hiddenSources.empty() || g.hiddenSketched.count(cls) > 0);
    const bool fromMarkups = builder.placing() && def->IndexOf(CityObject::_ParentGuid()) >= 0
                             && def->IndexOf(CityObject::_ParentTable()) >= 0 && Markup::DbClassID(db) >= 0;
    // A bridge laid out into parts (its regeneration's record GUID set) is
    // drawn by them: its own line would cover the deck.
    static const std::wstring kMeshRecordGuid = L"RecordGuid";
    const bool bridgeByParts = info.type == ClassType_Bridge && builder.parts && builder.parts->drawsClass(ClassType_Deck)
                               && def->IndexOf(kMeshRecordGuid) >= 0;
    while (table.readNext()) {
        if (bridgeByParts && !table.isNull(kMeshRecordGuid) && !table.get(kMeshRecordGuid).AsString().empty())
            continue;
        if (hiding) {
            const bool sketched = table.isNull(CityObject::_DataSourceID());
            if (sketched ? g.hiddenSketched.count(cls) > 0
                         : g.hiddenSources.count(table.get(CityObject::_DataSourceID()).AsString()) > 0)
                continue;
        }
        Row row{table.getID(), GeometryBuffer(), NAN, NAN, std::wstring(), std::wstring(), std::wstring(), {}, {}, {},
                {}, Mat4d::identity(), std::wstring(), 0.0};
        if (!table.getGeometryBuffer(row.geometry) || row.geometry.point_count() == 0)
            continue;
        if (builder.placing() && (row.geometry.geom_type() == GeometryBuffer::GT_Point
                                   || row.geometry.geom_type() == GeometryBuffer::GT_MultiPoint)) {
            row.pointStyle = CityFeature::CurrentStyleOf(table);
            row.ownPlacement = TileModelPlacements::FeatureTransform(table);
        } else if (fromMarkups && !table.isNull(CityObject::_ParentGuid())
                   && text(true, CityObject::_ParentTable()) == Markup::DbTableName()) {
            row.markupGuid = table.get(CityObject::_ParentGuid()).AsString();
            row.pointStyle = CityFeature::CurrentStyleOf(table);
            row.ownPlacement = TileModelPlacements::FeatureTransform(table);
        }
        const BBox2d box = row.geometry.GetBBox2d();
        const double roof = number(info.roofHeight, Building::_RoofHeight().c_str());
        const double height = number(info.height, L"Height");
        const auto ground = [&] { return g.elevation((box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2); };
        const bool roofAbove = info.roofHeightAbsolute
                               && (table.isNull(Building::_RoofHeightAbsolute())
                                   || !table.get(Building::_RoofHeightAbsolute()).AsBool());
        row.top = Building::RoofTop(roof, roofAbove, height, ground);
        row.width = meshRowWidth(table, info);
        if (railwayWidth && !info.width) {
            const bool own = def->IndexOf(TransportationBase::_Tracks()) >= 0 && !table.isNull(TransportationBase::_Tracks());
            const int tracks = own ? int(table.get(TransportationBase::_Tracks()).AsInt64()) : -1;
            const double styled = (*builder.railwayWidths)(CityFeature::CurrentStyleOf(table), tracks);
            if (styled > 0.0 && std::isfinite(styled))
                row.width = styled;
        }
        row.style = styled ? CityFeature::CurrentStyleOf(table) : std::wstring();
        row.parentGuid = text(designRoads, CityObject::_ParentGuid());
        row.junction = text(junctionRecords, kMeshJunctionData);
        row.hostGuid = text(bridged && def->IndexOf(CityObject::_ParentGuid()) >= 0, CityObject::_ParentGuid());
        row.grading = text(info.type == ClassType_BuildingPad && def->IndexOf(BuildingPad::_Grading()) >= 0,
                           BuildingPad::_Grading());
        for (const std::wstring& c : partNumbers)
            if (!table.isNull(c))
                row.part.numbers[c] = table.get(c).AsReal();
        for (const std::wstring& c : partTexts)
            if (!table.isNull(c))
                row.part.texts[c] = table.get(c).AsString();
        cx.push_back((box.min[0] + box.max[0]) / 2);
        cy.push_back((box.min[1] + box.max[1]) / 2);
        rows.push_back(std::move(row));
    }
    table.endQuery();
    // A row or stand of trees: its models stand at its markup's spacing.
    if (fromMarkups) {
        std::map<std::wstring, double> spacings;
        Markup markups(db);
        for (Row& row : rows) {
            if (row.markupGuid.empty())
                continue;
            auto known = spacings.find(row.markupGuid);
            if (known == spacings.end()) {
                double spacing = 0.0;
                if (markups.querySequential(DatabaseTable::CreateFilterByGuid(row.markupGuid))) {
                    if (markups.readNext())
                        spacing = markups.getSpacing();
                    markups.endQuery();
                }
                known = spacings.emplace(row.markupGuid, spacing).first;
            }
            row.spacing = known->second;
        }
    }

    const std::vector<bool> owned = inTile(cx, cy, tile);
    // The tile's parts in one call, so the mesher can batch equal ones.
    std::vector<TilePartMesher::Mesh> partMeshes(rows.size());
    if (parts) {
        std::vector<TilePartMesher::Row> asked;
        std::vector<size_t> index;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!owned[i])
                continue;
            TilePartMesher::Row& r = rows[i].part;
            r.id = rows[i].id;
            r.geometry = &rows[i].geometry;
            const Vec3d first = rows[i].geometry.GetPoint(0);
            r.groundZ = g.elevation(first.x, first.y);
            asked.push_back(r);
            index.push_back(i);
        }
        std::vector<TilePartMesher::Mesh> drawn;
        try {
            drawn = builder.parts->meshRows(info.type, asked);
        } catch (const std::exception& e) {
            KVON_LOG(Log::Error, L"Parts of class " << cls << L" were not drawn: " << QString::fromUtf8(e.what()));
        }
        for (size_t k = 0; k < drawn.size() && k < index.size(); ++k)
            partMeshes[index[k]] = std::move(drawn[k]);
    }
    const bool underlay = TileMeshGenerator::UnderlayRank(info.type) > 0 && !tileBox.isEmpty();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // An area lying on the ground under others (a watershed over its
        // land uses) is drawn by every tile it meets, each over its own
        // cells: meshed whole by one tile, a large one would hold that
        // tile's mesh to the whole area's size. Anything else is drawn
        // whole by the tile holding its centre.
        const auto kind = row.geometry.geom_type();
        const bool shared = underlay && !std::isfinite(row.top)
                            && (kind == GeometryBuffer::GT_Polygon || kind == GeometryBuffer::GT_MultiPolygon
                                || kind == GeometryBuffer::GT_CurvePolygon
                                || kind == GeometryBuffer::GT_MultiCurvePolygon);
        if (!owned[i] && !shared)
            continue;
        builder.cutBox = shared ? tileBox : BBox2d();
        const ObjectInfo object(cls, row.id);
        Color color = colorOf(row.style);
        bool themed = false;
        if (featureColors) {
            Color theme;
            if ((*featureColors)(cls, row.id, theme)) {
                color = theme;
                themed = true;
            }
        }
        // A theme's colour shows as it is; else the style's texture lies on
        // what is drawn in the style's colour.
        builder.texture = themed ? nullptr : textureOf(row.style, color);
        if (!partMeshes[i].indices.empty()) {
            builder.closed.addFeature(object, partMeshes[i].positions, partMeshes[i].indices, color);
            continue;
        }
        if (row.spacing > 0.0 && !row.pointStyle.empty()) {
            GeometryBuffer places(8, GeometryBuffer::Dim_XY, false);
            for (const Vec2d& p : TileModelPlacements::SpacedPlaces(row.geometry, row.spacing, uint64_t(row.id)))
                places.AddPoint(true, p.x, p.y);
            places.SetGeometryType(GeometryBuffer::GT_MultiPoint);
            if (places.point_count() > 0
                && builder.addPlacedModels(object, info.type, places, row.pointStyle, row.ownPlacement))
                continue;
        }
        switch (row.geometry.geom_type()) {
        case GeometryBuffer::GT_Point:
        case GeometryBuffer::GT_MultiPoint:
            if (!builder.addPlacedModels(object, info.type, row.geometry, row.pointStyle, row.ownPlacement))
                builder.addPoints(object, row.geometry, color);
            break;
        case GeometryBuffer::GT_LineString:
        case GeometryBuffer::GT_MultiLineString:
        case GeometryBuffer::GT_CurveString:
        case GeometryBuffer::GT_MultiCurveString: {
            // A road is cut back to the junctions it meets: their surface
            // takes its place there.
            std::vector<std::pair<double, double>> cuts =
                junctions && row.geometry.cntr_count() == 1
                    ? JunctionCutBacks::ForRoad(db, ClassFeatureID(cls, row.id), row.geometry.GetBBox2d())
                    : std::vector<std::pair<double, double>>();
            // A road whose definition keeps components (a converted one)
            // is drawn by them, whatever its style, cut back to its
            // junctions as before, with its gradings' side slopes: the
            // ground is cut for them as for a road drawn from its footprints.
            const auto stretchGradings = info.type == ClassType_Road && builder.roadStretches
                                                 && !row.parentGuid.empty() && row.geometry.Is3D()
                                             ? builder.gradingsOf(object)
                                             : std::vector<std::shared_ptr<const Grading>>();
            if (info.type == ClassType_Road && builder.roadStretches && !row.parentGuid.empty()
                && builder.addRoadStretches(object, db, row.geometry, themed ? &color : nullptr,
                                            meshDefinitionRow(db, row.parentGuid), cuts, stretchGradings)) {
                if (row.geometry.Is3D())
                    builder.addGradingFaces(object, stretchGradings, themed ? &color : nullptr, &row.geometry, cuts,
                                            colorOf);
                break;
            }
            // ... and over its bridges their decks do.
            if (bridged && row.geometry.cntr_count() == 1) {
                std::vector<ClassFeatureID> hosts{ClassFeatureID(cls, row.id)};
                if (const int64_t definition = meshDefinitionRow(db, row.hostGuid); definition >= 0)
                    hosts.emplace_back(ConstrainedDefinition::DbClassID(db), definition);
                const auto decks = Bridge::HostedStretches(db, hosts, row.geometry);
                if (!decks.empty()) {
                    cuts.insert(cuts.end(), decks.begin(), decks.end());
                    cuts = Bridge::MergedRanges(std::move(cuts));
                }
            }
            // A named street style keeps its ribbon; an instanced body
            // (beginning with "{") is an assembly. A road graded by its
            // design has its side slopes drawn with it.
            const auto gradings = info.type == ClassType_Road && row.geometry.Is3D()
                                      ? builder.gradingsOf(object)
                                      : std::vector<std::shared_ptr<const Grading>>();
            if ((info.type == ClassType_ConstrainedDefinition
                 || (info.type == ClassType_Road && !row.style.empty() && row.style.front() == L'{'))
                && ((info.type == ClassType_ConstrainedDefinition
                     && builder.addRoadStretches(object, db, row.geometry, themed ? &color : nullptr))
                    || builder.addRoadSection(object, row.geometry, row.style, themed ? &color : nullptr, gradings))) {
                builder.addGradingFaces(object, gradings, themed ? &color : nullptr, nullptr, {}, colorOf);
                break;
            }
            if (!gradings.empty()) {
                // Its style zones as they start along its line.
                std::vector<std::pair<double, Color>> zoneColors;
                const auto zones = !row.parentGuid.empty() && !themed ? meshStyleZones(db, row.parentGuid)
                                                                      : std::vector<std::pair<double, std::wstring>>();
                for (const auto& zone : zones)
                    zoneColors.emplace_back(zone.first - zones.front().first,
                                            colorOf(zone.second.empty() ? row.style : zone.second));
                if (builder.addGradedRoad(object, gradings, color, themed ? &color : nullptr, row.geometry, zoneColors,
                                          cuts, colorOf))
                    break;
            }
            // A design road drawn as a ribbon reaches as far as its lanes.
            const MeshRibbonSides sides = !row.parentGuid.empty() && row.geometry.cntr_count() == 1
                                              ? meshRibbonSides(builder.roadSideWidths, db, ClassFeatureID(cls, row.id))
                                              : MeshRibbonSides();
            if (!row.parentGuid.empty() && !themed && row.geometry.cntr_count() == 1) {
                const auto zones = meshStyleZones(db, row.parentGuid);
                for (size_t z = 0; z < zones.size(); ++z) {
                    const double from = zones[z].first - zones.front().first;
                    const double to = z + 1 < zones.size() ? zones[z + 1].first - zones.front().first : HUGE_VAL;
                    // Each piece left between a bridge's or junction's cuts
                    // keeps the widths of its own stretch of the line.
                    for (const auto& [a, b] : meshUncut(from, to, cuts)) {
                        const GeometryBuffer stretch = meshLineStretch(row.geometry, a, b);
                        const MeshRibbonSides stretchSides = sides.shifted(a);
                        if (stretch.point_count() >= 2)
                            builder.addLine(object, stretch,
                                            colorOf(zones[z].second.empty() ? row.style : zones[z].second), row.width,
                                            nullptr, &stretchSides);
                    }
                }
                if (!zones.empty())
                    break;
            }
            if (!cuts.empty() && !sides.empty()) {
                for (const auto& [a, b] : meshUncut(0.0, HUGE_VAL, cuts)) {
                    const GeometryBuffer piece = meshLineStretch(row.geometry, a, b);
                    const MeshRibbonSides pieceSides = sides.shifted(a);
                    if (piece.point_count() >= 2)
                        builder.addLine(object, piece, color, row.width, nullptr, &pieceSides);
                }
            } else if (!cuts.empty()) {
                builder.addLine(object, meshCutOut(row.geometry, cuts), color, row.width);
            } else if (!sides.empty()) {
                builder.addLine(object, row.geometry, color, row.width, nullptr, &sides);
            } else if (transportation && builder.roadTransitions) {
                const MeshRibbonTaper taper =
                    meshRibbonTaper(*builder.roadTransitions, db, info, row.id, row.geometry, row.width);
                builder.addLine(object, row.geometry, color, row.width, &taper);
            } else
                builder.addLine(object, row.geometry, color, row.width);
            break;
        }
        case GeometryBuffer::GT_Polygon:
        case GeometryBuffer::GT_MultiPolygon:
        case GeometryBuffer::GT_CurvePolygon:
        case GeometryBuffer::GT_MultiCurvePolygon:
            if (!row.junction.empty())
                if (const std::optional<RoundaboutLayout> layout = RoundaboutLayout::FromRecord(row.junction))
                    if (builder.addRoundabout(object, *layout, JunctionSurface::FromRecord(row.junction), color, themed,
                                              !builder.anyGraded(row.junction)))
                        break;
            if (!row.junction.empty() && row.geometry.geom_type() == GeometryBuffer::GT_Polygon)
                if (const std::optional<JunctionSurface> surface = JunctionSurface::FromRecord(row.junction)) {
                    const bool onGround = !builder.anyGraded(row.junction);
                    if (builder.addJunction(object, row.geometry, *surface, color, onGround)) {
                        builder.addTurnArrows(object, row.junction, &*surface, onGround, keepRight);
                        break;
                    }
                }
            // A pad's grading faces, each picked as its own part, in its
            // material's colour where one was given it.
            if (info.type == ClassType_BuildingPad && g.operationRows)
                for (const auto& face : PadGradingMesh::Faces(*g.operationRows, ClassFeatureID(cls, row.id), row.grading)) {
                    const ObjectInfo part(cls, row.id, face.partID);
                    const auto faceColor = [&](const Color& plain) {
                        return themed ? color : face.material.empty() ? plain : colorOf(face.material);
                    };
                    const auto faceTexture = [&](const Color& plain) {
                        return themed || face.material.empty() ? nullptr : textureOf(face.material, faceColor(plain));
                    };
                    if (!face.cut.indices.empty())
                        builder.emit(builder.earthwork, part, face.cut.corners, face.cut.indices,
                                     faceColor(TileMeshGenerator::CutColor()),
                                     faceTexture(TileMeshGenerator::CutColor()));
                    if (!face.fill.indices.empty())
                        builder.emit(builder.earthwork, part, face.fill.corners, face.fill.indices,
                                     faceColor(TileMeshGenerator::FillColor()),
                                     faceTexture(TileMeshGenerator::FillColor()));
                }
            builder.addingWater = info.type == ClassType_Water;
            // A pad's top is the level its grading lays the ground at: drawn
            // just over it, not draped on the ground as surveyed (under a
            // fill, over a cut).
            builder.addingOwnLevel = info.type == ClassType_BuildingPad;
            builder.addArea(object, row.geometry, color, row.top, TileMeshGenerator::UnderlayRank(info.type));
            builder.addingOwnLevel = false;
            builder.addingWater = false;
            if (!row.junction.empty())
                builder.addTurnArrows(object, row.junction, nullptr, true, keepRight);
            break;
        default:
            break;
        }
    }
}

} // namespace kvon
