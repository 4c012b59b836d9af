/*
 * Turns rows of city features into triangle meshes for pipe connectors, drainage end structures,
 * culverts, piers, abutments, foundations, girders and decks. For each row, meshRows resolves the
 * style to a part family, builds a frame from the row's geometry, and then either draws the solid
 * directly or queues the row in a batch for the instance manager. Batches produce SFF files, which
 * are loaded, cached and moved into world coordinates. Families, parts managers, instance
 * managers, loaded meshes and logged keys are shared state under m_mutex. That mutex is not
 * recursive, so family() and instanceManager() expect it held, while mesh() and logOnce() take it
 * themselves.
 */
#include "ParametricPartMesher.h"

#include "CatalogManager.h"
#include "ParametricContentStyle.h"
#include "ParametricInstanceManager.h"
#include "SffMesh.h"

#include <Oriv_ContentManager/PartsManager.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>
#include <Styles/StyleCache.h>

#include <QString>

#include <array>
#include <cmath>

namespace kvon {

namespace {

// Columns read by name in meshRows. They stand apart from DimensionColumns because they choose or
// place a part and do not become generator parameters.
const wchar_t* const kPartMesherSizeColumn = L"PartSizeId";
const wchar_t* const kPartMesherRotationColumn = L"ModelRotateZ";
// A drainage structure's surface falls this much towards its curb side (its
// -y): its top lies in the gutter, not level through it.
const wchar_t* const kPartMesherCrossSlopeColumn = L"CrossSlope";
const wchar_t* const kPartMesherPartTypeColumn = L"PartType";
const wchar_t* const kPartMesherConnectionCountColumn = L"ConnectionCount";
// Loaded meshes kept at most; beyond it the store starts afresh.
constexpr size_t kPartMesherMaxMeshes = 4096;

// Barrels side by side along the line from `origin` (the invert) for
// `length` on axis `x`, `y` across and `z` up: a circle of 16 sides or a box.
void partMesherBarrels(const Vec3d& origin, const Vec3d& x, const Vec3d& y, const Vec3d& z, double length,
                       double rise, double span, double spacing, int count, bool circular,
                       TilePartMesher::Mesh& out)
{
    std::vector<std::pair<double, double>> section; // (across, up), counter-clockwise seen from the start
    if (circular) {
        constexpr int sides = 16;
        for (int i = 0; i < sides; ++i) {
            // Starts at the lowest point, so the first vertex lies on the invert. With rise and
            // span 1, i = 0 gives (0, 0), i = 4 gives (0.5, 0.5) and i = 8 gives (0, 1).
            const double a = -M_PI / 2 + 2 * M_PI * i / sides;
            section.emplace_back(span / 2 * std::cos(a), rise / 2 + rise / 2 * std::sin(a));
        }
    } else {
        section = {{-span / 2, 0.0}, {span / 2, 0.0}, {span / 2, rise}, {-span / 2, rise}};
    }
    const uint32_t n = static_cast<uint32_t>(section.size());
    for (int b = 0; b < count; ++b) {
        // Centres the whole row of barrels on the origin. Three barrels of span 1 and spacing 0.5
        // get offsets -1.5, 0 and 1.5; two get -0.75 and 0.75.
        const double offset = (b - (count - 1) / 2.0) * (span + spacing);
        // Indices count from the vertices already in the mesh, so barrels can be appended after
        // other solids, as the end structures do.
        const uint32_t base = static_cast<uint32_t>(out.positions.size());
        for (const double along : {0.0, length})
            for (const auto& [u, v] : section)
                out.positions.push_back(origin + x * along + y * (offset + u) + z * v);
        // Two triangles per side of the section. The start ring is base to base + n - 1 and the
        // end ring follows it; j wraps to 0 to close the tube.
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t j = (i + 1) % n;
            out.indices.insert(out.indices.end(), {base + i, base + j, base + n + j, base + i, base + n + j, base + n + i});
        }
        // Closes both ends with fans of n - 2 triangles. The start fan runs in the opposite order
        // to the end fan, so that each faces away from the barrel.
        for (uint32_t i = 1; i + 1 < n; ++i) {
            out.indices.insert(out.indices.end(), {base, base + i + 1, base + i});
            out.indices.insert(out.indices.end(), {base + n, base + n + i, base + n + i + 1});
        }
    }
}

// A six-sided solid from its four bottom and four top corners, bottom and
// top in the same order; wound outwards whichever way the bottom turns.
void partMesherHexahedron(std::array<Vec3d, 8> c, TilePartMesher::Mesh& out)
{
    // Twice the signed area of the bottom in plan, by the shoelace sum. It is negative when the
    // corners run clockwise seen from above, which happens for one of each pair of mirrored walls.
    double area = 0.0;
    for (int i = 0; i < 4; ++i)
        area += c[i].x * c[(i + 1) % 4].y - c[(i + 1) % 4].x * c[i].y;
    if (area < 0.0) {
        // Exchanging two opposite corners reverses the turn. The top needs the same exchange, or
        // its corners would no longer stand over their bottom ones and the sides would cross.
        std::swap(c[1], c[3]);
        std::swap(c[5], c[7]);
    }
    const uint32_t base = static_cast<uint32_t>(out.positions.size());
    out.positions.insert(out.positions.end(), c.begin(), c.end());
    // The bottom is wound against the corner order to face down, the top with it to face up.
    out.indices.insert(out.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    out.indices.insert(out.indices.end(), {base + 4, base + 5, base + 6, base + 4, base + 6, base + 7});
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t j = (i + 1) % 4;
        out.indices.insert(out.indices.end(), {base + i, base + j, base + 4 + j, base + i, base + 4 + j, base + 4 + i});
    }
}

// An end structure at the outfall `origin` (the pipe's end invert) with `x`
// pointing back up the pipe: a headwall behind the outfall with its barrels
// through it and its wingwalls flaring downstream (the first on the left
// looking downstream, -y, the second on the right), or a flared end
// section's apron and side walls.
template <typename EndTreatment>
void partMesherEndTreatment(const Vec3d& origin, const Vec3d& x, const Vec3d& y, const EndTreatment& e,
                            TilePartMesher::Mesh& out)
{
    // Up is the world's vertical whatever slope x has, so walls stand plumb.
    const Vec3d z(0.0, 0.0, 1.0);
    const auto at = [&](double u, double v, double w) { return origin + x * u + y * v + z * w; };
    const double d = e.diameter, height = e.height, width = e.width, thickness = e.thickness;
    if (e.form == 1 || e.form == 2) {
        // Height is measured from the wall's foot and not from the invert. With a base of 0.3 and
        // a height of 2, the wall runs from -0.3 to 1.7 around the invert at 0.
        const double bottom = -e.base, top = bottom + height, h = width / 2;
        partMesherHexahedron({at(0, -h, bottom), at(thickness, -h, bottom), at(thickness, h, bottom), at(0, h, bottom),
                              at(0, -h, top), at(thickness, -h, top), at(thickness, h, top), at(0, h, top)},
                             out);
        if (d > 0.0) {
            // The first barrel its offset in from the wall's left edge, the
            // others their spacing apart; centred where the offset is none
            // or would put the last one past the wall.
            const int n = std::max(1, e.barrelCount);
            // The run is the full width from the first barrel's outer edge to the last one's. Two
            // barrels of 0.6 spaced 0.3 apart give 1.5. In a wall 3 wide, an offset of 0.5 puts
            // the first edge at -1.0 and the centre of the run at -0.25. The small tolerance
            // accepts a run that ends exactly at the wall's edge despite rounding.
            const double spacing = std::max(0.0, e.barrelSpacing), run = n * d + (n - 1) * spacing;
            const double first =
                e.barrelOffset > 0.0 && e.barrelOffset + run <= width + 1e-9 ? -h + e.barrelOffset : -run / 2;
            // Each barrel's end stands a little out of the wall's face.
            const double lip = 0.25 * d;
            // partMesherBarrels wants the centre of the row, hence first + run / 2. Starting at
            // -lip with length thickness + lip ends the barrels flush with the wall's back.
            partMesherBarrels(at(-lip, first + run / 2, 0.0), x, y, z, thickness + lip, d, d, spacing, n, true, out);
        }
        if (e.form != 2)
            return;
        for (const double side : {-1.0, 1.0}) {
            const bool second = side > 0.0;
            const double length = second ? e.wingLength2 : e.wingLength;
            // A wing without a positive length is left out on its own; the other one is still
            // drawn. Written as a negation, the test also skips NaN.
            if (!(length > 0.0))
                continue;
            const double a = (second ? e.flare2 : e.flare) * M_PI / 180.0;
            const double frontHeight = second ? e.frontHeight2 : e.frontHeight;
            // The wing's top slopes from the wall's top to the front height, which is measured
            // from the same foot and held to the wall's height. No front height means a level top.
            const double front = bottom + (frontHeight > 0.0 ? std::min(frontHeight, height) : height);
            // From the wall's face at its end, out at the flare angle.
            const double du = -std::cos(a) * length, dv = side * std::sin(a) * length;
            // The outer edge is flush with the wall's end and the inner one lies a thickness in.
            // Both shift by the same dv, so the thickness is kept across the pipe's axis, not
            // square to the wing.
            const double v0 = side * h, v1 = side * (h - thickness);
            partMesherHexahedron({at(0, v0, bottom), at(0, v1, bottom), at(du, v1 + dv, bottom), at(du, v0 + dv, bottom),
                                  at(0, v0, top), at(0, v1, top), at(du, v1 + dv, front), at(du, v0 + dv, front)},
                                 out);
        }
        return;
    }
    // Nothing is added for another form or without a diameter. meshRows relies on the mesh staying
    // empty then, and passes the row on to the generator.
    if (e.form != 3 || !(d > 0.0))
        return;
    // The apron from the pipe's width out to the section's end width.
    const double length = e.wingLength > 0.0 ? e.wingLength : 1.5 * d;
    const double t = thickness > 0.0 ? thickness : 0.1 * d;
    // The section never narrows away from the pipe. With diameter 0.6, thickness 0.06 and width
    // 1.2 the half widths are 0.36 and 0.6; a width of 0.5 would keep 0.36 at both ends.
    const double h0 = d / 2 + t, h1 = std::max(width / 2, h0);
    // The apron's top is level with the invert and its thickness goes below, so water leaves the
    // pipe onto it without a step.
    partMesherHexahedron({at(0, -h0, -t), at(0, h0, -t), at(-length, h1, -t), at(-length, -h1, -t),
                          at(0, -h0, 0), at(0, h0, 0), at(-length, h1, 0), at(-length, -h1, 0)},
                         out);
    // Side walls fall from the pipe to the front. With no heights given and a diameter of 0.6 they
    // drop from 0.6 to 0.2; a given front height is capped at the rise so that they never climb.
    const double rise = height > 0.0 ? height : d,
                 front = e.frontHeight > 0.0 ? std::min(e.frontHeight, rise) : rise / 3;
    for (const double side : {-1.0, 1.0})
        partMesherHexahedron({at(0, side * (h0 - t), 0), at(0, side * h0, 0), at(-length, side * h1, 0),
                              at(-length, side * (h1 - t), 0), at(0, side * (h0 - t), rise), at(0, side * h0, rise),
                              at(-length, side * h1, front), at(-length, side * (h1 - t), front)},
                             out);
}

// Family ids, names and sizes are kept as UTF-8, while rows carry wide strings. Lookups in a
// family's sizes, barrels and end treatments must convert first.
std::string partMesherUtf8(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }

// The family folder named by an item uri ".../<name>/<name>.PraxItem".
std::string partMesherFolderName(const std::string& uri)
{
    // Only the last extension is cut: "a/b/Inlet.PraxItem" gives "Inlet", and "Type.2.PraxItem"
    // gives "Type.2". An empty uri gives an empty name, which family() treats as not found.
    const size_t slash = uri.find_last_of('/');
    const std::string file = slash == std::string::npos ? uri : uri.substr(slash + 1);
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

} // namespace

// Column -> parameter, per class. Columns hold metres (angles in degrees);
// a null column leaves the size's value.
const std::map<std::wstring, std::string>& ParametricPartMesher::DimensionColumns(ClassType type)
{
    // The maps are static because callers receive a reference and keep using it; a class without
    // dimensions gets the empty one.
    static const std::map<std::wstring, std::string> none;
    static const std::map<std::wstring, std::string> connector = {
        {L"Height", "Depth"}, {L"Diameter", "Diameter"}, {L"Length", "Length"}, {L"Width", "Width"}};
    // meshRows reads many of these columns again by name when it draws an end structure itself, so
    // a renamed column has to change in both places.
    static const std::map<std::wstring, std::string> endStructure = {
        {L"ConnectionDiameter", "CBDiameter"},
        {L"HeadWallHeight", "HHeight"},
        {L"HeadWallWidth", "HWidth"},
        {L"HeadWallThickness", "HThickness"},
        {L"HeadWallBaseHeight", "HBaseHeight"},
        {L"HeadWallConnectionOffset", "HBarrelOffset"},
        {L"HeadWallConnectionSpacing", "HBarrelSpacing"},
        {L"WingWallLength", "WWLength"},
        {L"WingWallLength2", "WWLength2"},
        {L"FlareAngle", "FlareAngle"},
        {L"FlareAngle2", "FlareAngle2"},
        {L"WingWallFrontHeight", "WWFrontHeight"},
        {L"WingWallFrontHeight2", "WWFrontHeight2"},
        {L"WingWallTopLength", "WWTopLength"}};
    // Without a Length entry here, the length of a culvert's line is not passed on as a parameter;
    // it goes to the drawn barrels instead.
    static const std::map<std::wstring, std::string> culvert = {
        {L"Diameter", "CBDiameter"}, {L"Width", "CBWidth"},        {L"Height", "CBHeight"},
        {L"HeadWallHeight", "HHeight"}, {L"HeadWallWidth", "HWidth"}, {L"FlareAngle", "FlareAngle"}};
    static const std::map<std::wstring, std::string> pier = {
        {L"Height", "Height"}, {L"Diameter", "Diameter"}, {L"CapWidth", "CapWidth"}};
    static const std::map<std::wstring, std::string> abutment = {
        {L"Height", "Height"}, {L"Width", "Width"}, {L"Thickness", "Thickness"}};
    static const std::map<std::wstring, std::string> foundation = {
        {L"Length", "Length"}, {L"Width", "Width"}, {L"Thickness", "Thickness"}};
    static const std::map<std::wstring, std::string> girder = {
        {L"Length", "Length"}, {L"Depth", "Depth"}, {L"Width", "Width"}};
    static const std::map<std::wstring, std::string> deck = {
        {L"Length", "Length"}, {L"Width", "Width"}, {L"Thickness", "Thickness"}};
    switch (type) {
    case ClassType_PipeConnector: return connector;
    case ClassType_DrainageEndStructure: return endStructure;
    case ClassType_Culvert: return culvert;
    case ClassType_Pier: return pier;
    case ClassType_Abutment: return abutment;
    case ClassType_PierFoundation: return foundation;
    case ClassType_Girder: return girder;
    case ClassType_Deck: return deck;
    default: return none;
    }
}

// The domain picks the catalog and is part of the key for families and managers. An empty one
// marks a class that is not meshed here; drawsClass, namesFamily and meshRows test for it.
std::wstring ParametricPartMesher::ContentDomainOf(ClassType type)
{
    switch (type) {
    case ClassType_PipeConnector:
    case ClassType_DrainageEndStructure:
    case ClassType_Culvert: return ParametricPartCatalog::CatalogManager::S_DRAINAGE_CONTENT_DOMAIN;
    case ClassType_Pier:
    case ClassType_Abutment:
    case ClassType_PierFoundation:
    case ClassType_Girder:
    case ClassType_Deck: return ParametricPartCatalog::CatalogManager::S_BRIDGE_CONTENT_DOMAIN;
    default: return std::wstring();
    }
}

ParametricPartMesher::ParametricPartMesher(std::wstring modelFolder, std::wstring resourcesFolder,
                                           std::wstring cacheFolder, std::wstring stylesFolder)
    : m_modelFolder(std::move(modelFolder)), m_resourcesFolder(std::move(resourcesFolder)),
      m_cacheFolder(std::move(cacheFolder)), m_stylesFolder(std::move(stylesFolder))
{
}

ParametricPartMesher::~ParametricPartMesher() = default;

bool ParametricPartMesher::drawsClass(ClassType type) const { return !ContentDomainOf(type).empty(); }

// Must list the numeric columns that meshRows looks up, since a value absent from a row silently
// falls back to its default there.
std::vector<std::wstring> ParametricPartMesher::numberColumns(ClassType type) const
{
    std::vector<std::wstring> columns = {kPartMesherRotationColumn};
    for (const auto& c : DimensionColumns(type))
        columns.push_back(c.first);
    if (type == ClassType_Culvert)
        columns.push_back(L"BarrelCount");
    if (type == ClassType_DrainageEndStructure) {
        columns.push_back(kPartMesherPartTypeColumn);
        columns.push_back(kPartMesherConnectionCountColumn);
    }
    if (type == ClassType_PipeConnector)
        columns.push_back(kPartMesherCrossSlopeColumn);
    return columns;
}

std::vector<std::wstring> ParametricPartMesher::textColumns(ClassType) const
{
    return {kPartMesherSizeColumn, CityFeature::_ManualStyle(), CityFeature::_RuleStyle()};
}

// Finds a style's family and reads its sizes once, in metres. The caller must hold m_mutex, as
// this fills m_families, m_parts and m_styles. The result is null when the style leads to no
// family.
const ParametricPartMesher::Family* ParametricPartMesher::family(const std::wstring& domain,
                                                                 const std::wstring& style) const
{
    auto& known = m_families[{domain, style}];
    // Failures are remembered as well: an entry with an empty name means an earlier lookup found
    // nothing, and it is not repeated.
    if (known)
        return known->name.empty() ? nullptr : known.get();
    // Stored before the lookups so that each early return below leaves the nameless entry behind.
    known = std::make_unique<Family>();
    // One parts manager serves all styles of a domain. If none could be made the slot stays null,
    // and the next new style tries again.
    std::shared_ptr<ContentManagement::PartsManager>& parts = m_parts[domain];
    if (!parts)
        parts = ParametricPartCatalog::CatalogManager(m_modelFolder, m_resourcesFolder, m_cacheFolder, domain)
                    .PartsManager();
    if (!parts)
        return nullptr;
    std::string familyId = partMesherUtf8(style);
    // A content-based style ends in the family's item: ".../<family id>.PraxItem".
    static const std::string item = ".PraxItem";
    // Reduces ".../Inlet.PraxItem" to "Inlet". The size test comes first because the subtraction
    // would wrap around for a shorter text.
    if (familyId.size() > item.size() && familyId.compare(familyId.size() - item.size(), item.size(), item) == 0) {
        const size_t slash = familyId.find_last_of('/');
        familyId = familyId.substr(slash == std::string::npos ? 0 : slash + 1);
        familyId.resize(familyId.size() - item.size());
    }
    ContentManagement::PartDefinition definition = parts->getPartDefinitionById(familyId);
    if (!definition.isValid() && !m_stylesFolder.empty()) {
        // A parametric style names its family.
        if (!m_styles)
            m_styles = std::make_unique<StyleCache>(m_stylesFolder);
        // The cast gives null both for a missing style and for one of another kind; the definition
        // then stays invalid and the style counts as not found.
        if (const auto* parametric = dynamic_cast<const ParametricContent::ParametricContentStyle*>(
                m_styles->getStyle(style, ParametricContent::ParametricContentStyle::GetType(), false)))
            definition = parts->getPartDefinitionById(parametric->partFamilyId());
    }
    if (!definition.isValid())
        return nullptr;
    // The folder name, and not the id, is what the instance manager is later given as the family.
    known->name = partMesherFolderName(definition.uri());
    const std::string unit = definition["LengthUnit"].asString();
    // Lengths are scaled once here so that the rest works in metres: 24 in becomes 0.6096. A
    // missing or other unit is taken as metres already. Angles must not be scaled.
    const double toMetres = unit == "mm" ? 0.001 : unit == "in" ? 0.0254 : unit == "ft" ? 0.3048 : unit == "cm" ? 0.01 : 1.0;
    known->barrelCount = std::max<int>(1, static_cast<int>(definition["BarrelCount"].asInt(1)));
    known->circular = definition["CulvertBarrelForm"].asString() != "Box";
    for (const Dom& record : definition["PartRecords"].array()) {
        const std::string size = record["PartSizeId"].asString();
        // Recorded for every size, even one without barrel or end data, because this set decides
        // whether a row's size exists.
        known->sizes.insert(size);
        const Dom& values = record["GeometryParamValues"];
        Family::Barrel barrel;
        // A diameter sets rise and span alike; otherwise the two are read separately.
        if (values.has("CBDiameter"))
            barrel.rise = barrel.span = values["CBDiameter"].asDouble() * toMetres;
        else {
            barrel.rise = values["CBHeight"].asDouble() * toMetres;
            barrel.span = values["CBWidth"].asDouble() * toMetres;
        }
        barrel.spacing = values["CBDefaultBarrelSpacing"].asDouble() * toMetres;
        // A size without a usable section gets no barrel entry. Its culverts keep a barrel count
        // of 0 and go to the generator.
        if (barrel.rise > 0.0 && barrel.span > 0.0)
            known->barrels[size] = barrel;
        if (definition["PartFamilyClassName"].asString() == "EndTreatment") {
            // End treatment lengths are read from the record itself, unlike the barrel's, which
            // come from its GeometryParamValues.
            const auto length = [&](const char* key) { return record[key].asDouble() * toMetres; };
            const std::string form = record.has("EndTreatmentForm") ? record["EndTreatmentForm"].asString()
                                                                    : definition["EndTreatmentForm"].asString();
            Family::EndTreatment end;
            // Text that matches none gives 0, for which nothing is drawn directly unless the row's
            // PartType supplies another form.
            end.form = form == "Headwall" ? 1 : form == "HeadwallWithWingwall" ? 2 : form == "FlaredEndSection" ? 3 : 0;
            end.diameter = length("CBDiameter");
            end.height = length("HHeight");
            end.width = length("HWidth");
            end.thickness = length("HThickness");
            end.base = length("HBaseHeight");
            end.wingLength = length("WWLength");
            end.frontHeight = length("WWFrontHeight");
            end.flare = record["FlareAngle"].asDouble();
            end.barrelOffset = length("HBarrelOffset");
            end.barrelSpacing = length("HBarrelSpacing");
            // A size without a second wingwall of its own mirrors the first.
            end.wingLength2 = record.has("WWLength2") ? length("WWLength2") : end.wingLength;
            end.frontHeight2 = record.has("WWFrontHeight2") ? length("WWFrontHeight2") : end.frontHeight;
            end.flare2 = record.has("FlareAngle2") ? record["FlareAngle2"].asDouble() : end.flare;
            known->endTreatments[size] = end;
        }
    }
    return known->name.empty() ? nullptr : known.get();
}

// Whether a style leads to a family in the class's domain. The first question about a style does
// the full lookup, later ones use the stored answer.
bool ParametricPartMesher::namesFamily(ClassType type, const std::wstring& style) const
{
    const std::wstring domain = ContentDomainOf(type);
    if (domain.empty() || style.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    return family(domain, style) != nullptr;
}

// Returns one size's mesh in the part's own axes, or null after a warning if the size is unknown
// or generation fails.
std::shared_ptr<const SffMesh> ParametricPartMesher::familyMesh(const std::wstring& domain, const std::wstring& style,
                                                               const std::wstring& size, const Dom& params) const
{
    std::string name;
    std::shared_ptr<ParametricInstanceManager> manager;
    {
        // The lock covers just the lookups, and the name is copied out. It must be released before
        // logOnce() and mesh(), which lock the same mutex and would deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        const Family* f = family(domain, style);
        if (f && f->sizes.count(partMesherUtf8(size)))
            name = f->name;
        manager = instanceManager(domain);
    }
    if (name.empty()) {
        logOnce(domain + L"/" + style + L"/" + size,
                L"The part family \"" + style + L"\" of " + domain + L" has no size \"" + size + L"\": not drawn.");
        return nullptr;
    }
    const std::wstring family = QString::fromStdString(name).toStdWString();
    const std::vector<const AssemblyGenerationInfo*> none(1, nullptr);
    const std::vector<std::wstring> paths = manager->getMultipleSFF(family, size, {params}, none, false);
    std::shared_ptr<const SffMesh> generated = paths.empty() || paths.front().empty() ? nullptr : mesh(paths.front());
    if (!generated)
        logOnce(L"generate/" + family + L"/" + size,
                L"The part " + family + L" of size " + size + L" was not generated: not drawn.");
    return generated;
}

// Keeps one manager per thread and domain, so threads generating at the same time do not share
// one. The caller must hold m_mutex for the map; the returned pointer can be used after unlocking.
std::shared_ptr<ParametricInstanceManager> ParametricPartMesher::instanceManager(const std::wstring& domain) const
{
    auto& manager = m_managers[{std::this_thread::get_id(), domain}];
    if (!manager) {
        manager = std::make_shared<ParametricInstanceManager>(m_modelFolder, m_resourcesFolder, m_cacheFolder);
        manager->setContentDomain(domain);
    }
    return manager;
}

// Loads an SFF file or returns the stored mesh. Reading happens outside the lock so that other
// threads are not held up. A file that fails to load is not remembered and is tried again at the
// next request.
std::shared_ptr<const SffMesh> ParametricPartMesher::mesh(const std::wstring& path) const
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto known = m_meshes.find(path);
        if (known != m_meshes.end())
            return known->second;
    }
    auto loaded = std::make_shared<SffMesh>();
    std::string error;
    if (!loadSff(path, *loaded, error)) {
        KVON_LOG(Log::Error, L"The part geometry " << path << L" was not read: " << QString::fromStdString(error));
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Meshes handed out earlier survive the clearing, since their holders share ownership.
    if (m_meshes.size() >= kPartMesherMaxMeshes)
        m_meshes.clear();
    // If another thread stored the same path meanwhile, emplace keeps that entry and this caller
    // uses its own equal copy.
    m_meshes.emplace(path, loaded);
    return loaded;
}

// Logs the first message for a key and drops later ones. familyMesh and meshRows use the same keys
// for a missing size and for a failed generation, so whichever comes first is the one heard. Must
// be called without m_mutex held.
void ParametricPartMesher::logOnce(const std::wstring& key, const std::wstring& message) const
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_logged.insert(key).second)
            return;
    }
    KVON_LOG(Log::Warning, message);
}

