/*
 * Reduces many meshes to one height grid: the box around all the triangles fixes the cell size,
 * every triangle is then offered to the cells it falls on, and each filled cell becomes one level
 * square. A cell keeps its highest offer, so the order of the meshes matters just for equal
 * heights, where the first stays. Cells that got no offer leave a hole.
 */
#include "CoarseTileMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

// Colour and object travel with the height, so a square picks the feature that set its height.
struct CoarseCell {
    double z = -std::numeric_limits<double>::infinity();
    Color color;
    ObjectInfo object;
    bool used = false;
};

} // namespace

std::shared_ptr<const SceneMesh> CoarseTileMesh::Make(const std::vector<std::shared_ptr<const SceneMesh>>& meshes,
                                                      int cells)
{
    BBox3d box;
    for (const auto& mesh : meshes)
        if (mesh && mesh->triangleCount() > 0)
            box.extend(mesh->bounds());
    if (box.isEmpty() || cells < 1)
        return nullptr;
    const double width = box.max[0] - box.min[0], depth = box.max[1] - box.min[1];
    // Cells are square: a 240 by 100 box with 24 cells gives size 10 and a grid of 24 by 10. The
    // floor of 1e-6 keeps the divisions by size finite for a box without extent in plan.
    const double size = std::max({width, depth, 1e-6}) / cells;
    const int nx = std::clamp(int(std::ceil(width / size)), 1, cells);
    const int ny = std::clamp(int(std::ceil(depth / size)), 1, cells);
    std::vector<CoarseCell> grid(size_t(nx) * size_t(ny));
    const auto column = [&](double v, int axis, int n) {
        // A point on the box's far edge works out to n and is pulled back to n - 1.
        return std::clamp(int(std::floor((v - box.min[axis]) / size)), 0, n - 1);
    };
    const auto offer = [&](int i, int j, double z, const Color& color, const ObjectInfo& object) {
        CoarseCell& cell = grid[size_t(j) * size_t(nx) + size_t(i)];
        if (cell.used && z <= cell.z)
            return;
        cell = CoarseCell{z, color, object, true};
    };

    for (const auto& mesh : meshes) {
        if (!mesh)
            continue;
        for (size_t t = 0; t < mesh->triangleCount(); ++t) {
            const uint32_t* corner = &mesh->indices[3 * t];
            const Vec3d a = mesh->position(corner[0]), b = mesh->position(corner[1]), c = mesh->position(corner[2]);
            const Color& color = mesh->colors[corner[2]];
            const ObjectInfo& object = mesh->triangleObject(t);
            // The cell of the centre takes the triangle's top: walls and
            // triangles smaller than a cell count there.
            offer(column((a[0] + b[0] + c[0]) / 3.0, 0, nx), column((a[1] + b[1] + c[1]) / 3.0, 1, ny),
                  std::max({a[2], b[2], c[2]}), color, object);
            // Larger ones (ground, long ribbons) count in every cell whose
            // centre they cover, at their height there.
            const double area = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
            // The cross product is twice the plan area, so triangles under an eighth of a cell
            // stop here, as do upright ones, whose zero area would be a divisor below.
            if (std::abs(area) < size * size * 0.25)
                continue;
            const int i0 = column(std::min({a[0], b[0], c[0]}), 0, nx), i1 = column(std::max({a[0], b[0], c[0]}), 0, nx);
            const int j0 = column(std::min({a[1], b[1], c[1]}), 1, ny), j1 = column(std::max({a[1], b[1], c[1]}), 1, ny);
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
                    const double x = box.min[0] + (i + 0.5) * size, y = box.min[1] + (j + 0.5) * size;
                    // Weights of a, b and c at the cell's centre; the signed area makes them
                    // positive inside for either winding. With a (0, 0), b (10, 0) and c (0, 10),
                    // the point (2.5, 2.5) gives 0.5, 0.25 and 0.25.
                    const double u = ((b[0] - x) * (c[1] - y) - (c[0] - x) * (b[1] - y)) / area;
                    const double v = ((c[0] - x) * (a[1] - y) - (a[0] - x) * (c[1] - y)) / area;
                    const double w = 1.0 - u - v;
                    if (u >= 0.0 && v >= 0.0 && w >= 0.0)
                        offer(i, j, u * a[2] + v * b[2] + w * c[2], color, object);
                }
        }
    }

    auto coarse = std::make_shared<SceneMesh>();
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const CoarseCell& cell = grid[size_t(j) * size_t(nx) + size_t(i)];
            if (!cell.used)
                continue;
            const double x = box.min[0] + i * size, y = box.min[1] + j * size;
            // Counter-clockwise seen from above: the top faces up.
            coarse->addFeature(cell.object,
                               {Vec3d(x, y, cell.z), Vec3d(x + size, y, cell.z), Vec3d(x + size, y + size, cell.z),
                                Vec3d(x, y + size, cell.z)},
                               {0, 1, 2, 0, 2, 3}, cell.color);
        }
    coarse->shrinkToFit(); // drawn from now on
    return coarse->triangleCount() > 0 ? coarse : nullptr;
}

} // namespace kvon
