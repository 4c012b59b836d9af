/*
 * Reads LAS files into thinned clouds of points and draws chosen points as small coloured markers.
 * cloud() keeps one entry per path, guarded by a mutex, and reads the file again when its
 * modification time changes. The clouds it hands out are shared and const, so placed() returns a
 * moved copy instead of changing one. addPoints takes its colours from a provider or from
 * DefaultColor and writes into the caller's mesh.
 */
#include "PointCloudMesher.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_TileCache/LasReader.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// Reads every `step`-th point of the file into model coordinates.
std::shared_ptr<PointCloudMesher::Cloud> pointCloudRead(const std::wstring& path,
                                                         const std::shared_ptr<SRSCoordSys>& modelCS,
                                                         std::wstring& error)
{
    LasReader reader;
    if (!reader.open(path, error))
        return nullptr;
    std::shared_ptr<SRSTransform> transform;
    // If the model or the file names no coordinate system, the points are taken as they stand.
    if (modelCS && !reader.coordinateSystem().empty()) {
        const std::shared_ptr<SRSCoordSys> own = SRSCoordSys::Create(reader.coordinateSystem());
        if (!own) {
            error = L"its coordinate system is unknown";
            return nullptr;
        }
        // For equivalent systems `transform` stays null, which skips the conversion below.
        if (!own->IsEquivalent(*modelCS)) {
            transform = SRSTransform::Create(own.get(), modelCS.get());
            if (!transform) {
                error = L"it cannot be placed in the model's coordinate system";
                return nullptr;
            }
        }
    }
    auto cloud = std::make_shared<PointCloudMesher::Cloud>();
    cloud->hasColour = reader.hasColour();
    cloud->hasNormals = reader.hasNormals();
    cloud->fileCount = reader.pointCount();
    // The division rounds up so that the points kept never exceed the budget. With a budget of
    // 1000 and 2500 points the step is 3499 / 1000 = 3, which keeps 834. The lower limit of 1
    // keeps the modulo below valid for an empty file.
    const uint64_t step = std::max<uint64_t>(1, (reader.pointCount() + PointCloudMesher::PointBudget - 1)
                                                    / PointCloudMesher::PointBudget);
    cloud->points.reserve(size_t(std::min(reader.pointCount(), PointCloudMesher::PointBudget)));
    // Counts across chunks, so the thinning does not start afresh with each one.
    uint64_t index = 0;
    const bool read = reader.readPoints(
        [&](const std::vector<LasReader::Point>& chunk) {
            for (const LasReader::Point& p : chunk)
                if (index++ % step == 0)
                    cloud->points.push_back({p.x, p.y, p.z, p.intensity, p.classification, p.red, p.green, p.blue,
                                             {p.normal[0], p.normal[1], p.normal[2]}});
            return true;
        },
        error);
    if (!read)
        return nullptr;
    if (transform) {
        // TransformPoints works on separate arrays in place, so the coordinates are copied out and
        // back. If it fails, the whole cloud is dropped rather than left in the wrong system.
        std::vector<double> x, y, z;
        for (const auto& p : cloud->points)
            x.push_back(p.x), y.push_back(p.y), z.push_back(p.z);
        if (!x.empty() && !transform->TransformPoints(x.data(), y.data(), z.data(), x.size())) {
            error = L"its points cannot be placed in the model's coordinate system";
            return nullptr;
        }
        for (size_t i = 0; i < x.size(); ++i)
            cloud->points[i].x = x[i], cloud->points[i].y = y[i], cloud->points[i].z = z[i];
    }
    // Taken after the conversion, so that the bounds and the spacing derived from them are in
    // model coordinates.
    for (const auto& p : cloud->points)
        cloud->bounds.extend(Vec3d(p.x, p.y, p.z));
    // Markers about a third of the mean spacing of the points kept, so
    // neighbours stay apart; a few centimetres at least, a metre at most.
    const double area = std::max(1e-6, (cloud->bounds.max.x - cloud->bounds.min.x)
                                           * (cloud->bounds.max.y - cloud->bounds.min.y));
    // For example, 10,000 points over 100 by 100 give a spacing of 1 and a radius of 0.33. An
    // empty cloud takes 1 to avoid dividing by zero; a single point has the floor area of 1e-6, so
    // its radius is clamped up to 0.05.
    const double spacing = cloud->points.empty() ? 1.0 : std::sqrt(area / double(cloud->points.size()));
    cloud->markerRadius = std::clamp(spacing / 3.0, 0.05, 1.0);
    return cloud;
}

} // namespace

