#include "BridgePartMesher.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Json/Dom.h>

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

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

// Sweeps a convex ring (u, v offsets, counter-clockwise) through the frames,
// closed at both ends, every face wound outwards.
void bridgeMeshSweep(TilePartMesher::Mesh& mesh, const std::vector<BridgeMeshFrame>& frames,
                     std::vector<std::array<double, 2>> ring)
{
    if (frames.size() < 2 || ring.size() < 3)
        return;
    const Vec3d travel(frames.back().origin.x - frames.front().origin.x,
                       frames.back().origin.y - frames.front().origin.y,
                       frames.back().origin.z - frames.front().origin.z);
    if (bridgeMeshDot(bridgeMeshCross(frames.front().u, frames.front().v), travel) < 0.0)
        std::reverse(ring.begin(), ring.end());
    const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    const uint32_t n = static_cast<uint32_t>(ring.size());
    for (const BridgeMeshFrame& f : frames)
        for (const auto& [a, b] : ring)
            mesh.positions.emplace_back(f.origin.x + f.u.x * a + f.v.x * b, f.origin.y + f.u.y * a + f.v.y * b,
                                        f.origin.z + f.u.z * a + f.v.z * b);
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

std::vector<std::array<double, 2>> bridgeMeshRect(double u0, double u1, double v0, double v1)
{
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

// Frames along a line, u to the left of it, v up.
std::vector<BridgeMeshFrame> bridgeMeshLineFrames(const GeometryBuffer& line)
{
    std::vector<BridgeMeshFrame> frames;
    const size_t n = line.point_count();
    for (size_t i = 0; i < n; ++i) {
        const Vec3d a = line.GetPoint(i == 0 ? 0 : i - 1), b = line.GetPoint(i + 1 < n ? i + 1 : n - 1);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (!(len > 0.0))
            continue;
        frames.push_back({line.GetPoint(i), Vec3d(-(b.y - a.y) / len, (b.x - a.x) / len, 0.0), Vec3d(0, 0, 1)});
    }
    return frames;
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

} // namespace

BridgePartMesher::BridgePartMesher(std::shared_ptr<const TilePartMesher> others) : m_others(std::move(others)) {}

bool BridgePartMesher::drawsClass(ClassType type) const
{
    return Bridge::IsComponentClassType(type, true) || (m_others && m_others->drawsClass(type));
}

std::vector<std::wstring> BridgePartMesher::numberColumns(ClassType type) const
{
    std::set<std::wstring> columns;
    if (m_others && m_others->drawsClass(type))
        for (const std::wstring& c : m_others->numberColumns(type))
            columns.insert(c);
    if (Bridge::IsComponentClassType(type, true))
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
    if (Bridge::IsComponentClassType(type, true)) {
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
        if (Bridge::IsComponentClassType(type, true) && parent != rows[i].texts.end() && !parent->second.empty()) {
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
    case ClassType_Deck: {
        const double w = bridgeMeshNumber(row, L"Width", 0.0), t = bridgeMeshNumber(row, L"Thickness", 0.0);
        const double slope = definition["crossSlope"].asDouble(0.0);
        if (!(w > 0.0) || !(t > 0.0))
            break;
        // Each side's rise out from the crown (a superelevated deck banks).
        const double riseLeft = definition["crossSlopeLeft"].asDouble(-slope) * w / 2;
        const double riseRight = definition["crossSlopeRight"].asDouble(-slope) * w / 2;
        // Two halves from the crown, each convex.
        // The frames' first axis points left.
        bridgeMeshSweep(mesh, bridgeMeshLineFrames(g), {{0, 0}, {0, -t}, {w / 2, riseLeft - t}, {w / 2, riseLeft}});
        bridgeMeshSweep(mesh, bridgeMeshLineFrames(g), {{-w / 2, riseRight}, {-w / 2, riseRight - t}, {0, -t}, {0, 0}});
        break;
    }
    case ClassType_Girder: {
        const double d = bridgeMeshNumber(row, L"Depth", 0.0), b = bridgeMeshNumber(row, L"Width", 0.0);
        const Dom& values = definition["parametricValues"];
        const double tf = values["TopFlangeThickness"].asDouble(0.12 * d);
        const double bf = values["BotFlangeThickness"].asDouble(0.12 * d);
        const double web = values["WebThickness"].asDouble(b / 4);
        if (!(d > 0.0) || !(b > 0.0) || g.point_count() < 2)
            break;
        const auto frames = bridgeMeshLineFrames(g);
        bridgeMeshSweep(mesh, frames, bridgeMeshRect(-b / 2, b / 2, -tf, 0.0));
        bridgeMeshSweep(mesh, frames, bridgeMeshRect(-web / 2, web / 2, -d + bf, -tf));
        bridgeMeshSweep(mesh, frames, bridgeMeshRect(-b / 2, b / 2, -d, -d + bf));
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
    default: break;
    }
    return mesh;
}

} // namespace kvon
