#pragma once

// The feature being drawn or edited: its identity and its geometry in the
// tool's local edit coordinate system (shared with the gizmo that edits it).
// The fields after the geometry belong to the code that fills them; the
// edit gizmos only carry them.

#include <Framework/Tools/DrawTools/FeatureObjectInfo.h>

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Mat.h>

#include <cstdint>
#include <memory>

namespace kvon {

class GeometryBuffer;

struct FeatureInfo : FeatureObjectInfo {
    ~FeatureInfo() override;

    ClassFeatureID classFeatureID;
    std::wstring text;
    std::shared_ptr<GeometryBuffer> geometry;
    bool flag = false;
    int64_t value = 0;
    std::wstring secondText;
    Mat4d matrix;
    Vec3d vector;
    std::wstring thirdText;
    uint64_t words[2] = {0, 0};
};

} // namespace kvon
