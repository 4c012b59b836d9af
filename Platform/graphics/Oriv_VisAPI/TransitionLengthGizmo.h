#pragma once

// The transition lengths of a road or railway at its two ends: the road's
// line with a cylinder handle on each transition (the stretch from the end
// over which its cross-section blends into the adjoining feature's), drawn
// along the line. A press on a handle selects that transition and rolls it:
// dragging moves the handle along the road, the release reports the new
// length through onTransitionLengthChanged. The owner supplies the
// geometry, says which ends have a transition and stores the lengths.
//
// Points are in the gizmo's local system. Main thread only.

#include <Oriv_VisAPI/Gizmo3D.h>

#include <utility>
#include <vector>

namespace kvon {

class TransitionLengthGizmo : public Gizmo3D {
public:
    enum TransitionType { Start = 0, End = 1 };

    TransitionLengthGizmo(ICanvas* canvas, const LocalCS* localCS);
    ~TransitionLengthGizmo() override;

    // The road's points, the adjoining features' lines (each starting where
    // it touches the road; empty: none), whether the points carry heights,
    // the lengths at (start, end), the adjoining features' lengths at their
    // touching ends and the drawn width of the road.
    void initGeometry(const std::vector<Vec3f>& road, const std::vector<Vec3f>& adjoiningStart,
                      const std::vector<Vec3f>& adjoiningEnd, bool hasHeights, const std::pair<float, float>& lengths,
                      const std::pair<float, float>& adjoiningLengths, float styleWidth);

    // -1 when none is selected.
    int getSelectedTransition() const { return m_selected; }
    void setSelectedTransition(int type);
    std::pair<float, float> getTransitionLengths() const { return m_lengths; }
    std::pair<float, float> getAdjTransitionLengths() const { return m_adjoiningLengths; }
    // Sets one length (clamped to the road's length) and reports it.
    void changeTransitionLengths(int type, float length);

    // The handle's centre: the point of the road at the transition's length
    // from its end.
    Vec3f getCylinderCenter(int type) const;
    Vec3f getStartPoint() const;
    Vec3f getEndPoint() const;
    // The adjoining feature's line from the touching point, cut at its
    // transition length.
    std::vector<Vec3f> getCroppedPolylineStart() const;
    std::vector<Vec3f> getCroppedPolylineEnd() const;
    const std::vector<Vec3f>& geometry() const { return m_road; }
    float getStyleWidth() const { return m_styleWidth; }
    bool hasHeights() const { return m_hasHeights; }
    float roadLength() const;

    bool rollGizmoIsDragged() const { return m_dragging; }
    bool startIsSelectedOrHovered() const { return m_selected == Start || m_hovered == Start; }
    bool endIsSelectedOrHovered() const { return m_selected == End || m_hovered == End; }
    int hoveredTransition() const { return m_hovered; }

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

    // The length along the road (from the start) nearest to the pixel,
    // measured on the screen; -1 when the road is not in view.
    float lengthAtPixel(float x, float y) const;

protected:
    // A length was changed: store it.
    virtual void onTransitionLengthChanged(int type, float length);
    virtual void onSelectedTransitionChanged();
    virtual void updateMiniToolBar();
    virtual bool hasTransitionAtStart();
    virtual bool hasTransitionAtEnd();

private:
    // The point at a length along a line from its first point.
    static Vec3f pointAlong(const std::vector<Vec3f>& line, float length);
    static std::vector<Vec3f> cropped(const std::vector<Vec3f>& line, float length);
    bool hasTransition(int type);
    // The transition under the pixel; -1 none.
    int transitionAt(float x, float y);
    void rebuildShapes();

    std::vector<Vec3f> m_road;
    std::vector<Vec3f> m_adjoiningStart;
    std::vector<Vec3f> m_adjoiningEnd;
    bool m_hasHeights = false;
    std::pair<float, float> m_lengths{0.0f, 0.0f};
    std::pair<float, float> m_adjoiningLengths{0.0f, 0.0f};
    float m_styleWidth = 0.0f;
    int m_selected = -1;
    int m_hovered = -1;
    bool m_dragging = false;
    bool m_moved = false;
    float m_dragLength = 0.0f;
    Vec2f m_pressAt;
    int m_handles[2] = {-1, -1};
    int m_spans[2] = {-1, -1};
};

} // namespace kvon
