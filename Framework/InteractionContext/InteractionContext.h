#pragma once

// The per-document hub through which the interactive parts (tools, gizmos and
// grips, the roads plug-in, the profile and curve-properties views) share
// what the user is working on and tell each other what happened. Every
// document owns exactly one; code without a document at hand reaches the
// active document's context through GetInteractionContext.
//
// Senders call a fire operation; listeners connect to the signals::signal
// members (or to the Qt signals). Events carry an eSourceOfChange so that a
// view can ignore the changes it made itself.
//
// Main thread only. Each signals::signal guards its own target list, so
// targets may connect and disconnect while an event is raised.

#include <Framework/InteractionContext/DesignGeometryState.h>

#include <Oriv_Data/CONTROL_POINT_ID.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <signals.h>

class QMouseEvent;

namespace kvon {

class Database;
class DrawToolBase;
class KvonDocument;
class Tool;

namespace api {
class SelectionSet;
}

namespace DesignGeometry {
class FeaturePropertyUiHandlerMgr;
}

namespace ModelCore {
class IRoadModel;
class IZoneReader;
struct RoadCreationContext;
} // namespace ModelCore

namespace AppLayer {

class InteractionContext : public QObject {
    Q_OBJECT

public:
    // Which property of a road is edited. 2 to 4 are the zone modes.
    enum eEditMode : int32_t {
        eEditGeometry = 0,
        eEditRoadsideGrading = 1,
        eEditStyle = 2,
        eEditLanesForward = 3,
        eEditLanesBackward = 4
    };

    // Where a design-geometry change was made.
    enum eSourceOfChange : int32_t {
        eSourceCanvas = 0,
        eSourceContextMenu = 1,
        eSourceProfileView = 2,
        eSourceCurveProperties = 3
    };

    // Display facets, one bit each; a set of facets is also passed as the OR
    // of its values (the facet mask).
    enum eFacet : int32_t { eFacetGeometry = 1, eFacetDesignSpeed = 2, eFacetSuperelevation = 4 };

    // The facets in report order: geometry, design speed, superelevation.
    static const std::vector<eFacet> _gFacetEnumIter;

    // --- Events (raised by the fire operations below) ---
    signals::signal<void(Tool*)> ActiveToolHasChanged;                                   // 1
    signals::signal<void(InteractionContext*)> ActiveObjectChanging;                     // 2
    signals::signal<void(InteractionContext*)> ActiveObjectChanged;                      // 3
    signals::signal<void(InteractionContext*)> ActiveObjectReloading;                    // 4
    signals::signal<void(InteractionContext*)> ActiveObjectReloaded;                     // 5
    signals::signal<void(const ClassFeatureID&)> FeatureChanged;                         // 6
    signals::signal<void()> RoadSubSelectionChanged;                                     // 7
    signals::signal<void(bool)> RoadGradingSelected;                                     // 8
    signals::signal<void(eEditMode)> EditModeChanged;                                    // 9
    signals::signal<void(const ClassFeatureID&)> DesignRoadModified;                     // 10
    signals::signal<void(bool, bool)> ConstraintsModified;                               // 11 vertical, ...
    signals::signal<void(unsigned, const Vec<3, double>&)> HorizontalCurveChanged;       // 12
    signals::signal<void()> ProfileViewZoomExtents;                                      // 13
    signals::signal<void(double, double, double, double)> ProfileViewExtentsChanged;     // 14
    signals::signal<void(CONTROL_POINT_ID)> ProfilePVISelected;                          // 15
    signals::signal<void()> ProfilePVIDeselected;                                        // 16
    signals::signal<void(CONTROL_POINT_ID)> PVISelected;                                 // 17
    signals::signal<void()> PVIDeselected;                                               // 18
    signals::signal<void(bool, double, double)> PVIHovered;                              // 19
    signals::signal<void()> PVIUnhovered;                                                // 20
    signals::signal<void(unsigned)> VerticalCurveSelected;                               // 21
    signals::signal<void(unsigned, const Vec<3, double>&)> PISelected;                   // 22
    signals::signal<void()> CulvertsAdded;                                               // 23
    signals::signal<void(bool)> RoadObjectCardCommandActive;                             // 24
    signals::signal<void(eSourceOfChange, int, ClassFeatureID, bool)> DesignGeometryModified; // 25
    signals::signal<void(eSourceOfChange, ClassFeatureID)> DesignGeometryCommitted;      // 26
    signals::signal<void(eSourceOfChange, int, ClassFeatureID)> DesignGeometryEditAborted; // 27
    signals::signal<void(eSourceOfChange, ClassFeatureID, bool)> DesignSpeedModified;    // 28
    signals::signal<void(eSourceOfChange, ClassFeatureID, bool, QString)> SuperelevationModified; // 29
    signals::signal<void(eFacet, bool)> FacetChanged;                                    // 30
    signals::signal<void(bool, bool, double)> ShowRoadCrossSectionPanel;                 // 31
    signals::signal<void(bool, double)> CurrentRoadCrossSectionChanged;                  // 32
    signals::signal<void(bool)> RoadCrossSectionVisiblityChanged;                        // 33
    signals::signal<void(bool)> RoadSuperelevationGizmoVisiblityChanged;                 // 34
    signals::signal<void(double)> RoadCrossSectionGizmoSelected;                         // 35
    signals::signal<void(double)> RoadCrossSectionGizmoMoving;                           // 36
    signals::signal<void(std::vector<int>&)> HideUiComponents;                           // 37
    signals::signal<void(bool, bool, double)> ShowLinearFeatureCrossSectionPanel;        // 38
    signals::signal<void(bool)> LinearFeatureCrossSectionGizmoVisiblityChanged;          // 39
    signals::signal<void(double)> LinearFeatureCrossSectionGizmoSelected;                // 40
    signals::signal<void(double)> LinearFeatureCrossSectionGizmoMoving;                  // 41
    signals::signal<void(double)> LinearFeatureCrossSectionIntervalChanged;              // 42
    signals::signal<void(double)> LinearFeatureCrossSectionGizmoUpdate;                  // 43
    signals::signal<void(std::map<double, Color>)> VertexSelectionChanged;               // 44
    signals::signal<void(double)> RefineCurbLine;                                        // 45

