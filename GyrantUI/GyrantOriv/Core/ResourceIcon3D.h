#pragma once

// A 3-D icon drawn with a built-in mesh: 0 the sphere, 1 the three rings
// (see NavigationMeshes.h); other meshes are not drawn.

#include <GyrantUI/GyrantOriv/Core/Icon3D.h>

namespace Gyrant {

class ResourceIcon3D : public Icon3D {
public:
    explicit ResourceIcon3D(int32_t mesh_) : mesh(mesh_) {}
    ~ResourceIcon3D() override = default;

    int32_t GetMesh() const { return mesh; }

    int32_t mesh;
};

} // namespace Gyrant
