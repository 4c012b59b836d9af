#pragma once

// Edits the sub-selected component: deletes, flips or replaces it, and
// through its range grips moves its start and end stations and sets the
// lengths of its tapers. A grip edit is held as pending until the tool
// commits it as one undo step; a refused grip value changes nothing.

#include "RoadSubSelectionController.h"

#include <optional>
#include <utility>
#include <vector>

namespace kvon::ComponentModel {

class ComponentRoadEditToolController : public RoadSubSelectionController {
public:
    enum GizmoId { StartStation = 2, EndStation = 3, StartTaper = 4, EndTaper = 5 };
    static const wchar_t* const EditPreview; // "Edit"
    // The length a newly switched-on taper takes, shortened to fit.
    static constexpr double DefaultTransitionLength = 10.0;

    using RoadSubSelectionController::RoadSubSelectionController;

    bool onDeleteSelectedComponent(const std::wstring& undoText);
    bool onFlipSelectedComponent(const std::wstring& undoText);
    // Replaces its definition with the draw style.
    bool onReplaceSelectedComponent(const std::wstring& undoText);
    bool isSelectedComponentFlippable() const;
    // Splits the road's assembly (its zone) at the clicked station.
    bool onSplitRoadAssemblyAtClickPos(double station, const std::wstring& undoText);
    // Writes the section at the station to the log (a development aid).
    bool onDumpZoneAssembly(double station) const;

    // A pending grip edit of the component left behind is committed first;
    // the grips are then made for the new one.
    using RoadSubSelectionController::onSetSubSelection;
    void onSetSubSelection(int64_t id) override;
    void onUndoComplete() override;
    void onRedoComplete() override;
    void onExitTool() override;
    void initializePlaygroundGraphics() override;
    void uninitializePlaygroundGraphics() override;

    // Whether a component of the road is sub-selected.
    virtual bool hasSubSelectedComponent() const;
    // Draws the component's range as it would be stored.
    void updatePlaygroundGraphics();
    // Drops a refused grip value's preview: the stored or pending range again.
    void resetPlaygroundGraphics();
    bool getStartEndGripPoint(double& start, double& end) const;
    bool getStartEndTaperGripPoint(double& startTaper, double& endTaper) const;
    bool hasStartTaper() const;
    bool hasEndTaper() const;

    // Range grips. The station a grip may take (clamped); false when it had
    // to be moved.
    bool getCorrectedStation(int gizmoId, double& station) const override;
    bool isAllowedStation(int gizmoId, double station) const;
    // Follows a drag (preview only).
    bool trackStation(int gizmoId, double station) override;
    // Takes the grip's station into the pending edit; false (with a tip)
    // when the road refuses it.
    virtual bool lockCorrectedStation(int gizmoId, double station);
    double lengthFor(int gizmoId, double station) const override;
    double stationForLength(int gizmoId, double length) const override;
    std::vector<std::pair<std::wstring, double>> alignTargets(int gizmoId) const override;
    void onSetSelected(int gizmoId, bool selected);
    void onSetDragging(int gizmoId, bool dragging);

    // Whether the component still stands where its pending edit leaves it.
    bool refreshFromCurrentSubSelection();
    // Shows the pending edit; `rebuild` makes the grips again as well.
    void previewComponentEdit(bool rebuild, const std::wstring& source);
    bool hasPendingEdit() const { return m_pending.has_value(); }
    // Stores the pending edit as one undo step.
    bool onCommitSubSelectionEdit(const std::wstring& undoText);

    // Tapers (transitions) at the component's start and end.
    bool canHaveTransitionIn() const;
    bool canHaveTransitionOut() const;
    bool isStartTransitionSet() const;
    bool isEndTransitionSet() const;
    // Switches a taper on (the default length, shortened to fit) or off in
    // the pending edit.
    bool setStartTransition(bool on);
    bool setEndTransition(bool on);

protected:
    // The sub-selection's range and taper lengths as edited so far.
    virtual bool range(double& start, double& end, double& in, double& out) const;
    // The road with the edit not yet stored.
    const ComponentRoadModel& current() const { return m_pending ? *m_pending : model(); }
    bool applyPending(const Edit& edit);

private:
    bool canHaveTransition(bool atStart) const;
    bool setTransition(bool atStart, bool on);
    void drawRange(double start, double end);
    void setupGraphics();

    std::optional<ComponentRoadModel> m_pending;
};

} // namespace kvon::ComponentModel
