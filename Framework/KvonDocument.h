#pragma once

// An open model seen as a document: the model, its selection set, undo and
// redo with the change notifications the rest of the application listens to,
// the per-document interaction context, proposal handler, bookmarks,
// storyboard timeline, the view models of theming and shading, the
// highlighting colours and the model core's cache session of the model.
//
// Main thread only, but for the refreshed notification, which may be
// connected to from any thread.

#include <Framework/Signals/signals.h>

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Color.h>

#include <QColor>
#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class AModelExportConfig;
class BookmarkModel;
class BridgeFrameworkReactors;
class Database;
class DatabaseUpgradeJournal;
class GeometryBuffer;
class GitRepoUndo;
class KvonModel;
class KvonView;
class MarrowUIWrapper;
class PointCloudShadingModel;
class ProposalHandler;
class SelectionSet;
class TerrainShadingModel;
class ThemingModel;
class TimelineDocAdapter;
class TimelineModelQt;
class TimelineViewAdapter;
struct ClassFeatureID;
struct DiffStat;
enum UndoType : int; // <Oriv_CoreAPI/UndoType.h>

namespace AppLayer {
class InteractionContext;
}

namespace api {
class InternalSelectionSet;
}


class KvonDocument : public QObject {
    Q_OBJECT

public:
    enum HighlightingColorTypes : int {
        HighlightSelector = 0,           // the view's selector manager
        HighlightSelectionPrimary = 1,   // selection level 0 of the view's highlighting manager
        HighlightSelectionSecondary = 2, // selection level 1
        HighlightFree = 3,               // no fixed use
        HighlightDropRefused = 4,        // a style dragged over a feature it does not fit
        HighlightDropAccepted = 5,       // ... and over one it fits
        HighlightExplorer = 6            // the model explorer's default tree
    };

    KvonDocument();
    ~KvonDocument() override;

    // Raised by Refresh with the document.
    signals::signal<void(KvonDocument*)> refreshed;

    // --- Model ---
    // Binds the model and runs the open-time upgrades; false when the
    // document cannot be used (the application then deletes it).
    virtual bool SetModel(const std::shared_ptr<KvonModel>& model, bool interactive,
                          DatabaseUpgradeJournal& journal);
    virtual KvonModel* Model() const;
    // Clears the feature cache, ends the cache session and deletes the document.
    virtual void DeleteSelf();

    // --- View ---
    virtual void AttachView(KvonView* view);
    virtual void DetachView();
    virtual void SaveUIState();
    virtual void Refresh();

    // --- Highlighting colours (a missing type reads as an invalid colour) ---
    virtual QColor HighlightingColor(HighlightingColorTypes type);
    virtual Color HighlightingColor4B(HighlightingColorTypes type);
    virtual void SetHighlightingColor(const QColor& color, HighlightingColorTypes type);

    // --- Selection (null before SetModel) ---
    virtual std::shared_ptr<const SelectionSet> GetSelectionSet() const;
    virtual std::shared_ptr<SelectionSet> GetSelectionSet();
    // `out` is valid exactly when one feature is selected; the result is true
    // exactly when nothing is selected.
    virtual bool GetSingleSelectedFeature(ClassFeatureID& out);
    // Every selected feature; true when there is at least one.
    virtual bool GetSelectedFeatures(std::vector<ClassFeatureID>& out);

    // --- Styles ---
    // A new style UI wrapper over the model; the model takes it over.
    virtual MarrowUIWrapper* CreateStylesWrapper() = 0;
    virtual MarrowUIWrapper& GetStylesWrapper();

    virtual std::wstring GetUnverPath() const;

    // --- Undo ---
    // Commits the model's pending changes as one undo step named `text`;
    // returns what the commit returned. UndoCommitted follows a commit that
    // happened (on the document's thread when called from another).
    virtual bool UndoCheckpoint(const QString& text, UndoType type);
    // Raises UndoCommitted when the flush succeeded; false: the model is defective.
    virtual bool FlushUndoStack();

    // --- Deleting features ---
    // Deletes the selected features (all but the classes this command never
    // deletes) and leaves the selection empty. Deleted rows end in an undo
    // step named "Delete features" (unless `createCheckpoint` is false) and
    // FeaturesChanged per deleted class, raised on the document's thread
    // after a background commit. True when a deleted class had an area to
    // regenerate (the regeneration is then started).
    virtual bool DeleteSelection(bool createCheckpoint);
    // The deletion engine: deletes every feature of `set` from `db` and fills
    // the deleted classes, the features to notify and the areas to
    // regenerate per class. With a null database or set it only clears them.
    static void DeleteObjects(Database* db, const api::InternalSelectionSet* set,
                              std::vector<short>& deletedClassIDs,
                              std::vector<ClassFeatureID>& notifiedFeatures,
                              std::map<short, std::vector<BBox2d>>& regions);

