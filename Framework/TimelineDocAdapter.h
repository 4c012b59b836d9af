#pragma once

// Connects a document's storyboard timeline to the document: storyboard
// edits become undo steps of the document, and storyboard files that undo or
// redo restored are read again.
//
// Main thread only.

#include <Oriv_Chronell/DocumentAdapter.h>

#include <QObject>

namespace kvon {

class KvonDocument;
class TimelineModelQt;

class TimelineDocAdapter : public QObject, public DocumentAdapter {
    Q_OBJECT

public:
    // Neither is owned; the document owns both and outlives the adapter.
    TimelineDocAdapter(KvonDocument* document, TimelineModelQt* timeline);
    ~TimelineDocAdapter() override;

    // Saves the listed storyboards (null: all) and records an undo step of
    // undo type 1 named `text`. Nothing while undo or redo is being applied.
    void undoCheckpoint(const wchar_t* text, const std::vector<std::string>* storyboardIds) override;

public Q_SLOTS:
    // A model file changed (path relative to the files folder): a storyboard
    // file reloads the storyboards, a thumbnail file that thumbnail.
    void onFileChanged(const wchar_t* path);

private:
    KvonDocument* m_document;
    TimelineModelQt* m_timeline;
    bool m_applyingUndo = false;
};

} // namespace kvon
