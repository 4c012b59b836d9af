#pragma once

// Brings the storyboards of a model written by an earlier version to the
// current form: one JSON file per storyboard in "Stories/" of the model's
// data folder, named as the timeline names them. Older forms are a single
// "Stories/Storyboards.json", files with names the timeline does not
// recognise, and the legacy animated-view file "Pelmara.xml".
//
// Main thread only (it drives the document's timeline).

#include <QString>

namespace kvon {

class KvonDocument;

class StoryboardUpgrade {
public:
    // Splits "Stories/Storyboards.json" when it exists, otherwise repairs the
    // names of the storyboard files. False when the storyboards could not be
    // read or written.
    static bool upgradeStoryboardData(const QString& dataFolder, KvonDocument* document);
    // Translates "Pelmara.xml" of the data folder when it exists, and deletes it.
    static bool upgradeFromPelmara(const QString& dataFolder, KvonDocument* document);
    // Reads and translates a legacy file; deletes it afterwards when asked.
    static bool upgradeFromPelmara(KvonDocument* document, const QString& path, bool removeFile);
    // Reads and translates a legacy file into the document's timeline for an
    // import: no undo step of its own and the undo history kept (the
    // importer records one step for all it imports); the file stays.
    static bool importFromPelmara(KvonDocument* document, const QString& path);

private:
    StoryboardUpgrade() = default;

    static bool splitIntoMultipleJsonFiles(KvonDocument* document, const QString& path);
    static bool adjustJsonFilenames(const QString& dataFolder, KvonDocument* document);
};

} // namespace kvon