    // --- Model export ---
    // Prepares the configuration for one target file: the boundary, the
    // export's coordinate system (the model's projected user system, else
    // the UTM zone that fits the boundary or the model), and the layers that
    // hold data. False, after telling the user, when there is nothing to
    // export; the configuration's other targets stay.
    bool SetupModelExport(AModelExportConfig* config, const QString& fileName, const GeometryBuffer& boundary,
                          bool skipBridgesAndTunnels);
    // Writes every target of the configuration, in target order, under a
    // progress window; a target that could not be written is reported to
    // the user, and the others are still written. ExportToMovra is the older
    // entry point (its own texts, never the latest format).
    void ExportToFile(AModelExportConfig* config);
    void ExportToMovra(AModelExportConfig* config);

    // --- Read-only state ---
    virtual bool IsReadOnly() const;
    virtual void ForceReadOnly(bool readOnly);

    // --- Non-virtual operations ---
    int64_t sessionHandler() const;
    void ClearModelFeatureCache();
    void RefreshStyles();
    std::shared_ptr<BridgeFrameworkReactors> bridgeReactors() const;
    // Tells the model it is about to be published, saves the UI state and flushes the undo stack.
    void SaveBeforePublishing();

    BookmarkModel* GetBookmarks() const;
    AppLayer::InteractionContext* GetInteractionContext();
    ProposalHandler* GetProposalHandler();
    ThemingModel* GetThemingModel();
    TerrainShadingModel* GetTerrainShadingModel();
    PointCloudShadingModel* GetPointCloudShadingModel();
    TimelineModelQt* GetTimeline() const;
    TimelineDocAdapter* GetTimelineDocAdapter();
    TimelineViewAdapter* GetTimelineViewAdapter();
    bool IsUpdateGizmosDisabled() const;

    // Emitters with side effects.
    void SignalFeatureChanged(int classID, int64_t featID);
    void SignalFeaturesChanged(int classID);
    void SignalDisableUpdateGizmos();
    void SignalUpdateGizmos();

    // The names of the steps an undo or a redo would take back or repeat; owned by the model.
    const char* UndoMessage() const;
    const char* RedoMessage() const;
    void UndoSomething();
    void RedoSomething();
    // Turns the difference of an undo, a redo, a proposal switch or a
    // rollback into the document's notifications.
    void ProcessUndoDiff(const DiffStat& diff);

    // Keeps the interaction context's active road model in step with the selection.
    void SynchActiveModelForInteractionContext(bool keepEditing);

    // Finalises the component roads imported from one data source; false when
    // the database has no cache context.
    bool doFinalizeImportedRoadSave(Database* db, const wchar_t* dataSourceID);

Q_SIGNALS:
    // The signals are also their plain emitters.
    void SelectionWillChange();
    void SelectionChanged();
    void SelectableClassIDsHaveChanged();
    void FeaturesChanged(int classID);
    void FeatureChanged(int classID, int64_t featID);
    void FileChanged(const wchar_t* fname);
    void UndoCommitted();
    void UpdateGizmos();
    void DisableUpdateGizmos();
    void UndoStarting();
    void UndoCompleted();
    void RedoCompleted();
    void SelectedStyleChanged(std::string styleID);
    void SelectedPartChanged(std::string partID);
    void StyleClicked(const std::string& styleID);
    void PartClicked(const std::string& partID);
    // Raised by ProcessUndoDiff once it told the changed feature classes;
    // the window brings its properties explorer up to date.
    void UndoChangedFeatureClasses();

public Q_SLOTS:
    void OnSelectionChanged();
    void OnFeaturesChanged(int classID);
    void OnFeatureChanged(int classID, int64_t featID);
    void OnFeaturesRolledback(DiffStat stat);

private Q_SLOTS:
    void onUndoCompleted();
    void onRedoCompleted();

protected:
    // The document's connections to the model, the selection set and itself;
    // made once by SetModel after the selection set exists.
    void connectToSignals();

    // Open-time upgrades.
    bool upgradeFeatureRepoComponents(DatabaseUpgradeJournal& journal);
    bool upgradeMetaRepoComponents(DatabaseUpgradeJournal& journal);
    bool upgradeHigherLevelComponents(DatabaseUpgradeJournal& journal);
    bool doFinalizeModelRoadUpgrade(DatabaseUpgradeJournal& journal);
    bool doTopologyUpdater(DatabaseUpgradeJournal& journal);
    // The version store whose branches the feature-repository upgrade walks:
    // the model's DbVersions over its Database, which can check branches out.
    virtual std::unique_ptr<GitRepoUndo> openVersionStore(Database* db);

private:
    // The document's state and the helpers of its concerns (deletion, export,
    // undo differences, open-time upgrades): KvonDocumentPrivate.h.
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace kvon
