#pragma once

// The proposals (named alternatives, branches of the feature store) of one
// open model, and keeping what depends on the store's state in step with
// it: what the tile caches were generated from, and the areas to generate
// again after a change the user did not make through an edit (undo, redo,
// rollback, proposal switch). The store here knows the master proposal only.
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

class ITileCache;
class KvonModel;
struct DiffStat;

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

    // Generates again what the difference touched (the whole model when
    // `full` is set or a changed class is of class type 3) through the
    // active model, waiting for the tiles; with `withProgress` under a busy
    // cursor. Without `full`, a difference with no extent, no changed class
    // and no changed style generates nothing.
    void RefreshAffectedArea(const DiffStat* diff, bool full, bool withProgress);

    // What changed in the store since the tile cache was generated: when the
    // cache's transaction id is empty or the store's last commit, `diff` is
    // left untouched and the result is true. Otherwise the store would have
    // to report the changes between the two commits, which it cannot here:
    // the result is false, which makes the caller generate the whole model.
    static bool GetTileCacheDiff(ITileCache* cache, DiffStat& diff, KvonModel* model);

    // The region map of a difference: its extent under each changed class;
    // true (and an empty map) when a changed class is of class type 3.
    static bool FillRegionMap(const DiffStat& diff, const KvonModel& model, RegionMap& regions);
    // Ids of styles whose content files the difference changed.
    static std::set<std::wstring> ChangedStyles(const DiffStat& diff);

Q_SIGNALS:
    void ProposalAdded(const QString& name);
    void ProposalRemoved(const QString& name);
    void ProposalChanged(const QString& name);
    void ProposalMerged(const QString& name);

private:
    KvonModel* m_model;
};

} // namespace kvon
