#pragma once

// The bubbles of the search results that the search panel shows: one bubble
// gizmo per result, made by the bubble creator and drawn by the view's
// canvas, which owns and deletes them once they are marked done.
//
// Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>

#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

namespace kvon {

class BrivoView;
class BubbleGizmoCreator;
class Database;
class Gizmo;

class SearchResultHint : public QObject {
    Q_OBJECT

public:
    SearchResultHint(Database* db, BrivoView* view);
    // Cleans, then releases the creator.
    ~SearchResultHint() override;

    void SetGizmoCreator(std::shared_ptr<BubbleGizmoCreator> creator);
    // A bubble for the feature, unless it has one or creator, database or
    // view is missing, or the creator makes none.
    void Add(const ClassFeatureID& id);
    // Marks the feature's bubble done and forgets it.
    void Remove(const ClassFeatureID& id);
    // Marks every bubble done and forgets them.
    void Clean();
    // The features with bubbles, in the order they were added.
    std::vector<ClassFeatureID> GetSearchResult() const;
    // Clean, then Add each feature in order.
    void SetSearchResult(const std::vector<ClassFeatureID>& ids);

    // The bubble of a feature; null when it has none.
    Gizmo* gizmo(const ClassFeatureID& id) const;

private:
    void release(Gizmo* gizmo);

    std::vector<std::pair<ClassFeatureID, Gizmo*>> m_entries;
    std::shared_ptr<BubbleGizmoCreator> m_creator;
    Database* m_db;
    // The view may close before the hint goes.
    QPointer<BrivoView> m_view;
};

} // namespace kvon
