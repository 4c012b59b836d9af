#pragma once

// Named scene graphics of a draw tool: styled lines, triangle meshes, discs
// and arrows, each created or updated by a wide-string name (exact,
// case-sensitive), shown, hidden or removed by it. Changes between
// beginUpdate and endUpdate redraw once, at the closing endUpdate.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>

#include <string>
#include <vector>

namespace kvon {
class GeometryBuffer;
}

namespace kvon::Gizmos {

class IPlaygroundSceneGraphics {
public:
    virtual ~IPlaygroundSceneGraphics();

    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;
    // Lines of a geometry drawn in a markup style: dashed or solid, or the
    // given symbol definition; lifted by zOffset.
    virtual void createElementLines(const std::wstring& name, const GeometryBuffer& geometry, const Color& color,
                                    bool dashed, double zOffset, double generationValue, bool styleFlag,
                                    const std::wstring& symbolDefinition, bool shapeTypeFlag) = 0;
    virtual void updateElementLines(const std::wstring& name, const GeometryBuffer& geometry, const Color& color,
                                    bool dashed, double zOffset, double generationValue, bool styleFlag,
                                    const std::wstring& symbolDefinition, bool shapeTypeFlag) = 0;
    // Triangles as three vertices each.
    virtual void updateElementMesh(const std::wstring& name, const std::vector<Vec3f>& vertices, const Color& color,
                                   double zOffset) = 0;
    // size: diameter and height.
    virtual void updateElementDisc(const std::wstring& name, const Vec3f& centre, const Vec2f& size, const Color& color,
                                   bool keepScreenSize, double unused) = 0;
    // SimpleShapes::CreateArrow's tail, head, up and its four sizes.
    virtual void updateElementArrow(const std::wstring& name, const Vec3f& tail, const Vec3f& head, const Vec3f& up,
                                    float shaftWidth, float headLength, float headWidth, float thickness,
                                    const Color& color, double zOffset) = 0;
    virtual bool hasElement(const std::wstring& name) const = 0;
    virtual void removeElement(const std::wstring& name) = 0;
    virtual void showElement(const std::wstring& name) = 0;
    virtual void hideElement(const std::wstring& name) = 0;
};

} // namespace kvon::Gizmos
