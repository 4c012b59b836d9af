#pragma once

// The proposals (named alternatives, branches of the feature store) of one
// open model, and keeping what depends on the store's state in step with
// it: what the tile caches were generated from, and the areas to generate
// again after a change the user did not make through an edit (undo, redo,
// rollback, proposal switch). Proposal names are checked here
// (ProposalStore::ValidName) before they reach the store.
//
// Main thread only. Owned by the document through a shared pointer.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class Database;
class ITileCache;
class KvonModel;
struct DiffStat;

namespace api {
class SelectionSet;
}

class ProposalHandler : public QObject {
    Q_OBJECT

public:
    using RegionMap = std::map<short, std::vector<BBox2d>>;

    // The model is not owned and outlives the handler.
    explicit ProposalHandler(KvonModel* model);
    ~ProposalHandler() override;

    KvonModel* model() const;

    // The proposals in the store's order and the active one; always true.
    bool GetProposals(QStringList& proposals, QString& active) const;
    QString GetActiveProposal() const;
    QString GetMasterProposal() const;

    // Asks the user for the new proposal's name (again while it is taken,
    // compared without regard to case) and creates it from the active one.
    // Cancelled or failed: ProposalChanged with the active proposal, so a
    // chooser that offered the new entry shows the active one again.
    void AddProposal();
    // Creates a proposal from the active one and makes it active (pending
    // edits are committed first). False: invalid or taken name, or the store
    // failed; nothing else changed then.
    bool AddProposal(const QString& name);
    // Makes another proposal active; the active one: true, nothing done.
    bool ChangeProposal(const QString& name);
    bool ChangeProposal(const std::string& utf8Name);
    // Merges the named proposal into the active one. A row changed on both
    // sides makes it refuse (false), leaving both proposals as they were.
    bool MergeProposals(const QString& from);
    // Deletes a proposal (not "master"), switching to "master" first when it
    // is active; with `ask`, after the user confirmed.
    bool RemoveProposal(const QString& name, bool ask);

    // Puts the selection's per-class filters under a proposal item of the
    // model explorer of the current model session, when one is loaded.
    void AddProposalItemsToExplorerModel(const QString& proposal, const api::SelectionSet* selection);

    // Generates again what the difference touched (the whole model when
    // `full` is set or a changed class is of class type 3), widened to the
    // classes that depend on a changed one, through the active model,
    // waiting for the tiles; with `withProgress` under a progress window.
    // Without `full`, a difference with no extent, no changed class and no
    // changed style generates nothing.
    void RefreshAffectedArea(const DiffStat* diff, bool full, bool withProgress);

    // What changed in the store since the tile cache was generated: when the
    // cache's transaction id is empty or the store's last commit, `diff` is
    // left untouched and the result is true. Otherwise the store's
    // difference from the head to that revision fills `diff`; false when the
    // store cannot tell (an unknown revision), which makes the caller
    // generate the whole model.
    static bool GetTileCacheDiff(ITileCache* cache, DiffStat& diff, KvonModel* model);

    // The region map of a difference: its extent under each changed class;
    // true (and an empty map) when a changed class is of class type 3.
    static bool FillRegionMap(const DiffStat& diff, const KvonModel& model, RegionMap& regions);
    // Ids of styles whose content files the difference changed.
    static std::set<std::wstring> ChangedStyles(const DiffStat& diff);
    // Gives every intersection class, then every road class, the box when a
    // class related to it as a child (by the relationship bits that make it
    // depend on that child) is in the map already; every road class too when
    // a bridge class is.
    static void WidenToRelatedClasses(const Database& db, const BBox2d& box, RegionMap& regions);
    // The roads a changed junction cuts or cut back: each is drawn by the
    // tile holding its middle, which may lie outside the changed extent.
    static void AddJunctionRoads(const Database& db, const DiffStat& diff, RegionMap& regions);

Q_SIGNALS:
    void ProposalAdded(const QString& name);
    void ProposalRemoved(const QString& name);
    void ProposalChanged(const QString& name);
    void ProposalMerged(const QString& name);

private:
    bool setActiveProposal(const QString& name);
    void switchTileCacheProposal(const std::wstring& name, const DiffStat* diff);
    void refreshStyles();
    void clearModelFeatureCache();
    void writeWatermarks();
    void reloadWatermarks();

    KvonModel* m_model;
};

} // namespace kvon
