#include "BridgePartMesher.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_Json/Dom.h>

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace kvon {

namespace {

// A frame at a point of a swept part: its lateral (u) and vertical (v) axes.
struct BridgeMeshFrame {
    Vec3d origin;
    Vec3d u, v;
};

Vec3d bridgeMeshCross(const Vec3d& a, const Vec3d& b)
{
    return Vec3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double bridgeMeshDot(const Vec3d& a, const Vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

using BridgeMeshRing = std::vector<std::array<double, 2>>;

// Sweeps convex rings (u, v offsets, counter-clockwise), one a frame and all
// of one size, through the frames, closed at both ends, every face wound
// outwards.
void bridgeMeshSweep(TilePartMesher::Mesh& mesh, const std::vector<BridgeMeshFrame>& frames,
                     std::vector<BridgeMeshRing> rings)
{
    if (frames.size() < 2 || rings.size() != frames.size() || rings.front().size() < 3)
        return;
    const Vec3d travel(frames.back().origin.x - frames.front().origin.x,
                       frames.back().origin.y - frames.front().origin.y,
                       frames.back().origin.z - frames.front().origin.z);
    if (bridgeMeshDot(bridgeMeshCross(frames.front().u, frames.front().v), travel) < 0.0)
        for (BridgeMeshRing& ring : rings)
            std::reverse(ring.begin(), ring.end());
    const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    const uint32_t n = static_cast<uint32_t>(rings.front().size());
    for (size_t k = 0; k < frames.size(); ++k) {
        const BridgeMeshFrame& f = frames[k];
        for (const auto& [a, b] : rings[k])
            mesh.positions.emplace_back(f.origin.x + f.u.x * a + f.v.x * b, f.origin.y + f.u.y * a + f.v.y * b,
                                        f.origin.z + f.u.z * a + f.v.z * b);
    }
    for (uint32_t k = 0; k + 1 < frames.size(); ++k)
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t j = (i + 1) % n;
            const uint32_t a0 = base + k * n + i, a1 = base + k * n + j;
            const uint32_t b0 = a0 + n, b1 = a1 + n;
            mesh.indices.insert(mesh.indices.end(), {a0, a1, b1, a0, b1, b0});
        }
    const uint32_t last = base + static_cast<uint32_t>(frames.size() - 1) * n;
    for (uint32_t i = 1; i + 1 < n; ++i) {
        mesh.indices.insert(mesh.indices.end(), {base, base + i + 1, base + i});
        mesh.indices.insert(mesh.indices.end(), {last, last + i, last + i + 1});
    }
}

// The same ring at every frame.
void bridgeMeshSweep(TilePartMesher::Mesh& mesh, const std::vector<BridgeMeshFrame>& frames, const BridgeMeshRing& ring)
{
    bridgeMeshSweep(mesh, frames, std::vector<BridgeMeshRing>(frames.size(), ring));
}

BridgeMeshRing bridgeMeshRect(double u0, double u1, double v0, double v1)
{
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

// Frames along a line, u to the left of it, v up; a point without a
// direction in plan has none (`kept`: the points that have one).
std::vector<BridgeMeshFrame> bridgeMeshLineFrames(const std::vector<Vec3d>& line, std::vector<size_t>* kept = nullptr)
{
    std::vector<BridgeMeshFrame> frames;
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec3d a = line[i == 0 ? 0 : i - 1], b = line[i + 1 < n ? i + 1 : n - 1];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (!(len > 0.0))
            continue;
        frames.push_back({line[i], Vec3d(-(b.y - a.y) / len, (b.x - a.x) / len, 0.0), Vec3d(0, 0, 1)});
        if (kept)
            kept->push_back(i);
    }
    return frames;
}

// A swept part's cross-section values at a distance along its line.
using BridgeMeshSection = std::map<std::string, double>;
struct BridgeMeshStation {
    double along = 0.0;
    BridgeMeshSection values;
};

// Distances along a line: in plan for a deck (its stations), in 3-D for a
// girder (its length between its supports).
double bridgeMeshStep(const Vec3d& a, const Vec3d& b, bool plan)
{
    return plan ? std::hypot(b.x - a.x, b.y - a.y) : std::sqrt(std::pow(b.x - a.x, 2) + std::pow(b.y - a.y, 2)
                                                                   + std::pow(b.z - a.z, 2));
}

// Where a slice stands along a part of that length: relative kinds in
// percent of it, the from-the-end kinds in metres back from its end, the
// others from its start; a slice that keeps no offset stands at the end.
double bridgeMeshSliceAlong(const Dom& slice, double length)
{
    if (!slice["offset"].isNumber())
        return length;
    const double offset = slice["offset"].asDouble(0.0);
    const int64_t kind = slice["kind"].asInt(0);
    if (kind == 0x10000000 || kind == 0x10000001 || kind == 0x10000010)
        return offset * length / 100.0;
    if (kind == 16 || kind == 17 || kind == 257)
        return length - offset;
    return offset;
}

// The part's own section at its two ends and each slice's at its place (the
// values it keeps over the part's own, a "Width" standing for both flanges),
// in order along the part; stations off the part are left out.
std::vector<BridgeMeshStation> bridgeMeshStations(const Dom& definition, const BridgeMeshSection& own, double length)
{
    std::vector<BridgeMeshStation> stations{{0.0, own}};
    for (const Dom& slice : definition["slices"].array()) {
        const double along = bridgeMeshSliceAlong(slice, length);
        if (!std::isfinite(along) || along <= 0.0 || along >= length)
            continue;
        BridgeMeshStation station{along, own};
        const Dom& values = slice["parametricValues"];
        if (values["Width"].isNumber())
            for (const char* flange : {"TopFlangeWidth", "BotFlangeWidth"})
                if (station.values.count(flange))
                    station.values[flange] = values["Width"].asDouble(0.0);
        for (auto& [name, value] : station.values)
            if (values[name].isNumber())
                value = values[name].asDouble(value);
        stations.push_back(std::move(station));
    }
    stations.push_back({length, own});
    std::stable_sort(stations.begin(), stations.end(),
                     [](const BridgeMeshStation& a, const BridgeMeshStation& b) { return a.along < b.along; });
    return stations;
}

// The section at a distance along the part: straight between its stations.
BridgeMeshSection bridgeMeshSectionAt(const std::vector<BridgeMeshStation>& stations, double along)
{
    size_t k = 1;
    while (k + 1 < stations.size() && stations[k].along < along)
        ++k;
    const BridgeMeshStation &a = stations[k - 1], &b = stations[k];
    const double span = b.along - a.along;
    const double t = span > 0.0 ? std::clamp((along - a.along) / span, 0.0, 1.0) : 1.0;
    BridgeMeshSection out = a.values;
    for (auto& [name, value] : out)
        value += (b.values.at(name) - value) * t;
    return out;
}

// The line with a point added at every station inside it, and the section
// at each of its points.
void bridgeMeshSlicedLine(const GeometryBuffer& g, const std::vector<BridgeMeshStation>& stations, bool plan,
                          std::vector<Vec3d>& points, std::vector<BridgeMeshSection>& sections)
{
    double along = 0.0;
    size_t next = 1;
    for (size_t i = 0; i < g.point_count(); ++i) {
        const Vec3d p = g.GetPoint(i);
        if (i > 0) {
            const Vec3d a = g.GetPoint(i - 1);
            const double step = bridgeMeshStep(a, p, plan);
            for (; next + 1 < stations.size() && stations[next].along < along + step; ++next) {
                const double t = step > 0.0 ? (stations[next].along - along) / step : 0.0;
                if (t <= 0.0)
                    continue;
                points.emplace_back(a.x + (p.x - a.x) * t, a.y + (p.y - a.y) * t, a.z + (p.z - a.z) * t);
                sections.push_back(stations[next].values);
            }
            along += step;
        }
        points.push_back(p);
        sections.push_back(bridgeMeshSectionAt(stations, along));
    }
}

double bridgeMeshLength(const GeometryBuffer& g, bool plan)
{
    double length = 0.0;
    for (size_t i = 1; i < g.point_count(); ++i)
        length += bridgeMeshStep(g.GetPoint(i - 1), g.GetPoint(i), plan);
    return length;
}

// A vertical block under (or over, when `height` < 0) a point, turned by
// the row's rotation: `along` by `across` in plan.
void bridgeMeshBlock(TilePartMesher::Mesh& mesh, const Vec3d& top, double rotationDegrees, double along,
                     double across, double height)
{
    if (!(along > 0.0) || !(across > 0.0) || height == 0.0)
        return;
    const double r = rotationDegrees * M_PI / 180.0;
    const Vec3d dir(std::cos(r), std::sin(r), 0.0), left(-std::sin(r), std::cos(r), 0.0);
    // Swept from the top down: u along the road, v across it.
    const Vec3d bottom(top.x, top.y, top.z - height);
    bridgeMeshSweep(mesh, {{top, dir, left}, {bottom, dir, left}},
                    bridgeMeshRect(-along / 2, along / 2, -across / 2, across / 2));
}

// A tunnel portal's headwall at the tube's end `at` (its neighbour `inside`
// gives the way in): a frame around the tube's mouth, as thick as the tube's
// walls, reaching past them and over the roof, standing on the floor.
constexpr double kBridgeMeshPortalParapet = 1.0; // over the roof, metres
// The sides a round tube's circles are drawn with.
constexpr int kBridgeMeshTubeSides = 48;

// The frame `depth` along the way from `at` to `inside`.
BridgeMeshFrame bridgeMeshInward(const BridgeMeshFrame& at, const BridgeMeshFrame& inside, double depth)
{
    const Vec3d way(inside.origin.x - at.origin.x, inside.origin.y - at.origin.y, 0.0);
    const double len = std::hypot(way.x, way.y);
    BridgeMeshFrame in = at;
    const double t = len > 0.0 ? std::min(depth, len) / len : 0.0;
    in.origin = Vec3d(at.origin.x + way.x * t, at.origin.y + way.y * t, at.origin.z + (inside.origin.z - at.origin.z) * t);
    return in;
}

// The angle of the k-th corner of a round tube's sides: half a side off
// the vertical, so that no corner stands on the headwall's foot.
double bridgeMeshCircleAngle(int k) { return 2.0 * M_PI * (k + 0.5) / kBridgeMeshTubeSides; }

// The point of a circle of radius r about (0, c) at the k-th of its sides' corners.
std::array<double, 2> bridgeMeshCirclePoint(double r, double c, int k)
{
    const double a = bridgeMeshCircleAngle(k);
    return {r * std::cos(a), c + r * std::sin(a)};
}

// A round lining as its sides' blocks, and the deck inside it, through the frames.
void bridgeMeshRoundTube(TilePartMesher::Mesh& mesh, const std::vector<BridgeMeshFrame>& frames,
                         const std::vector<Tunnel::Tube>& tubes)
{
    for (int k = 0; k < kBridgeMeshTubeSides; ++k) {
        std::vector<BridgeMeshRing> block;
        for (const Tunnel::Tube& t : tubes) {
            const double r = t.radius, R = t.radius + t.wall, c = t.centerOffset;
            block.push_back({bridgeMeshCirclePoint(r, c, k), bridgeMeshCirclePoint(R, c, k),
                             bridgeMeshCirclePoint(R, c, k + 1), bridgeMeshCirclePoint(r, c, k + 1)});
        }
        bridgeMeshSweep(mesh, frames, block);
    }
    std::vector<BridgeMeshRing> deck;
    for (const Tunnel::Tube& t : tubes) {
        const double top = t.insideHalfWidth(0.0), under = t.insideHalfWidth(-t.wall);
        deck.push_back({{-under, -t.wall}, {under, -t.wall}, {top, 0.0}, {-top, 0.0}});
    }
    bridgeMeshSweep(mesh, frames, deck);
}

// A headwall around a round tube's mouth: the face from the lining out to
// the headwall's edges, as pieces between the rays through the circle's
// corners (each convex, a corner of the face taken in where it lies).
void bridgeMeshRoundHeadwall(TilePartMesher::Mesh& mesh, const std::vector<BridgeMeshFrame>& frames,
                             const Tunnel::Tube& tube, double outer, double top)
{
    const double r = tube.radius + tube.wall, c = tube.centerOffset, bottom = tube.bottom();
    // Where the ray from the centre at angle a leaves the face's rectangle.
    const auto edge = [&](double a) {
        const double dx = std::cos(a), dy = std::sin(a);
        double t = INFINITY;
        if (std::abs(dx) > 1e-12)
            t = std::min(t, (dx > 0 ? outer : -outer) / dx);
        if (std::abs(dy) > 1e-12)
            t = std::min(t, ((dy > 0 ? top : bottom) - c) / dy);
        return std::array<double, 2>{dx * t, c + dy * t};
    };
    const double cornerAngles[] = {std::atan2(top - c, outer), std::atan2(top - c, -outer),
                                   std::atan2(bottom - c, -outer) + 2.0 * M_PI, std::atan2(bottom - c, outer) + 2.0 * M_PI};
    const std::array<double, 2> corners[] = {{outer, top}, {-outer, top}, {-outer, bottom}, {outer, bottom}};
    for (int k = 0; k < kBridgeMeshTubeSides; ++k) {
        const double a0 = bridgeMeshCircleAngle(k), a1 = bridgeMeshCircleAngle(k + 1);
        BridgeMeshRing piece{bridgeMeshCirclePoint(r, c, k), edge(a0)};
        for (int i = 0; i < 4; ++i)
            for (const double a : {cornerAngles[i], cornerAngles[i] + 2.0 * M_PI})
                if (a > a0 && a < a1)
                    piece.push_back(corners[i]);
        piece.push_back(edge(a1));
        piece.push_back(bridgeMeshCirclePoint(r, c, k + 1));
        bridgeMeshSweep(mesh, frames, piece);
    }
}

void bridgeMeshPortal(TilePartMesher::Mesh& mesh, const BridgeMeshFrame& at, const BridgeMeshFrame& inside,
                      const Tunnel::Tube& tube)
{
    const double st = tube.wall;
    if (!(std::hypot(inside.origin.x - at.origin.x, inside.origin.y - at.origin.y) > 0.0))
        return;
    const std::vector<BridgeMeshFrame> frames{at, bridgeMeshInward(at, inside, st)};
    const double outer = tube.outsideWidth() / 2 + Tunnel::PortalWing, top = tube.top() + kBridgeMeshPortalParapet;
    if (tube.circular) {
        bridgeMeshRoundHeadwall(mesh, frames, tube, outer, top);
        return;
    }
    const double sw = tube.width / 2, sh = tube.height;
    bridgeMeshSweep(mesh, frames, bridgeMeshRect(-outer, -sw, -st, top));
    bridgeMeshSweep(mesh, frames, bridgeMeshRect(sw, outer, -st, top));
    bridgeMeshSweep(mesh, frames, bridgeMeshRect(-sw, sw, sh - st, top));
}

// The wing walls of the definition at the portal `at`: each face point's
// piece from the headwall's foot up to its top (no higher than the
// headwall's), as thick as the headwall, running into the tunnel from the
// portal's face. A wall belongs to the portal its first point is nearer.
void bridgeMeshWingWalls(TilePartMesher::Mesh& mesh, const Dom& walls, const BridgeMeshFrame& at,
                         const BridgeMeshFrame& inside, const BridgeMeshFrame& other, const Tunnel::Tube& tube)
{
    const BridgeMeshFrame in = bridgeMeshInward(at, inside, tube.wall);
    const Vec3d way(in.origin.x - at.origin.x, in.origin.y - at.origin.y, 0.0);
    if (!(std::hypot(way.x, way.y) > 0.0))
        return;
    const double foot = at.origin.z + tube.bottom(), cap = at.origin.z + tube.top() + kBridgeMeshPortalParapet;
    for (const Dom& wall : walls.array()) {
        const Dom& first = wall[0];
        const double x0 = first[0].asDouble(NAN), y0 = first[1].asDouble(NAN);
        if (!(std::hypot(x0 - at.origin.x, y0 - at.origin.y) < std::hypot(x0 - other.origin.x, y0 - other.origin.y)))
            continue;
        for (size_t k = 0; k + 1 < wall.size(); ++k) {
            const Dom &p = wall[k], &q = wall[k + 1];
            const Vec3d a(p[0].asDouble(NAN), p[1].asDouble(NAN), 0.0), b(q[0].asDouble(NAN), q[1].asDouble(NAN), 0.0);
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            const double ta = std::min(p[2].asDouble(NAN), cap), tb = std::min(q[2].asDouble(NAN), cap);
            if (!(len > 0.0) || !(ta > foot) || !(tb > foot))
                continue;
            const Vec3d along((b.x - a.x) / len, (b.y - a.y) / len, 0.0);
            const BridgeMeshFrame face{a, along, Vec3d(0, 0, 1)};
            const BridgeMeshFrame back{Vec3d(a.x + way.x, a.y + way.y, 0.0), along, Vec3d(0, 0, 1)};
            bridgeMeshSweep(mesh, {face, back}, BridgeMeshRing{{0.0, foot}, {len, foot}, {len, tb}, {0.0, ta}});
        }
    }
}

double bridgeMeshNumber(const TilePartMesher::Row& row, const wchar_t* column, double fallback)
{
    const auto it = row.numbers.find(column);
    return it == row.numbers.end() || !std::isfinite(it->second) ? fallback : it->second;
}

Dom bridgeMeshDefinition(const TilePartMesher::Row& row)
{
    const auto it = row.texts.find(L"Definition");
    if (it == row.texts.end())
        return Dom::Object();
    bool ok = false;
    Dom d = Dom::FromJson(QString::fromStdWString(it->second).toStdString(), &ok);
    return ok && d.isObject() ? d : Dom::Object();
}

// The part classes drawn from their own rows: a bridge's and a tunnel's.
bool bridgeMeshOwnClass(ClassType type)
{
    return Bridge::IsComponentClassType(type, true) || Tunnel::IsComponentClassType(type, true);
}

} // namespace

BridgePartMesher::BridgePartMesher(std::shared_ptr<const TilePartMesher> others) : m_others(std::move(others)) {}

bool BridgePartMesher::drawsClass(ClassType type) const
{
    return bridgeMeshOwnClass(type) || (m_others && m_others->drawsClass(type));
}

std::vector<std::wstring> BridgePartMesher::numberColumns(ClassType type) const
{
    std::set<std::wstring> columns;
    if (m_others && m_others->drawsClass(type))
        for (const std::wstring& c : m_others->numberColumns(type))
            columns.insert(c);
    if (bridgeMeshOwnClass(type))
        for (const fdo::ColumnDef& c : Bridge::PartColumns(type))
            if (c.Type == fdo::DataType_Double)
                columns.insert(c.Name);
    return {columns.begin(), columns.end()};
}

std::vector<std::wstring> BridgePartMesher::textColumns(ClassType type) const
{
    std::set<std::wstring> columns;
    if (m_others && m_others->drawsClass(type))
        for (const std::wstring& c : m_others->textColumns(type))
            columns.insert(c);
    if (bridgeMeshOwnClass(type)) {
        columns.insert(CityObject::_ParentGuid());
        columns.insert(L"Definition");
    }
    return {columns.begin(), columns.end()};
}

std::vector<TilePartMesher::Mesh> BridgePartMesher::meshRows(ClassType type, const std::vector<Row>& rows) const
{
    std::vector<Mesh> out(rows.size());
    std::vector<Row> others;
    std::vector<size_t> index;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto parent = rows[i].texts.find(CityObject::_ParentGuid());
        if (bridgeMeshOwnClass(type) && parent != rows[i].texts.end() && !parent->second.empty()) {
            out[i] = MeshPart(type, rows[i]);
        } else {
            others.push_back(rows[i]);
            index.push_back(i);
        }
    }
    if (m_others && m_others->drawsClass(type) && !others.empty()) {
        std::vector<Mesh> drawn = m_others->meshRows(type, others);
        for (size_t k = 0; k < drawn.size() && k < index.size(); ++k)
            out[index[k]] = std::move(drawn[k]);
    }
    return out;
}

TilePartMesher::Mesh BridgePartMesher::MeshPart(ClassType type, const Row& row)
{
    Mesh mesh;
    if (!row.geometry || row.geometry->point_count() == 0)
        return mesh;
    const GeometryBuffer& g = *row.geometry;
    const Vec3d first = g.GetPoint(0);
    const double rotation = bridgeMeshNumber(row, L"ModelRotateZ", 0.0);
    const Dom definition = bridgeMeshDefinition(row);
    switch (type) {
    // A deck or girder is drawn at its own size, and at each slice's place
    // at the slice's, straight between them.
    case ClassType_Deck: {
        const double w = bridgeMeshNumber(row, L"Width", 0.0), t = bridgeMeshNumber(row, L"Thickness", 0.0);
        const double slope = definition["crossSlope"].asDouble(0.0);
        if (!(w > 0.0) || !(t > 0.0))
            break;
        // Two halves from the crown, each convex; each side rises out from
        // the crown (a superelevated deck banks). The frames' first axis
        // points left. Where the road's superelevation reaches the deck, the
        // slopes change along it: straight between the places it keeps them,
        // each of which becomes a point of the line.
        const BridgeMeshSection own{{"Left", definition["crossSlopeLeft"].asDouble(-slope)},
                                    {"Right", definition["crossSlopeRight"].asDouble(-slope)}};
        std::vector<BridgeMeshStation> banks;
        for (const Dom& at : definition["crossSlopes"].array())
            if (at["offset"].isNumber() && at["left"].isNumber() && at["right"].isNumber())
                banks.push_back({at["offset"].asDouble(0.0),
                                 {{"Left", at["left"].asDouble(0.0)}, {"Right", at["right"].asDouble(0.0)}}});
        std::stable_sort(banks.begin(), banks.end(),
                         [](const BridgeMeshStation& a, const BridgeMeshStation& b) { return a.along < b.along; });
        if (banks.size() == 1)
            banks.push_back(banks.front());
        const double length = bridgeMeshLength(g, true);
        std::vector<BridgeMeshStation> stations = bridgeMeshStations(definition, {{"Width", w}, {"Thickness", t}}, length);
        for (const BridgeMeshStation& bank : banks)
            if (bank.along > 0.0 && bank.along < length)
                stations.push_back({bank.along, bridgeMeshSectionAt(stations, bank.along)});
        std::stable_sort(stations.begin(), stations.end(),
                         [](const BridgeMeshStation& a, const BridgeMeshStation& b) { return a.along < b.along; });
        std::vector<Vec3d> points;
        std::vector<BridgeMeshSection> sections;
        bridgeMeshSlicedLine(g, stations, true, points, sections);
        std::vector<size_t> kept;
        const auto frames = bridgeMeshLineFrames(points, &kept);
        std::vector<double> alongs(points.size(), 0.0);
        for (size_t i = 1; i < points.size(); ++i)
            alongs[i] = alongs[i - 1] + bridgeMeshStep(points[i - 1], points[i], true);
        std::vector<BridgeMeshRing> left, right;
        for (const size_t k : kept) {
            const BridgeMeshSection& at = sections[k];
            const BridgeMeshSection bank = banks.empty() ? own : bridgeMeshSectionAt(banks, alongs[k]);
            const double sw = std::max(at.at("Width"), 0.01), st = std::max(at.at("Thickness"), 0.01);
            const double riseLeft = bank.at("Left") * sw / 2, riseRight = bank.at("Right") * sw / 2;
            left.push_back({{0, 0}, {0, -st}, {sw / 2, riseLeft - st}, {sw / 2, riseLeft}});
            right.push_back({{-sw / 2, riseRight}, {-sw / 2, riseRight - st}, {0, -st}, {0, 0}});
        }
        bridgeMeshSweep(mesh, frames, left);
        bridgeMeshSweep(mesh, frames, right);
        break;
    }
    case ClassType_Girder: {
        const double d = bridgeMeshNumber(row, L"Depth", 0.0), b = bridgeMeshNumber(row, L"Width", 0.0);
        const Dom& values = definition["parametricValues"];
        if (!(d > 0.0) || !(b > 0.0) || g.point_count() < 2)
            break;
        const BridgeMeshSection own = {{"Depth", d},
                                       {"TopFlangeWidth", b},
                                       {"BotFlangeWidth", b},
                                       {"TopFlangeThickness", values["TopFlangeThickness"].asDouble(0.12 * d)},
                                       {"BotFlangeThickness", values["BotFlangeThickness"].asDouble(0.12 * d)},
                                       {"WebThickness", values["WebThickness"].asDouble(b / 4)}};
        std::vector<Vec3d> points;
        std::vector<BridgeMeshSection> sections;
        bridgeMeshSlicedLine(g, bridgeMeshStations(definition, own, bridgeMeshLength(g, false)), false, points,
                             sections);
        std::vector<size_t> kept;
        const auto frames = bridgeMeshLineFrames(points, &kept);
        std::vector<BridgeMeshRing> top, webs, bottom;
        for (const size_t k : kept) {
            const BridgeMeshSection& at = sections[k];
            const double sd = std::max(at.at("Depth"), 0.01);
            const double tf = std::clamp(at.at("TopFlangeThickness"), 0.0, sd / 2);
            const double bf = std::clamp(at.at("BotFlangeThickness"), 0.0, sd / 2);
            const double tw = std::max(at.at("TopFlangeWidth"), 0.01) / 2;
            const double bw = std::max(at.at("BotFlangeWidth"), 0.01) / 2;
            const double web = std::max(at.at("WebThickness"), 0.01) / 2;
            top.push_back(bridgeMeshRect(-tw, tw, -tf, 0.0));
            webs.push_back(bridgeMeshRect(-web, web, -sd + bf, -tf));
            bottom.push_back(bridgeMeshRect(-bw, bw, -sd, -sd + bf));
        }
        bridgeMeshSweep(mesh, frames, top);
        bridgeMeshSweep(mesh, frames, webs);
        bridgeMeshSweep(mesh, frames, bottom);
        break;
    }
    case ClassType_Pier: {
        const double capWidth = bridgeMeshNumber(row, L"CapWidth", 0.0);
        const double capHeight = definition["capHeight"].asDouble(0.0);
        const double capDepth = definition["capDepth"].asDouble(0.0);
        const double column = bridgeMeshNumber(row, L"Height", 0.0);
        const double diameter = bridgeMeshNumber(row, L"Diameter", 0.0);
        bridgeMeshBlock(mesh, first, rotation, capDepth, capWidth, capHeight);
        if (column > 0.0 && diameter > 0.0) {
            const Vec3d top(first.x, first.y, first.z - capHeight);
            if (definition["columnRound"].asBool(true)) {
                std::vector<std::array<double, 2>> ring;
                for (int k = 0; k < 16; ++k)
                    ring.push_back({diameter / 2 * std::cos(k * M_PI / 8), diameter / 2 * std::sin(k * M_PI / 8)});
                bridgeMeshSweep(mesh, {{top, Vec3d(1, 0, 0), Vec3d(0, 1, 0)},
                                       {Vec3d(top.x, top.y, top.z - column), Vec3d(1, 0, 0), Vec3d(0, 1, 0)}},
                                ring);
            } else {
                bridgeMeshBlock(mesh, top, rotation, definition["columnDepth"].asDouble(diameter), diameter, column);
            }
        }
        break;
    }
    case ClassType_PierFoundation:
        bridgeMeshBlock(mesh, first, rotation, bridgeMeshNumber(row, L"Length", 0.0),
                        bridgeMeshNumber(row, L"Width", 0.0), bridgeMeshNumber(row, L"Thickness", 0.0));
        break;
    case ClassType_Abutment:
        bridgeMeshBlock(mesh, first, rotation, bridgeMeshNumber(row, L"Thickness", 0.0),
                        bridgeMeshNumber(row, L"Width", 0.0), bridgeMeshNumber(row, L"Height", 0.0));
        break;
    case ClassType_Bearing: {
        const double h = bridgeMeshNumber(row, L"Height", 0.0);
        bridgeMeshBlock(mesh, Vec3d(first.x, first.y, first.z + h), rotation, bridgeMeshNumber(row, L"Depth", 0.0),
                        bridgeMeshNumber(row, L"Width", 0.0), h);
        break;
    }
    // A tunnel segment along its stretch of road: a box (roof, floor and
    // two walls, the road on its floor) or a round lining with the road on
    // a deck inside. Without a size of its own, at the section it was laid
    // out with. A portal's headwall and wing walls stand at each end.
    case ClassType_TunnelComponent: {
        const Dom& values = definition[Tunnel::SegmentSectionKey(definition)];
        Tunnel::Tube own;
        if (!Tunnel::Tube::From(values, own) || g.point_count() < 2)
            break;
        const BridgeMeshSection ownValues = own.circular
            ? BridgeMeshSection{{"Radius", own.radius}, {"WallTh", own.wall}, {"CenterOffset", own.centerOffset}}
            : BridgeMeshSection{{"Width", own.width}, {"Height", own.height}, {"WallTh", own.wall}};
        // At each slice's place at the slice's size (its stations are the
        // road's, so measured in plan), straight between them.
        std::vector<Vec3d> points;
        std::vector<BridgeMeshSection> sections;
        bridgeMeshSlicedLine(g, bridgeMeshStations(definition, ownValues, bridgeMeshLength(g, true)), true, points,
                             sections);
        std::vector<size_t> kept;
        const auto frames = bridgeMeshLineFrames(points, &kept);
        std::vector<Tunnel::Tube> tubes;
        for (const size_t k : kept) {
            const BridgeMeshSection& at = sections[k];
            Tunnel::Tube t = own;
            // A slice too thin for its walls keeps a hollow of 1 cm.
            t.wall = std::max(at.at("WallTh"), 0.01);
            if (own.circular) {
                t.centerOffset = at.at("CenterOffset");
                t.radius = std::max(at.at("Radius"), std::max(t.centerOffset, -t.centerOffset) + t.wall + 0.01);
            } else {
                t.width = std::max(at.at("Width"), 2 * t.wall + 0.01);
                t.height = std::max(at.at("Height"), 2 * t.wall + 0.01);
            }
            tubes.push_back(t);
        }
        if (own.circular) {
            bridgeMeshRoundTube(mesh, frames, tubes);
        } else {
            std::vector<BridgeMeshRing> roof, floor, leftWall, rightWall;
            for (const Tunnel::Tube& t : tubes) {
                const double st = t.wall, sw = t.width / 2, sh = t.height;
                roof.push_back(bridgeMeshRect(-sw, sw, sh - 2 * st, sh - st));
                floor.push_back(bridgeMeshRect(-sw, sw, -st, 0.0));
                leftWall.push_back(bridgeMeshRect(-sw, -sw + st, 0.0, sh - 2 * st));
                rightWall.push_back(bridgeMeshRect(sw - st, sw, 0.0, sh - 2 * st));
            }
            bridgeMeshSweep(mesh, frames, roof);
            bridgeMeshSweep(mesh, frames, floor);
            bridgeMeshSweep(mesh, frames, leftWall);
            bridgeMeshSweep(mesh, frames, rightWall);
        }
        if (frames.size() >= 2) {
            const BridgeMeshFrame &first = frames.front(), &last = frames.back();
            bridgeMeshPortal(mesh, first, frames[1], tubes.front());
            bridgeMeshPortal(mesh, last, frames[frames.size() - 2], tubes.back());
            const Dom& walls = definition[Tunnel::WingWallsKey];
            bridgeMeshWingWalls(mesh, walls, first, frames[1], last, tubes.front());
            bridgeMeshWingWalls(mesh, walls, last, frames[frames.size() - 2], first, tubes.back());
        }
        break;
    }
    default: break;
    }
    return mesh;
}

} // namespace kvon
