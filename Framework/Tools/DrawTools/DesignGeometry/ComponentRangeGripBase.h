#pragma once

// A grip on one end of a station range along a component road's path (a
// lane zone's, a grading zone's or a transition's end). The user drags it
// along the path or types a station or a length into its mini toolbar;
// the path (IComponentRangeGrip) says where things lie and what a commit
// changes, the grip owns the interaction. A refused commit puts the grip
// back where it was last committed. Main thread.

#include "IComponentRangeGrip.h"

#include <Framework/Tools/DrawTools/GripGizmo.h>

#include <Oriv_Flarex/Label2D.h>

#include <QCursor>
#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>

namespace kvon {

class ExtendedComboBox;
class KvonView;
class MiniToolBarEdit;
class StationMiniToolBarEdit;

class ComponentRangeGripBase : public QObject, public GripGizmo {
    Q_OBJECT
public:
    using PathLocationData = IComponentRangeGrip::PathLocationData;
    using MTBOptions = IComponentRangeGrip::MTBOptions;

    // `item` is handed to every path call and freed with the grip.
    ComponentRangeGripBase(NavToolBase* tool, const LocalCS* localCS, IComponentRangeGrip* path,
                           const std::pair<Vec3d, double>& initial, std::shared_ptr<void> item, MTBOptions options);
    ~ComponentRangeGripBase() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool onGizmoUpdate(float x, float y, double time) override;
    void SetSelected(bool selected) override;
    bool IsSelected() const override;
    // The record of the grip's shape, made by `callback`.
    Dom GetDom(const GDCallback& callback, const std::string& name, bool useCenter) const override;

    const PathLocationData& location() const { return m_location; }
    double initialStation() const { return m_initialStation; }
    bool isDragging() const { return m_dragging; }
    // The grip's place for a location: moved by its side offset to the
    // right of the path's plan direction.
    static Vec3d getGripLocalPos(const PathLocationData& location);
    // How much larger than its model size the shape is drawn at a screen
    // scale: 1 below 2.5, then in step with the scale.
    static float scaleFactor(float screenScale);
    bool isGizmoHit(const MouseEvent& event);
    bool moveGizmo(float x, float y);
    StationMiniToolBarEdit* stationEdit() const { return m_stationEdit; }
    MiniToolBarEdit* lengthEdit() const { return m_lengthEdit; }
    // The "Align to:" list: an empty entry, then the path's targets.
    ExtendedComboBox* alignToList() const { return m_alignToList; }
    // The message beside the toolbar ("Invalid location"); null before
    // the toolbar or without a view.
    Label2D* label() const { return m_label; }
    void enableDropDownList(bool enable);
    void refreshDropDownList();
    // The entry of the grip's station becomes current and the list is
    // disabled while one is.
    void updateDropDownListState();

public Q_SLOTS:
    void dropdownIndexChanged(int index);
    void initialize();
    // Locates, snaps and commits a typed or picked station.
    bool setToStation(double station);
    void setToInitialPos();
    void updateInitialPos(const Vec3d& position, double station);
    void syncLength();
    void syncStation();

protected:
    // A subclass's own grip shape for a location; false: the default box.
    virtual bool getCustomizedShape(const PathLocationData& location, std::shared_ptr<SceneGraph>& graph);
    virtual bool updateGripShape();

    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;
    void ClearToolBar() override;
    // Beside the pointer: the toolbar 10 right and 5 below, the label
    // under it (hidden).
    void UpdateToolBarPos() override;
    void updateToolBarPosImpl(float x, float y);

    float computeScreenScale() const;
    void scaleGizmo();
    void revert();
    bool bothFieldsShown() const;

    MTBOptions m_options;
    bool m_dragging = false;
    bool m_moved = false;
    Color m_normalColor;
    IComponentRangeGrip* m_path;
    QCursor m_savedCursor;
    bool m_cursorSaved = false;
    PathLocationData m_location;
    std::shared_ptr<void> m_item;
    Vec3d m_initialPosition;
    double m_initialStation;
    int m_shapeId = -1;
    StationMiniToolBarEdit* m_stationEdit = nullptr;
    MiniToolBarEdit* m_lengthEdit = nullptr;
    ExtendedComboBox* m_alignToList = nullptr;
    QPointer<Label2D> m_label;
    Vec2f m_lastMousePos;
    QPoint m_lastToolBarPos;
};

} // namespace kvon
