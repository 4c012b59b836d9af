#pragma once

// The feature search: finds the features of the open model whose texts
// contain the given words, selects them, lists them in the search panel of
// the heads-up display and keeps bubbles over the (at most five) results
// that the panel shows. One per application (StudioApp::Searcher).
//
// Threads: Search runs on a worker (the HUD's progress wrapper keeps the main
// thread processing events meanwhile); it greps there and does everything
// that touches the document, the view and the bubbles on the main thread,
// waiting until that is done. Everything else is main-thread only. The
// result window, the count and the categories are guarded by a mutex,
// because the main thread reads them while a search rebuilds them.

#include <Studio/Search/SearchResultItemInfo.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QTimer;

namespace kvon {

class KvonDocument;
class KvonView;
class SearchResultHint;

// Whether features of the class type take part in the search (and get bubbles).
bool IsSearchableClass(ClassType type);

class SearchManager : public QObject {
    Q_OBJECT

public:
    // A result in the window of results with bubbles: its 1-based position in
    // the result list and its feature.
    struct ResultSlot {
        int index = 0;
        ClassFeatureID id;
        friend bool operator==(const ResultSlot& a, const ResultSlot& b)
        {
            return a.index == b.index && a.id == b.id;
        }
    };

    static constexpr int UpdateInterval = 500; // ms
    static constexpr int MaxResultWindow = 5;

    SearchManager();
    ~SearchManager() override;

    // Runs the search for the words of `keywords` (nothing for an empty text).
    void Search(const QString& keywords);
    // Restricts the next searches to the searchable class whose translated
    // display name is `displayName` (any case); a name of no class: all.
    void SetCategory(const wchar_t* displayName);
    // Makes the feature the document's selection.
    void SelectResultItem(const ObjectInfo& object);
    // The panel shows the result at `index`: the window slides to hold it.
    void UpdateResultWindow(const ObjectInfo& object, int index);
    // The search panel was shown or hidden.
    void SetPanelVisible(bool show);

    // The grep arguments for the text (filling the categories with every
    // searchable class when none is chosen).
    QString BuildGrepArguments(const QString& keywords);

    std::vector<ResultSlot> resultWindow() const;
    int resultCount() const;
    std::vector<std::wstring> categories() const;
    SearchResultHint* hint() const { return m_hint.get(); }
    bool isUpdating() const;

Q_SIGNALS:
    // All results of a search, usable or not.
    void OnSearchResultsUpdated(const std::vector<kvon::SearchResultItemInfo>& results);

public Q_SLOTS:
    void OnDocumentActivated(kvon::KvonView* view);
    void OnDocumentClosing(kvon::KvonDocument* doc);
    // Deletes the hint (its bubbles are marked done).
    void ResetSearchResultHint();
    // Gives the bubbles to the window's results when they differ.
    void Update();
    void UpdateSummary();
    void UpdateSearchResultInCanvas(const std::vector<kvon::SearchResultItemInfo>& results);

private:
    std::unique_ptr<SearchResultHint> m_hint;
    std::vector<std::wstring> m_categories;
    std::shared_ptr<QTimer> m_timer;
    std::deque<ResultSlot> m_resultWindow;
    int m_resultCount = 0;
    mutable std::mutex m_mutex; // window, count, categories
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace kvon
