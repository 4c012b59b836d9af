#pragma once

// The point clouds of a model as the tile generator draws them: each LAS
// file read once (again when it changes), every k-th point kept so that at
// most PointBudget remain, in the model's coordinates; a tile's points as
// small markers of three crossed squares (one flat, two upright), so they
// show from above and from the side alike. Safe from the generation
// threads, several at once.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kvon {

class SRSCoordSys;
struct SceneMesh;

class PointCloudMesher {
public:
    // Points drawn of one cloud, at most.
    static constexpr uint64_t PointBudget = 100000;

    struct Point {
        double x = 0, y = 0, z = 0; // model coordinates
        uint16_t intensity = 0;
        uint8_t classification = 0;
        uint16_t red = 0, green = 0, blue = 0;
        float normal[3] = {0, 0, 0}; // unit length; 0 where the file has none
        bool hasNormal() const { return normal[0] != 0.0f || normal[1] != 0.0f || normal[2] != 0.0f; }
    };
    struct Cloud {
        std::vector<Point> points;
        bool hasColour = false;
        bool hasNormals = false;
        uint64_t fileCount = 0; // points in the file
        BBox3d bounds;          // of the points kept
        double markerRadius = 0.0;
    };
    // The colour of one point; called on the generation threads.
    using ColorProvider = std::function<Color(const Point& point, bool hasColour)>;

    // The cloud of a LAS file, its points moved from the file's own system
    // (none: the model's) into `modelCS` (null: as they are). Null, logged
    // once per file version, when it cannot be read (a warning) or is no
    // LAS file (for information).
    std::shared_ptr<const Cloud> cloud(const std::wstring& path, const std::shared_ptr<SRSCoordSys>& modelCS) const;

    // The cloud with every point through `placement` (a 4x4 matrix of column
    // vectors, model coordinates): where a moved cloud is drawn.
    static std::shared_ptr<const Cloud> placed(const Cloud& cloud, const Mat4d& placement);

    // Appends the markers of the cloud's points `which` to `mesh` as the
    // feature `object`, coloured by `colors` (null: the file's colours where
    // it has them, else `fallback`), `scale` times the cloud's marker size.
    static void addPoints(SceneMesh& mesh, const ObjectInfo& object, const Cloud& cloud,
                          const std::vector<size_t>& which, const ColorProvider* colors, const Color& fallback,
                          double scale = 1.0);

    // The colour of a point when no provider is set.
    static Color DefaultColor(const Point& point, bool hasColour, const Color& fallback);
    // `color` lit by a light from above (south-west, 60 degrees up) on the
    // point's normal, either side facing it; unchanged without a normal.
    static Color LitColor(const Color& color, const Point& point);

private:
    struct Entry {
        int64_t modified = 0;
        std::shared_ptr<const Cloud> cloud; // null: could not be read
    };
    mutable std::mutex m_mutex;
    mutable std::map<std::wstring, Entry> m_clouds;
};

} // namespace kvon
