#pragma once

// A gizmo an edit tool hosts to let the user click where a virtual bridge
// starts and ends on the terrain. A label by the cursor asks for each; the
// second click writes both locations, in model coordinates, to
// "CoordsForVirtualBridges.txt" in the model's files folder ("x,y,z", CR LF,
// "x,y,z", no line end after the last) and ends the gizmo. Escape ends it
// without writing. A file that cannot be written is logged and reported to
// the user, and the gizmo stays (Escape ends it).
//
// Main thread only.

#include <Oriv_VisAPI/Gizmo3D.h>

#include <Oriv_Platform/Math/Vec.h>

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

namespace kvon {

class EditTool;
class KvonView;
class LocalCSTransforms;
class TextGizmo;

class BridgeLocationPicker : public Gizmo3D {
public:
    explicit BridgeLocationPicker(EditTool* tool);
    ~BridgeLocationPicker() override;

    // Makes the prompt label ("Select a starting location"), shown from the
    // first update.
    bool initializeGizmo();
    EditTool* Tool() const { return m_tool; }

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool readyToDelete() const override { return IsDone(); }
    bool KeyTest(int key) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

    static const QString& FileName();
    int16_t clickCount() const { return m_clickCount; }
    const Vec3d& startPoint() const { return m_startPoint; }
    const Vec3d& endPoint() const { return m_endPoint; }
    TextGizmo* label() const { return m_label.get(); }
    bool labelShown() const { return m_labelShown; }

private:
    bool EndFeatureUpdate();
    void HideTooltip();
    // A world point in the model's coordinates; false when it cannot be
    // converted.
    bool toModel(const Vec3d& world, Vec3d& model) const;

    int16_t m_clickCount = 0;
    QPointer<KvonView> m_view;
    EditTool* m_tool;
    const LocalCSTransforms* m_localCS;
    std::unique_ptr<TextGizmo> m_label;
    bool m_labelShown = false;
    Vec3d m_startPoint;
    Vec3d m_endPoint;
};

} // namespace kvon