    // Created by its document, with no Qt parent.
    explicit InteractionContext(KvonDocument* document = nullptr);
    // Raises no event and leaves the active road in the model-core cache;
    // reports the facet usage times and disconnects every event's targets.
    ~InteractionContext() override;

    // The document that created this context (may be null).
    KvonDocument* document() const { return m_document; }

    // --- Access ---
    // The active document's context; null without application or active document.
    static InteractionContext* GetInteractionContext();
    static std::weak_ptr<ModelCore::IRoadModel> ActiveRoadModel();
    // Class of the one selected feature of the active document; -1 unless
    // exactly one feature is selected.
    static short GetSingleSelectedFeatureClass();
    DesignGeometryState& getDesignGeometryState() { return m_designGeometryState; }

    // --- Edit mode ---
    eEditMode getEditMode() const { return m_editMode; }
    void setEditMode(eEditMode mode);
    eEditMode getEditModeForClass(const short& classID);
    eEditMode reinitEditModeFromClass(const short& classID);
    eEditMode reinitEditModeFromSelectedClass();
    void setEditModeForSelectedClassToCurrentMode();
    bool isZoneEditMode(eEditMode mode) const;
    // Road property edited in a mode; empty outside 0..4.
    static std::wstring GetEditModePropertyName(eEditMode mode);
    // Translated display text of a mode; empty outside 0..4.
    static std::wstring GetEditModeString(eEditMode mode);

    // --- Zones and sub-selections ---
    int64_t getZoneSelectionIndex() const { return m_zoneSelectionIndex; }
    void setZoneSelectionIndex(const int64_t& index);
    void setRoadSubselection(const Vec<3, double>& point, const ObjectInfo* object);
    void setActiveRoadModelSubSelection(const ObjectInfo& object, const Vec<3, double>* hit);
    const ObjectInfo& getActiveRoadModelSubSelection() const { return m_roadSubSelection; }
    const Vec<3, double>* getActiveRoadModelSubSelectionWoldHit() const;
    void setActiveIntersectionModelSubSelection(const ObjectInfo& object, const Vec<3, double>* hit);
    const ObjectInfo& getActiveIntersectionModelSubSelection() const { return m_intersectionSubSelection; }
    const Vec<3, double>* getActiveIntersectionSubSelectionWorldHit() const;
    bool isRoadComponentSubSelected() const;
    bool isRoadGradingSubSelected() const;

