#pragma once

// What a grip set draws, grip by grip, for comparing a dragged set with one
// made afresh: each shape's placement, visibility, where its drawn mesh
// stands and the triangles and colour of its graph.

#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripShape.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGrips.h>

#include <Oriv_VisAPI/SceneGraph.h>

#include <functional>
#include <string>
#include <vector>

namespace drawngrips {

// `skip` leaves out shapes by name (ones that by design remember an earlier state).
inline std::vector<std::vector<float>> drawnGrips(const kvon::DesignGeometryGrips& set,
                                                  const std::function<bool(const std::string&)>& skip = {})
{
    std::vector<std::vector<float>> grips;
    for (unsigned i = 0; i < set.getGripCount(); ++i) {
        const auto grip = set.getGrip(i);
        std::vector<float> out{float(int(grip->getGripType()))};
        for (const auto& pair : grip->shapes()) {
            if (skip && skip(pair.first->name()))
                continue;
            out.push_back(float(pair.first->shapeIds().size()));
            for (const int id : pair.first->shapeIds()) {
                const kvon::Mat4f matrix = grip->shapeMatrix(id);
                out.insert(out.end(), matrix.data(), matrix.data() + 16);
                out.push_back(grip->shapeVisible(id) ? 1.0f : 0.0f);
                const kvon::Vec3f hotSpot = grip->shapeHotSpot(id);
                out.insert(out.end(), {hotSpot.x, hotSpot.y, hotSpot.z});
                const auto graph = grip->shapeGraph(id);
                out.insert(out.end(), graph->transform().data(), graph->transform().data() + 16);
                for (const auto& node : graph->nodes()) {
                    out.insert(out.end(), node.matrix.data(), node.matrix.data() + 16);
                    for (const kvon::Vec3f& p : node.shape->positions)
                        out.insert(out.end(), {p.x, p.y, p.z});
                    for (const uint32_t index : node.shape->indices)
                        out.push_back(float(index));
                    out.insert(out.end(), {float(node.shape->color.r), float(node.shape->color.g),
                                           float(node.shape->color.b), float(node.shape->color.a)});
                }
            }
        }
        grips.push_back(std::move(out));
    }
    return grips;
}

} // namespace drawngrips