std::shared_ptr<const PointCloudMesher::Cloud> PointCloudMesher::cloud(const std::wstring& path,
                                                                       const std::shared_ptr<SRSCoordSys>& modelCS) const
{
    // Taken before the file is read: if the file changes meanwhile, the entry keeps the older time
    // and the next call reads it again.
    const int64_t modified = File::LastModifiedDateTime(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto known = m_clouds.find(path);
    // Also true for an entry whose cloud is null, so a file that failed is neither read nor logged
    // again until its time changes.
    if (known != m_clouds.end() && known->second.modified == modified)
        return known->second.cloud;
    // Read under the lock: the other tiles of the cloud wait for it rather
    // than read it again.
    // Clouds of other formats (indexed ones of older models) are not read
    // here: that is no fault of the file, so it is no warning either.
    const bool las = QFileInfo(QString::fromStdWString(path)).suffix().compare(QLatin1String("las"), Qt::CaseInsensitive) == 0;
    // This text stands for files that are not LAS; a failed read puts its own reason in its place.
    std::wstring error = L"only LAS point clouds are drawn";
    Entry entry{modified, las ? pointCloudRead(path, modelCS, error) : nullptr};
    if (!entry.cloud)
        KVON_LOG(las ? Log::Warning : Log::Info, L"The point cloud \"" << path << L"\" is not drawn: " << error);
    // Replaces an outdated entry; callers still holding the old cloud keep it alive through their
    // shared pointer.
    m_clouds[path] = entry;
    return entry.cloud;
}

Color PointCloudMesher::DefaultColor(const Point& point, bool hasColour, const Color& fallback)
{
    if (!hasColour)
        return fallback;
    // LAS keeps 16 bits per channel; files written with 8 leave the top byte empty.
    const bool wide = point.red > 255 || point.green > 255 || point.blue > 255;
    // One channel above 255 makes all three count as 16-bit, so they are scaled alike: 51200 >> 8
    // gives 200, while a plain 200 in an 8-bit point stays 200.
    const auto channel = [wide](uint16_t v) { return uint8_t(wide ? v >> 8 : v); };
    return Color(channel(point.red), channel(point.green), channel(point.blue), 255);
}

Color PointCloudMesher::LitColor(const Color& color, const Point& point)
{
    if (!point.hasNormal())
        return color;
    // Scanned normals point either way: the side towards the light is lit.
    static const Vec3d light = Vec3d(-0.35355, -0.35355, 0.86603);
    const Vec3d n(point.normal[0], point.normal[1], point.normal[2]);
    // The shade runs from 0.3 for a normal across the light to 1.0 along it. A normal straight up
    // gives 0.3 + 0.7 * 0.866 = 0.906, turning a channel of 200 into 181. The cap at 1.0 keeps an
    // overlong normal from pushing a channel past 255.
    const double shade = 0.3 + 0.7 * std::min(1.0, std::fabs(n.dot(light)));
    const auto lit = [shade](uint8_t v) { return uint8_t(std::lround(v * shade)); };
    return Color(lit(color.r), lit(color.g), lit(color.b), color.a);
}

void PointCloudMesher::addPoints(SceneMesh& mesh, const ObjectInfo& object, const Cloud& cloud,
                                 const std::vector<size_t>& which, const ColorProvider* colors, const Color& fallback,
                                 double scale)
{
    // A negative scale counts as 0, which shrinks the markers to their centres.
    const double r = cloud.markerRadius * std::max(scale, 0.0);
    // One feature entry for the whole cloud; the colours are per vertex.
    for (size_t i : which) {
        // The entries of `which` are used unchecked, so each must be below the cloud's point
        // count.
        const Point& p = cloud.points[i];
        const Color color = colors ? (*colors)(p, cloud.hasColour) : DefaultColor(p, cloud.hasColour, fallback);
        const Vec3d c(p.x, p.y, p.z);
        // Three squares of side 2r cross at the point, one in each coordinate plane, so the marker
        // shows from any direction without turning to the viewer.
        const std::vector<Vec3d> corners = {
            c + Vec3d(-r, -r, 0), c + Vec3d(r, -r, 0), c + Vec3d(r, r, 0),  c + Vec3d(-r, r, 0),
            c + Vec3d(-r, 0, -r), c + Vec3d(r, 0, -r), c + Vec3d(r, 0, r),  c + Vec3d(-r, 0, r),
            c + Vec3d(0, -r, -r), c + Vec3d(0, r, -r), c + Vec3d(0, r, r),  c + Vec3d(0, -r, r),
        };
        std::vector<uint32_t> indices;
        for (uint32_t q = 0; q < 3; ++q) {
            // Square q owns corners 4q to 4q + 3 and is split along a diagonal: q = 1 gives
            // triangles 4, 5, 6 and 4, 6, 7.
            const uint32_t b = 4 * q;
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        mesh.addFeature(object, corners, indices, color);
    }
}

std::shared_ptr<const PointCloudMesher::Cloud> PointCloudMesher::placed(const Cloud& cloud, const Mat4d& placement)
{
    auto moved = std::make_shared<Cloud>(cloud);
    // Cleared because extend only grows a box; the copied bounds would otherwise still cover the
    // old position. The marker radius is kept, even if the placement scales.
    moved->bounds = BBox3d();
    for (Point& p : moved->points) {
        const Vec3d q = placement.transformPoint(Vec3d(p.x, p.y, p.z));
        p.x = q.x;
        p.y = q.y;
        p.z = q.z;
        // A turned cloud's normals turn with it.
        if (p.hasNormal()) {
            // Brought back to length 1, since a placement that scales would change it and with it
            // the shading. One that collapses to almost nothing keeps its former direction.
            const Vec3d n = placement.transformVector(Vec3d(p.normal[0], p.normal[1], p.normal[2]));
            const double length = n.length();
            if (length > 1e-12)
                for (int k = 0; k < 3; ++k)
                    p.normal[k] = float(n[k] / length);
        }
        moved->bounds.extend(q);
    }
    return moved;
}

} // namespace kvon
