#pragma once

// What a document tells its listeners about the difference an undo, a redo,
// a proposal switch or a rollback made: the changed feature classes and data
// resources, the changed files (styles, rules, tooltips, the model settings,
// the terrain overlay's settings), and the area the proposals refresh. The
// document owns one. FileChanged names a file of the unversioned folder
// relative to that folder, any other relative to the files folder.
//
// Main thread only.

namespace kvon {

class KvonDocument;
struct DiffStat;

class UndoDiffProcessor {
public:
    explicit UndoDiffProcessor(KvonDocument& document);
    UndoDiffProcessor(const UndoDiffProcessor&) = delete;
    UndoDiffProcessor& operator=(const UndoDiffProcessor&) = delete;

    // KvonDocument::ProcessUndoDiff.
    void process(const DiffStat& diff);

private:
    KvonDocument& m_document;
};

} // namespace kvon
