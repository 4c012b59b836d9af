#pragma once

// The marker over a search result in the 3-D view: the search-bubble symbol
// at a point above the feature, kept at about 200 pixels on the screen.
// Where that point is depends on the kind of feature: the centre of its
// geometry draped on the terrain, the top of what is drawn of it (once its
// graphics are in the scene), or the first point of the model feature.
//
// Main thread only: made by the search's result hint, updated and deleted by
// the canvas.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_VisAPI/SffGizmo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kvon {

class Database;
class GeometryBuffer;

class SearchBubbleGizmo : public SffGizmo {
public:
    enum PositionMode { ModeNone = 0, ModeGeometry = 1, ModeBoundingBox = 2, ModeFeature = 3 };

    // Over a feature: places itself at once (InitSearchGizmo).
    SearchBubbleGizmo(ICanvas* canvas, const ClassFeatureID& id, Database* db, const LocalCS* localCS,
                      std::shared_ptr<SceneGraph> sceneGraph, float value);
    // At a plain position (local coordinates).
    SearchBubbleGizmo(ICanvas* canvas, const LocalCS* localCS, const Vec3f& position, const std::wstring& symbolFile,
                      float value);
    ~SearchBubbleGizmo() override;

    // Chooses the position mode by the feature's class type and computes the
    // position; nothing without database, canvas, local system or feature.
    void InitSearchGizmo();
    // False once done; otherwise follows the terrain (mode 1) or waits for the
    // feature's graphics (mode 2), then sizes itself for the screen.
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

    int positionMode() const { return m_mode; }
    const ObjectInfo& object() const { return m_object; }
    const BBox<3, float>& box() const { return m_box; }

protected:
    virtual bool updateFromBoundingBox();
    virtual bool updateDraped();
    virtual Vec3f positionFromGeometry();
    virtual Vec3f positionFromBoundingBox();
    virtual Vec3f positionFromFeature();

    // 200 pixels' worth of world units at the position; 0 far off screen.
    void updateScreenSize();

    ObjectInfo m_object;
    Database* m_db = nullptr;
    BBox<3, float> m_box;
    std::shared_ptr<GeometryBuffer> m_geometry;
    int m_mode = ModeNone;
    uint64_t m_lastSceneTransaction = 0;

private:
    // The feature's stored geometry; null when it has none we can read.
    std::shared_ptr<GeometryBuffer> loadGeometry() const;
};

} // namespace kvon