    // --- Active road model ---
    // Makes the road whose constrained definition is `id` the active road;
    // with `reload` an already active road is read anew. Returns whether a
    // road is active afterwards.
    bool activateRoadModel(const Database* database, const ClassFeatureID& id, bool reload);
    void deactivateRoadModel(bool notify);
    bool createRoadModel(ModelCore::RoadCreationContext* context);
    std::weak_ptr<ModelCore::IRoadModel> activeRoadModel() const { return m_activeRoadModel; }
    bool isActiveRoadModel(const ClassFeatureID& id) const;
    bool isConstraintBased() const { return static_cast<bool>(m_activeRoadModel); }

    // --- Selected PVI and flags ---
    CONTROL_POINT_ID getSelectedPVI() const { return m_selectedPVI; }
    void setSelectedPVI(CONTROL_POINT_ID pvi) { m_selectedPVI = pvi; }
    bool getTransitionEdit() const { return m_transitionEdit; }
    void setTransitionEdit(const bool& on) { m_transitionEdit = on; }
    void setAllowUpdateGizmosSignalToFire(const bool& allow) { m_allowUpdateGizmos = allow; }

    // --- Facets ---
    void setFacet(eFacet facet, bool on);
    // False outside edit mode 0 or without an active road.
    bool isFacetOn(eFacet facet) const;
    // Empty outside edit mode 0 or without an active road.
    std::set<eFacet> getFacets() const;
    void startFacetWaypointTracking();
    void stopFacetWaypointTracking();

    // --- UI-handler managers of the feature being drawn or edited ---
    std::vector<std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr>> GetUiComponentManagers() const;
    void SetUiComponentManagers(std::vector<std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr>>& managers);
    void clearUiComponentManagers();

    // --- Fire operations (one per event) ---
    void fireActiveObjectChanged();
    void fireActiveToolHasChanged(Tool* tool);
    void fireAddedFeatureEditGizmoToTool(DrawToolBase* tool);
    void fireComponentIntersectionSubSelectionChanged();
    void fireComponentRoadSubSelectionChanged();
    void fireConstraintsModified(bool vertical, bool b);
    void fireConstraintsModifiedInCanvas(const CONTROL_POINT_ID& point, bool b);
    void fireConvertedFromOriv(const std::vector<Vec2d>& vecStaElev);
    void fireCulvertsAdded();
    void fireCurrentRoadCrossSectionChanged(bool a, double station);
    void fireDesignGeometryCommitted(eSourceOfChange source, ClassFeatureID id);
    void fireDesignGeometryEditAborted(eSourceOfChange source, int geometry, ClassFeatureID id);
    void fireDesignGeometryModified(eSourceOfChange source, int geometry, ClassFeatureID id, bool complete);
    void fireDesignRoadModified(const ClassFeatureID& id);
    void fireDesignSpeedModified(eSourceOfChange source, ClassFeatureID id, bool complete);
    void fireDrainageNetworkAdded();
    void fireDrainageNetworkDeleted();
    void fireEditModeChanged(eEditMode mode);
    void fireFacetChanged(eFacet facet, bool on);
    void fireFeatureChanged(const ClassFeatureID& id);
    void fireGizmosUpdated();
    void fireHideUiComponents(std::vector<int>& components);
    void fireHorizontalConstraintsModified(unsigned n);
    void fireHorizontalCurveChanged(unsigned index, const Vec<3, double>& point);
    void fireLinearFeatureCrossSectionGizmoMoving(double value);
    void fireLinearFeatureCrossSectionGizmoSelected(double value);
    void fireLinearFeatureCrossSectionGizmoUpdate(double value);
    void fireLinearFeatureCrossSectionGizmoVisiblityChanged(bool visible);
    void fireLinearFeatureCrossSectionIntervalChanged(double value);
    void firePISelected(unsigned index, const Vec<3, double>& point);
    void firePVIDeselected();
    void firePVIHovered(bool a, double station, double elevation);
    void firePVISelected(CONTROL_POINT_ID point);
    void firePVIUnhovered();
    void fireProfilePVIDeselected();
    void fireProfilePVISelected(CONTROL_POINT_ID point);
    void fireProfileViewExtentsChanged(double left, double bottom, double right, double top);
    void fireProfileViewZoomExtents();
    void fireRefineCurbLine(double value);
    void fireRoadCrossSectionGizmoMoving(double station);
    void fireRoadCrossSectionGizmoSelected(double station);
    void fireRoadCrossSectionVisiblityChanged(bool visible);
    void fireRoadGradingSelected(bool selected);
    void fireRoadObjectCardCommandActive(bool active);
    void fireRoadSubSelectionChanged();
    void fireRoadSuperelevationGizmoVisiblityChanged(bool visible);
    void fireSelectionChanged();
    void fireShowLinearFeatureCrossSectionPanel(bool show, bool hasStation, double station);
    void fireShowRoadCrossSectionPanel(bool show, bool hasStation, double station);
    void fireSuperelevationModified(eSourceOfChange source, ClassFeatureID id, bool complete, QString undoText);
    void fireVertexSelectionChanged(std::map<double, Color> vertices);
    void fireVerticalConstraintsModifiedInProfile();
    void fireVerticalCurveSelected(unsigned index);

