#pragma once

// The transition lengths of one plain road or railway, edited in the view:
// the feature's two transitions (where its cross-section blends into the
// adjoining road's or railway's) with their handles, a mini toolbar with
// the selected transition's length, length labels while a handle is rolled
// and a hint while one is hovered. A changed length is written to the row
// and committed through the callback ("Change Transition Length").
//
// Main thread only.

#include <Oriv_VisAPI/TransitionLengthGizmo.h>

#include <Framework/RoadTransitions.h>

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/AnnoAPI.h>

#include <QPointer>
#include <QString>

#include <functional>
#include <set>

namespace kvon {

class Database;
class Label2D;
class MiniToolBar;
class MiniToolBarEdit;
struct TransportationStyle;

class TransitionLengthEditGizmo : public TransitionLengthGizmo {
public:
    using Callback = std::function<void(const QString& undoText, const std::set<short>& classes, const BBox2d& region,
                                        const TransitionLengthEditGizmo& gizmo)>;

    TransitionLengthEditGizmo(ICanvas* canvas, const LocalCS* localCS);
    ~TransitionLengthEditGizmo() override;

    // False when the feature is not a plain road or railway (a component
    // road's is edited by its zones), is gone, has no geometry, its class
    // keeps no transition lengths or neither end has a transition.
    bool initialize(const ClassFeatureID& feature, Database* db);
    void setCallback(const Callback& callback) { m_callback = callback; }

    bool KeyTest(int key) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

    const ClassFeatureID& roadId() const { return m_roadId; }
    const BBox2d& roadExtent() const { return m_roadExtent; }
    const ClassFeatureID& adjoiningAtStart() const { return m_adjoining[0]; }
    const ClassFeatureID& adjoiningAtEnd() const { return m_adjoining[1]; }
    MiniToolBar* miniToolBar() const { return m_toolBar.data(); }
    MiniToolBarEdit* lengthEdit() const { return m_lengthEdit.data(); }
    Label2D* hintLabel() const { return m_hint.data(); }
    // The adjoining-length and total-length labels of a side (0 start, 1
    // end); AnnoAPI::InvalidID while not shown.
    AnnoID adjoiningAnnotation(int side) const { return m_adjoiningAnno[side]; }
    AnnoID totalAnnotation(int side) const { return m_totalAnno[side]; }

    // Without a usable style, or with a negative (automatic) one.
    static constexpr double DefaultTransitionLength = RoadTransitions::DefaultTransitionLength;

protected:
    void onTransitionLengthChanged(int type, float length) override;
    void onSelectedTransitionChanged() override;
    void updateMiniToolBar() override;
    bool hasTransitionAtStart() override;
    bool hasTransitionAtEnd() override;

private:
    struct Adjoining {
        ClassFeatureID id;
        bool startTouches = false;
        double length = 0.0;
        std::vector<Vec3f> line;
    };
    // The single feature of the class touching `point` (model coordinates)
    // within 0.5; none when no or two features touch it.
    Adjoining findAdjoining(const Vec3d& point) const;
    // The active document's style of that id, if a transportation style.
    static const TransportationStyle* styleOf(const std::wstring& styleId);
    RoadTransitions transitions() const;
    bool hasTransition(int side) const;
    void clearAnnotations();
    void updateAnnotations(int side);
    void updateHint();
    // The two points half the style width to either side of `at`, across
    // the road's start-to-end direction (local frame).
    std::pair<Vec3f, Vec3f> sidePoints(const Vec3f& at) const;
    Vec3d onTerrainWorld(const Vec3f& local) const;

    Database* m_db = nullptr;
    const LocalCS* m_frame = nullptr;
    BBox2d m_roadExtent;
    ClassFeatureID m_roadId;
    Callback m_callback;
    QPointer<MiniToolBar> m_toolBar;
    QPointer<MiniToolBarEdit> m_lengthEdit;
    AnnoID m_adjoiningAnno[2] = {AnnoAPI::InvalidID, AnnoAPI::InvalidID};
    AnnoID m_totalAnno[2] = {AnnoAPI::InvalidID, AnnoAPI::InvalidID};
    QPointer<Label2D> m_hint;
    ClassFeatureID m_adjoining[2];
    BBox2d m_adjoiningExtent[2]; // local frame; empty without one
};

} // namespace kvon
