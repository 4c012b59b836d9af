#include "ModelInstances.h"

#include "Frustum.h"
#include "MeshBVH.h"
#include "MeshSimplifier.h"
#include "ModelMesh.h"
#include "SceneMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

// The mean colour of a mesh's triangles weighted by their areas.
Color modelInstancesMainColour(const SceneMesh& mesh)
{
    double sum[4] = {0, 0, 0, 0}, total = 0.0;
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        const Vec3d a(mesh.positions[mesh.indices[3 * t]]), b(mesh.positions[mesh.indices[3 * t + 1]]),
            c(mesh.positions[mesh.indices[3 * t + 2]]);
        const double area = cross(b - a, c - a).length();
        const Color& colour = mesh.colors[mesh.indices[3 * t]];
        sum[0] += area * colour.r;
        sum[1] += area * colour.g;
        sum[2] += area * colour.b;
        sum[3] += area * colour.a;
        total += area;
    }
    if (!(total > 0.0))
        return mesh.colors.empty() ? Color(200, 200, 200) : mesh.colors.front();
    const auto channel = [&](int i) { return uint8_t(std::clamp(std::lround(sum[i] / total), 0l, 255l)); };
    return Color(channel(0), channel(1), channel(2), channel(3));
}

} // namespace

std::shared_ptr<const InstanceModel> InstanceModel::Make(std::shared_ptr<const SceneMesh> full,
                                                         std::vector<Level> coarser)
{
    if (!full || !full->isValid() || full->triangleCount() == 0)
        return nullptr;
    auto model = std::make_shared<InstanceModel>();
    model->m_bounds = full->bounds();
    model->m_levels.push_back({std::move(full), 0.0});
    for (Level& level : coarser)
        if (level.mesh && level.mesh->isValid() && level.mesh->triangleCount() > 0
            && level.fromDistance > model->m_levels.back().fromDistance && std::isfinite(level.fromDistance))
            model->m_levels.push_back(std::move(level));
    for (const Level& level : model->m_levels) {
        model->m_trees.push_back(std::make_shared<const MeshBVH>(level.mesh));
        model->m_reach.extend(level.mesh->bounds());
    }
    return model;
}

std::shared_ptr<const SceneMesh> InstanceModel::SceneMeshOf(const ModelMesh& model)
{
    auto mesh = std::make_shared<SceneMesh>();
    mesh->positions.reserve(model.positions.size());
    for (const Vec3d& p : model.positions)
        mesh->positions.push_back(Vec3f(p));
    mesh->colors = model.colors;
    mesh->indices = model.indices;
    mesh->objects.push_back(ObjectInfo());
    mesh->triangleObjects.assign(model.triangleCount(), 0);
    if (model.textured() && model.texCoords.size() == model.positions.size()) {
        mesh->texCoords = model.texCoords;
        mesh->triangleTextures = model.triangleTextures;
        mesh->textures = model.textures;
    }
    return mesh;
}

std::shared_ptr<const InstanceModel> InstanceModel::FromModelMesh(const ModelMesh& model, double lodDistance,
                                                                  int levelCount)
{
    std::shared_ptr<const SceneMesh> full = SceneMeshOf(model);
    std::vector<Level> coarser;
    const Vec3d size = full->bounds().size();
    const double side = std::max({size.x, size.y, size.z});
    if (!(lodDistance > 0.0) || !std::isfinite(lodDistance) || !(side > 0.0))
        levelCount = 0;
    size_t triangles = full->triangleCount();
    std::shared_ptr<const SceneMesh> source = full;
    double distance = lodDistance;
    // Edges collapsed within a sixteenth of the model's size, then an
    // eighth, ...; where that no longer saves a tenth of the triangles, the
    // box around the model (a closed mesh's coarse form) stands in.
    double share = 1.0 / 16.0;
    for (int k = 0; k < std::min(levelCount, 8); ++k, distance *= 2.0, share *= 2.0) {
        MeshDetailLevel level = MeshSimplifier::Simplify({source}, side * share);
        if (level.meshes.empty() || 10 * level.triangles > 9 * triangles) {
            auto closed = std::make_shared<SceneMesh>(*source);
            closed->closed = true;
            level = MeshSimplifier::Simplify({closed}, side * share);
            // The box takes the colour the model shows most (by area), not
            // that of its first part (a tree's trunk).
            if (!level.meshes.empty()) {
                auto box = std::make_shared<SceneMesh>(*level.meshes.front());
                box->colors.assign(box->colors.size(), modelInstancesMainColour(*source));
                level.meshes.front() = std::move(box);
            }
        }
        if (level.meshes.empty() || 10 * level.triangles > 9 * triangles)
            continue;
        triangles = level.triangles;
        source = level.meshes.front();
        coarser.push_back({source, distance});
    }
    return Make(std::move(full), std::move(coarser));
}

std::shared_ptr<const InstanceModel> InstanceModel::Simplest(const std::shared_ptr<const InstanceModel>& model)
{
    if (!model || model->m_levels.size() < 2)
        return model;
    auto simplest = std::make_shared<InstanceModel>(*model);
    simplest->m_levels = {{model->m_levels.back().mesh, 0.0}};
    simplest->m_trees = {model->m_trees.back()};
    simplest->m_reach = model->m_levels.back().mesh->bounds();
    return simplest;
}