    // --- Queries and prompts ---
    // Collapses the region to one point for a constraint-defined road part,
    // a bridge or tunnel on such a road, or an intersection.
    void overrideCSRegion(const api::SelectionSet* selection, BBox<2, double>& region) const;
    // True while the active view's current tool is an edit tool.
    bool isDesignRoadEditEnabled() const;
    bool isDesignRoadEditable(const ClassFeatureID& road) const;
    bool isDesignRoadEditable(const ClassFeatureID& road, bool& reason1, bool& reason2) const;
    bool getStatusLine(DrawToolBase* tool, const QMouseEvent* event, const Unit& unit, std::string& text);
    // Asks before the road profile is recreated (unless told not to ask);
    // true to go ahead.
    bool promptToReCreateProfile();
    // Both always return false.
    bool showHorizontalCurveProperties(CONTROL_POINT_ID& point, Vec<3, double>& position);
    bool showVerticalCurveProperties(CONTROL_POINT_ID& point);
    // The display name of an inline (JSON) style; other names stay as they are.
    static void parseStyleName(std::wstring& name);

Q_SIGNALS:
    void addedFeatureEditGizmoToTool(DrawToolBase* tool);
    void editModeChanged(AppLayer::InteractionContext::eEditMode editModeNew,
                         AppLayer::InteractionContext::eEditMode editModeOld);
    void drainageNetworkAdded();
    void drainageNetworkDeleted();
    void selectionChanged();
    void gizmosUpdated();
    void convertedFromOriv(std::vector<kvon::Vec2d> vecStaElev);
    void componentRoadSubSelectionChanged();
    void componentIntersectionSubSelectionChanged();

protected:
    bool isConstraintDefinedFeature(const api::SelectionSet* selection, Vec<3, double>& point) const;
    bool isDesignIntersection(const api::SelectionSet* selection, Vec<3, double>& point) const;

private:
    // How long each combination of facets was shown.
    struct FacetUsageRecord {
        int64_t start = 0;                 // 100-ns ticks of the system clock
        std::optional<int32_t> current;    // facet mask being timed; absent while not timing
        std::map<int32_t, int32_t> seconds; // facet mask -> accumulated seconds
    };

    // Adds the time of the combination being timed (or starts timing), then
    // times `facets` from now.
    void updateFacetUsage(const std::set<eFacet>& facets);
    void addElapsedFacetTime();
    void reportFacetUsage();
    // The active road answers yes to its geometry-only query.
    bool activeRoadIsGeometryOnly() const;

    KvonDocument* m_document = nullptr;
    DesignGeometryState m_designGeometryState;
    std::shared_ptr<ModelCore::IRoadModel> m_activeRoadModel;
    std::shared_ptr<ModelCore::IZoneReader> m_zoneReader;
    eEditMode m_editMode = eEditGeometry;
    std::set<eFacet> m_facets{eFacetGeometry};
    std::map<short, eEditMode> m_editModePerClass;
    std::vector<std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr>> m_uiComponentManagers;
    FacetUsageRecord m_facetUsage;
    int64_t m_zoneSelectionIndex = -1;
    bool m_allowUpdateGizmos = true;
    bool m_transitionEdit = false;
    ObjectInfo m_roadSubSelection;
    std::optional<Vec<3, double>> m_roadSubSelectionHit;
    ObjectInfo m_intersectionSubSelection;
    std::optional<Vec<3, double>> m_intersectionSubSelectionHit;
    CONTROL_POINT_ID m_selectedPVI;
};

} // namespace AppLayer
} // namespace kvon
