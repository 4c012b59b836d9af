#pragma once

// Places the selected terrain overlay by reference points: the user
// double-clicks a point on the overlay, then where that point belongs in the
// model, up to three pairs. One pair moves the overlay, two also turn and
// scale it uniformly in plan, three give a general plan affine placement.
// While it runs the overlay is its own ghost: drawn half transparent above
// the other overlays, following the cursor. Enter, Return or confirming the
// third pair writes the placement ("Transform Terrain Overlay"); Escape puts
// everything back. One-shot: it deletes itself once popped.
//
// Labels are text gizmos of the view (sized by the view's display scale).
//
// Main thread only.

#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Visualization/TerrainOverlayConfig.h>

#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace kvon {

class Gizmo3D;
class KvonView;
class SceneGraph;
class TextGizmo;

class TerrainOverlayPlacingTool : public NavToolBase {
    Q_OBJECT

public:
    struct RefPoint {
        Vec3d position; // world
        int shapeId = -1;
        bool overlay = true; // picked on the overlay, else in the model
    };
    explicit TerrainOverlayPlacingTool(QObject* parent = nullptr);
    ~TerrainOverlayPlacingTool() override;

    void attachView(IView* view) override;
    void detachView() override;
    void animate(double elapsed) override;
    bool isOneShot() override { return true; }
    void cleanupOneShotAfterToolPopped() override;
    std::vector<Gizmo*> AllGizmos() const override;

    bool OnMouseButtonDoubleClick(QMouseEvent* event) override;
    bool OnMousePosition(QMouseEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;

    ClassFeatureID overlayId() const { return m_overlayId; }
    const std::vector<RefPoint>& referencePoints() const { return m_points; }
    // What the view shows: the prompt (none before the mouse is known) and
    // the point labels (slot i labels point i; null until needed).
    TextGizmo* promptLabel() const { return m_prompt.get(); }
    TextGizmo* pointLabel(size_t index) const;
    Gizmo3D* shapeGizmo() const { return m_shapeGizmo; }

protected:
    void ShowContextMenu(QMouseEvent*) override {}

private:
    void createGhost();
    void createReferencePoint(const Vec3d& position);
    int addPointShape(size_t index);
    void newShapeGizmo();
    void switchToNewLocalCS();
    bool calculateCurrentTransformation(Vec3d& position, Mat<3, float>& matrix) const;
    void setBasePlacement(const TerrainOverlayConfig& config);
    void updateGhost();
    void updateShapes();
    void updateLabels();
    bool pointVisible(size_t index) const;
    void finish();
    void cancel();
    void cleanup(bool cancelled);
    std::unique_ptr<TextGizmo> newLabel(const QString& text);
    void deleteLabel(std::unique_ptr<TextGizmo>& label);

    ClassFeatureID m_overlayId;
    std::vector<RefPoint> m_points; // at most six
    std::vector<std::unique_ptr<TextGizmo>> m_pointLabels;
    std::unique_ptr<TextGizmo> m_prompt;
    Vec3d m_basePosition;
    Mat<3, float> m_baseMatrix;
    std::vector<std::unique_ptr<Gizmo3D>> m_gizmos; // earlier ones hidden
    Gizmo3D* m_shapeGizmo = nullptr;
    TerrainOverlayConfig m_savedConfig;
    QPoint m_mousePosition{-1, -1};
    std::shared_ptr<SceneGraph> m_overlayPointShape;
    std::shared_ptr<SceneGraph> m_modelPointShape;
    QPointer<KvonView> m_labelView; // holds the labels as canvas gizmos
};

} // namespace kvon