size_t InstanceModel::levelAt(double distance) const
{
    size_t level = 0;
    for (size_t i = 1; i < m_levels.size(); ++i)
        if (distance >= m_levels[i].fromDistance)
            level = i;
    return level;
}

std::shared_ptr<const ModelInstances> ModelInstances::Make(std::shared_ptr<const InstanceModel> model,
                                                           const std::vector<Mat4d>& placements,
                                                           const std::vector<ObjectInfo>& objects)
{
    if (!model || placements.empty() || placements.size() != objects.size())
        return nullptr;
    auto out = std::make_shared<ModelInstances>();
    const BBox3d& box = model->reach();
    for (size_t i = 0; i < placements.size(); ++i) {
        const Mat4d& m = placements[i];
        bool invertible = false;
        const Mat4d inverse = m.inverted(&invertible);
        if (!invertible)
            continue;
        BBox3d world;
        for (int c = 0; c < 8; ++c)
            world.extend(m.transformPoint(
                Vec3d(c & 1 ? box.max.x : box.min.x, c & 2 ? box.max.y : box.min.y, c & 4 ? box.max.z : box.min.z)));
        if (out->m_placements.empty())
            out->m_origin = Vec3d(m(0, 3), m(1, 3), m(2, 3));
        const double det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1))
                           - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0))
                           + m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
        out->m_mirrors = out->m_mirrors || det < 0.0;
        out->m_placements.push_back(m);
        out->m_inverses.push_back(inverse);
        out->m_objects.push_back(objects[i]);
        out->m_bounds.push_back(world);
        out->m_allBounds.extend(world);
    }
    if (out->m_placements.empty())
        return nullptr;
    out->m_rows.reserve(out->m_placements.size());
    for (const Mat4d& m : out->m_placements) {
        std::array<float, 12> rows;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                rows[size_t(4 * r + c)] = float(c == 3 ? m(r, 3) - out->m_origin[r] : m(r, c));
        out->m_rows.push_back(rows);
    }
    out->m_model = std::move(model);
    return out;
}

size_t ModelInstances::levelOf(size_t i, const Vec3d& eye) const
{
    // Distance to the nearest point of the place's box: a large model seen
    // from close by stays fine however far its centre lies.
    const BBox3d& box = m_bounds[i];
    Vec3d nearest;
    for (int a = 0; a < 3; ++a)
        nearest[a] = std::clamp(eye[a], box.min[a], box.max[a]);
    return m_model->levelAt((nearest - eye).length());
}

void ModelInstances::select(const Frustum* frustum, const Vec3d& eye, Selection& out) const
{
    out.byLevel.assign(m_model->levels().size(), {});
    out.culled = 0;
    for (size_t i = 0; i < m_bounds.size(); ++i) {
        const BBox3d& box = m_bounds[i];
        if (frustum && !frustum->intersects(box)) {
            ++out.culled;
            continue;
        }
        out.byLevel[levelOf(i, eye)].push_back(uint32_t(i));
    }
}

bool ModelInstances::intersect(const Ray& ray, double maxDistance, Hit& hit) const
{
    if (!ray.isValid())
        return false;
    bool found = false;
    double best = maxDistance;
    const Vec3d inverseDirection(1.0 / ray.direction.x, 1.0 / ray.direction.y, 1.0 / ray.direction.z);
    for (size_t i = 0; i < m_bounds.size(); ++i) {
        // The ray against the place's box first (slabs).
        const BBox3d& box = m_bounds[i];
        double t0 = 0.0, t1 = best;
        for (int a = 0; a < 3 && t0 <= t1; ++a) {
            if (ray.direction[a] == 0.0) {
                if (ray.origin[a] < box.min[a] || ray.origin[a] > box.max[a])
                    t0 = t1 + 1.0;
                continue;
            }
            double near = (box.min[a] - ray.origin[a]) * inverseDirection[a];
            double far = (box.max[a] - ray.origin[a]) * inverseDirection[a];
            if (near > far)
                std::swap(near, far);
            t0 = std::max(t0, near);
            t1 = std::min(t1, far);
        }
        if (t0 > t1)
            continue;
        // In the model's coordinates the ray keeps its parameter.
        const Mat4d& inverse = m_inverses[i];
        const Ray local(inverse.transformPoint(ray.origin), inverse.transformVector(ray.direction));
        MeshHit meshHit;
        if (!m_model->tree(levelOf(i, ray.origin)).intersect(local, best, meshHit))
            continue;
        if (found && !(meshHit.distance < best))
            continue;
        found = true;
        best = meshHit.distance;
        hit.instance = i;
        hit.distance = meshHit.distance;
        hit.point = ray.at(meshHit.distance);
        // Normals go by the inverse's transpose.
        Vec3d n;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                n[r] += inverse(k, r) * meshHit.normal[k];
        const double length = n.length();
        hit.normal = length > 0.0 ? n / length : meshHit.normal;
    }
    return found;
}

} // namespace kvon
