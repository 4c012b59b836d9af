#pragma once

// Places the features of the application clipboard: the preview is the
// contents' scene graph, or a white translucent rectangle of their extent
// when none came with them. The clipboard recognises the tool by its object
// name "ClipboardPlacementTool" and pastes at placementPoint when the
// action finishes.

#include <Framework/Tools/Placement/AModelPlacementTool.h>

#include <Oriv_Platform/Math/BBox.h>

#include <memory>
#include <string>

namespace kvon {

class SceneGraph;

class ClipboardPlacementTool : public AModelPlacementTool {
    Q_OBJECT

public:
    explicit ClipboardPlacementTool(QObject* parent = nullptr);
    ~ClipboardPlacementTool() override;

    void initModelGizmo() override;
    void placementFinished() override {}
    bool OnMouseButtonUp(QMouseEvent* event) override;

    // The contents' extent in the named coordinate system (kept in
    // longitude and latitude when it can be converted) and their preview,
    // which may be null.
    void configure(const BBox<2, double>& extent, const std::wstring& coordinateSystem,
                   std::shared_ptr<SceneGraph> preview);
    // The hit point in the active model's database coordinates (x, y).
    Vec2d placementPoint() const;

    const BBox<2, double>& footprint() const { return m_footprint; }
    bool footprintPreview() const { return m_footprintPreview; }
    const std::shared_ptr<SceneGraph>& previewNode() const { return m_previewNode; }

    // The footprint's local rectangle is at least this long on each axis.
    static constexpr float MinimumFootprintSide = 2.0f;

protected:
    bool wheelGesturesEnabled() const override { return false; }

private:
    std::shared_ptr<SceneGraph> createFallbackGeometry() const;

    BBox<2, double> m_footprint;
    bool m_footprintPreview = true;
    std::shared_ptr<SceneGraph> m_previewNode;
};

} // namespace kvon