// The result has one mesh per row, at the same index; an empty mesh means that the row was not
// drawn here. The first pass places rows and draws what it can, the second generates the remaining
// ones by family and size.
std::vector<TilePartMesher::Mesh> ParametricPartMesher::meshRows(ClassType type, const std::vector<Row>& rows) const
{
    std::vector<Mesh> meshes(rows.size());
    const std::wstring domain = ContentDomainOf(type);
    if (domain.empty() || rows.empty())
        return meshes;
    const auto& dimensions = DimensionColumns(type);

    // Each row's placement: origin and the directions of the part's axes.
    struct Placement {
        Vec3d origin, x, y, z{0, 0, 1};
        double length = 0.0;
        // A culvert's barrels.
        Family::Barrel barrel;
        int barrelCount = 0;
        bool circular = true;
        // An end structure drawn from its family's size.
        bool endTreatment = false;
        Family::EndTreatment end;
    };
    struct Batch {
        std::vector<size_t> rows;
        std::vector<Dom> params;
    };
    // Rows of the same family and size share one call to the generator, each with its own
    // parameters.
    std::map<std::pair<std::string, std::wstring>, Batch> batches; // (family, size)
    std::vector<Placement> placements(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const auto text = [&](const std::wstring& column) {
            const auto it = row.texts.find(column);
            return it == row.texts.end() ? std::wstring() : it->second;
        };
        // A style set by hand wins over the one from the rules.
        std::wstring style = text(CityFeature::_ManualStyle());
        if (style.empty())
            style = text(CityFeature::_RuleStyle());
        const std::wstring size = text(kPartMesherSizeColumn);
        if (style.empty() || size.empty() || !row.geometry || row.geometry->point_count() == 0)
            continue;
        std::string familyName;
        bool sized = false;
        {
            // What the row needs is copied into its placement here, so the family is not touched
            // after unlocking.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (const Family* f = family(domain, style)) {
                familyName = f->name;
                sized = f->sizes.count(partMesherUtf8(size)) > 0;
                const auto barrel = f->barrels.find(partMesherUtf8(size));
                if (type == ClassType_Culvert && barrel != f->barrels.end()) {
                    placements[i].barrel = barrel->second;
                    const auto count = row.numbers.find(L"BarrelCount");
                    // A row's count is used from 1 upwards and cut to a whole number, so 2.9 draws
                    // 2 barrels. A lower or missing one leaves the family's count.
                    placements[i].barrelCount = count != row.numbers.end() && count->second >= 1.0
                                                    ? static_cast<int>(count->second)
                                                    : f->barrelCount;
                    placements[i].circular = f->circular;
                }
                const auto end = f->endTreatments.find(partMesherUtf8(size));
                if (type == ClassType_DrainageEndStructure && end != f->endTreatments.end()) {
                    placements[i].endTreatment = true;
                    placements[i].end = end->second;
                }
            }
        }
        if (familyName.empty()) {
            logOnce(domain + L"/" + style, L"The part family \"" + style + L"\" of " + domain
                                               + L" was not found: its parts are drawn as markers.");
            continue;
        }
        if (!sized) {
            logOnce(domain + L"/" + style + L"/" + size, L"The part family \"" + style + L"\" has no size \""
                                                             + size + L"\": its parts are drawn as markers.");
            continue;
        }
        // Holds just the values that the row really has.
        Dom params = Dom::Object();
        for (const auto& d : dimensions) {
            const auto it = row.numbers.find(d.first);
            if (it != row.numbers.end() && std::isfinite(it->second))
                params[d.second] = it->second;
        }
        const GeometryBuffer& g = *row.geometry;
        Placement& p = placements[i];
        p.origin = g.GetPoint(0);
        // Flat geometry has no height of its own and is set on the ground height given with the
        // row.
        if (!g.Is3D())
            p.origin.z = row.groundZ;
        // A line runs straight from its first to its last vertex; those between are ignored.
        // Anything else is placed at its first point.
        const bool line = g.point_count() >= 2 && g.geom_type() != GeometryBuffer::GT_Point
                          && g.geom_type() != GeometryBuffer::GT_MultiPoint;
        if (line) {
            // A flat line stays level at the ground height of its start.
            Vec3d end = g.GetPoint(g.point_count() - 1);
            if (!g.Is3D())
                end.z = p.origin.z;
            const Vec3d chord = end - p.origin;
            const double horizontal = std::hypot(chord.x, chord.y);
            // A vertical or zero-length line has no direction in plan, and y would divide by zero.
            // The row keeps an empty mesh.
            if (!(horizontal > 0.0))
                continue;
            const double length = std::sqrt(horizontal * horizontal + chord.z * chord.z);
            p.length = length;
            // Builds three perpendicular unit axes with y kept level, so the part pitches along
            // the line but does not roll. A chord of (3, 0, 4) has length 5 and gives x = (0.6, 0,
            // 0.8), y = (0, 1, 0) and z = (-0.8, 0, 0.6).
            p.x = chord * (1.0 / length);
            p.y = Vec3d(-chord.y / horizontal, chord.x / horizontal, 0.0);
            p.z = Vec3d(p.x.y * p.y.z - p.x.z * p.y.y, p.x.z * p.y.x - p.x.x * p.y.z, p.x.x * p.y.y - p.x.y * p.y.x);
            // The drawn length stands in for a missing Length column, in classes that have such a
            // dimension.
            if (dimensions.count(L"Length") && !params.has("Length"))
                params["Length"] = length;
        } else {
            const auto rotation = row.numbers.find(kPartMesherRotationColumn);
            const double angle =
                rotation != row.numbers.end() && std::isfinite(rotation->second) ? rotation->second * M_PI / 180.0 : 0.0;
            // Rotation runs counter-clockwise from the x axis: 90 degrees gives x = (0, 1, 0) and
            // y = (-1, 0, 0). Without a rotation the part lies along the world axes.
            p.x = Vec3d(std::cos(angle), std::sin(angle), 0.0);
            p.y = Vec3d(-std::sin(angle), std::cos(angle), 0.0);
            const auto slope = row.numbers.find(kPartMesherCrossSlopeColumn);
            if (type == ClassType_PipeConnector && slope != row.numbers.end() && std::isfinite(slope->second)
                && std::abs(slope->second) < 1.0) {
                // Sheared, not tilted: its top follows the surface from its
                // point (the rim at the flow line) while its walls stay plumb.
                p.y.z = slope->second;
            }
        }
        // Our end-treatment families carry no geometry: the row's sizes
        // (as the layout fitted them to the slope) over the size's.
        if (p.endTreatment) {
            Family::EndTreatment e = p.end;
            // Replaces a size's value with the row's if that is finite and above zero. A zero in
            // the row therefore keeps the size's value and does not switch a wing or an offset
            // off.
            const auto number = [&](const wchar_t* column, double& value) {
                const auto it = row.numbers.find(column);
                if (it != row.numbers.end() && std::isfinite(it->second) && it->second > 0.0)
                    value = it->second;
            };
            // Both are whole numbers but pass through doubles because number() writes one; the
            // casts cut off any fraction.
            double form = e.form, count = e.barrelCount;
            number(kPartMesherPartTypeColumn, form);
            e.form = static_cast<int>(form);
            number(kPartMesherConnectionCountColumn, count);
            e.barrelCount = static_cast<int>(count);
            number(L"ConnectionDiameter", e.diameter);
            number(L"HeadWallHeight", e.height);
            number(L"HeadWallWidth", e.width);
            number(L"HeadWallThickness", e.thickness);
            number(L"HeadWallBaseHeight", e.base);
            number(L"HeadWallConnectionOffset", e.barrelOffset);
            number(L"HeadWallConnectionSpacing", e.barrelSpacing);
            number(L"WingWallLength", e.wingLength);
            number(L"WingWallLength2", e.wingLength2);
            number(L"FlareAngle", e.flare);
            number(L"FlareAngle2", e.flare2);
            number(L"WingWallFrontHeight", e.frontHeight);
            number(L"WingWallFrontHeight2", e.frontHeight2);
            partMesherEndTreatment(p.origin, p.x, p.y, e, meshes[i]);
            // Nothing drawn means an unsupported form or a flared section without a diameter; the
            // row then goes on to the generator below.
            if (!meshes[i].positions.empty())
                continue;
        }
        // Our culvert families carry no geometry: their barrels are drawn here.
        if (p.barrelCount > 0 && p.length > 0.0) {
            // These vertices are already in world coordinates, since the placement's axes are
            // handed over directly. A culvert given as a point has length 0 and does not come
            // here.
            partMesherBarrels(p.origin, p.x, p.y, p.z, p.length, p.barrel.rise, p.barrel.span, p.barrel.spacing,
                              p.barrelCount, p.circular, meshes[i]);
            continue;
        }
        Batch& batch = batches[{familyName, size}];
        // Row numbers and parameters are added together, so position k means the same row in both
        // and in the returned paths.
        batch.rows.push_back(i);
        batch.params.push_back(std::move(params));
    }

    for (auto& [key, batch] : batches) {
        const std::wstring name = QString::fromStdString(key.first).toStdWString();
        std::vector<std::wstring> paths;
        {
            std::shared_ptr<ParametricInstanceManager> manager;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // The lock is held just to fetch the manager; generation runs without it, so other
                // threads can go on.
                manager = instanceManager(domain);
            }
            const std::vector<const AssemblyGenerationInfo*> none(batch.rows.size(), nullptr);
            paths = manager->getMultipleSFF(name, key.second, batch.params, none, false);
        }
        for (size_t k = 0; k < batch.rows.size(); ++k) {
            // A short list or an empty path counts as a failure of that row alone; the others in
            // the batch are still drawn.
            const std::shared_ptr<const SffMesh> local = k < paths.size() && !paths[k].empty() ? mesh(paths[k]) : nullptr;
            if (!local) {
                logOnce(L"generate/" + name + L"/" + key.second, L"The part " + name + L" of size " + key.second
                                                                     + L" was not generated: drawn as a marker.");
                continue;
            }
            const Placement& p = placements[batch.rows[k]];
            Mesh& out = meshes[batch.rows[k]];
            out.positions.reserve(local->positions.size());
            // Moves the part from its own axes into the world: a vertex (1, 2, 3) becomes origin +
            // x + 2y + 3z. The loaded mesh may serve several rows and is left unchanged.
            for (const Vec3f& v : local->positions)
                out.positions.push_back(p.origin + p.x * double(v.x) + p.y * double(v.y) + p.z * double(v.z));
            // The indices fit without a shift because a row in a batch has had nothing drawn into
            // its mesh before.
            out.indices = local->indices;
        }
    }
    return meshes;
}

} // namespace kvon
