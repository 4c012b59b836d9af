#pragma once

// Base of the component-road tool controllers: takes the active road's
// components and makes each edit one undo step under the tool's text. A
// refused edit changes nothing and tells its reason as a failure tip.

#include "ComponentRoadModel.h"
#include "HitInfo.h"
#include "IView.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon::ComponentModel {

class IApp;
class IDoc;
class IView;

class RoadSubSelectionController {
public:
    RoadSubSelectionController(IView* view, IDoc* doc, IApp* app);
    virtual ~RoadSubSelectionController();
    RoadSubSelectionController(const RoadSubSelectionController&) = delete;
    RoadSubSelectionController& operator=(const RoadSubSelectionController&) = delete;

    // True when the active road model could be taken.
    virtual bool initializeFromActiveRoadModel();
    bool hasRoad() const { return m_road >= 0; }
    const ComponentRoadModel& model() const { return m_model; }

    // The sub-selected component or decoration (0: none).
    virtual void onSetSubSelection(int64_t id) { m_selected = id; }
    // A click's hit: the component the scene names under it becomes the
    // sub-selection (true); none (or another object) clears it.
    virtual bool onSetSubSelection(const HitInfo* hit);
    // Whether a view hit lies on the component road: a part of the road's
    // own feature, or a point between the road's end stations.
    virtual bool hitComponentRoadModel(const Vec3d& hit, const Vec3d& second, const ObjectInfo& object,
                                       bool pointCounts);
    int64_t subSelection() const { return m_selected; }
    // The stored rows changed under the tool (undo, redo): read them again.
    virtual void onUndoComplete();
    virtual void onRedoComplete();
    virtual void onExitTool();
    // The tool started: its hint (what to do next) stays up until it ends.
    void showHint();
    // Takes down the tips the controller put up (its hint among them).
    virtual void onHideAllTooltips();
    // The pointer rests over the road at the station and offset (positive
    // to the right), no button pressed.
    virtual void onFreeMousePosition(double station, double offset);
    // The tool made its gizmos afresh: the preview is drawn again.
    virtual void initializePlaygroundGraphics();
    virtual void uninitializePlaygroundGraphics();
    // The texts the tool shows over the view (the station label), dropped
    // when the tool is suspended or the units change; they come back with
    // the next pointer move.
    virtual void initializeAnnotations();
    virtual void uninitializeAnnotations();

    // Range grips (by the controller's grip id): the station a grip may take
    // (clamped; false when it had to be moved), a drag followed (preview
    // only), the range length at a station and back, the "Align to:"
    // entries. A controller without grips has none of them.
    virtual bool getCorrectedStation(int gizmoId, double& station) const;
    virtual bool trackStation(int gizmoId, double station);
    virtual double lengthFor(int gizmoId, double station) const;
    virtual double stationForLength(int gizmoId, double length) const;
    virtual std::vector<std::pair<std::wstring, double>> alignTargets(int gizmoId) const;

    // Stores `changed` (edited elsewhere, as the stack does) as one undo step.
    bool commitRoadModelChanges(const ComponentRoadModel& changed, const std::wstring& undoText);

    const std::wstring& drawStyle() const { return m_drawStyle; }
    void setDrawStyle(const std::wstring& style) { m_drawStyle = style; }

protected:
    // The message key of the hint shown from the start of the tool until it
    // ends; empty for none.
    virtual std::wstring hoverMessageKey() const { return {}; }
    using Edit = std::function<bool(ComponentRoadModel&, std::wstring&)>;
    // Applies the edit to a copy, writes it and closes the undo step; on any
    // refusal or failure the model and the rows stay as they were.
    bool commitEdit(const std::wstring& undoText, const Edit& edit);
    // The assembly references of a style, or a failure tip.
    bool assemblyOf(const std::wstring& styleId, Dom& references);
    // A failure tip.
    void fail(const std::wstring& why);
    // A preview band along the road over [start, end] at the offset, in the
    // colour the road's tool configuration gives its key, else `colour`.
    void drawBand(const wchar_t* key, double start, double end, double offset, uint32_t colour);
    // The object names the active road's definition.
    bool isRoadObject(const ObjectInfo& object) const;
    // The station and offset of a hit on the road; false off it.
    bool locate(const HitInfo& hit, double& station, double& offset) const;

    IView* m_view;
    IDoc* m_doc;
    IApp* m_app;

private:
    ComponentRoadModel m_model;
    int64_t m_road = -1;
    // Set while an undo or redo reloads the road.
    bool m_afterUndoRedo = false;
    int64_t m_selected = 0;
    std::wstring m_drawStyle;
    // The preview colours of the active road's tool configuration.
    IView::ToolColours m_toolColours;
    // Lets a step closed later know whether the controller is still there.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The last edit's step closer (IDoc::makeUndoCheckpointTask): run again
    // before the next edit writes, so each edit keeps a step of its own.
    std::function<void()> m_pendingStep;
};

} // namespace kvon::ComponentModel
