#include <Framework/Upgrade/StoryboardUpgrade.h>

#include <Framework/KvonDocument.h>
#include <Framework/TimelineDocAdapter.h>

#include <Oriv_Chronell/TimelineModel.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace kvon {

namespace {

QString storyboardUpgradeJoin(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// Saves the storyboards as an undo step and forgets the history, so the
// upgrade cannot be undone.
void storyboardUpgradeRecord(KvonDocument* document, const wchar_t* text)
{
    if (TimelineDocAdapter* adapter = document->GetTimelineDocAdapter())
        adapter->undoCheckpoint(text, nullptr);
    document->FlushUndoStack();
}

} // namespace

bool StoryboardUpgrade::upgradeStoryboardData(const QString& dataFolder, KvonDocument* document)
{
    const QString file = storyboardUpgradeJoin(dataFolder, QStringLiteral("Stories/Storyboards.json"));
    if (QFileInfo(file).isFile()) {
        if (!splitIntoMultipleJsonFiles(document, file)) {
            KVON_LOG(Log::Warning, "Failed to upgrade storyboards and split them into multiple json files.");
            return false;
        }
        return true;
    }
    if (!adjustJsonFilenames(dataFolder, document)) {
        KVON_LOG(Log::Warning, "Failed to upgrade storyboard data.");
        return false;
    }
    return true;
}

bool StoryboardUpgrade::splitIntoMultipleJsonFiles(KvonDocument* document, const QString& path)
{
    TimelineModelQt* timeline = document->GetTimeline();
    if (!timeline || !timeline->load(path.toUtf8().toStdString())) {
        KVON_LOG(Log::Warning, "Failed to load the storyboards.");
        return false;
    }
    if (!timeline->save()) {
        KVON_LOG(Log::Warning, "Failed to save the storyboards.");
        return false;
    }
    storyboardUpgradeRecord(document, L"Upgrade storyboards");
    QFile::remove(path);
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    const QString prefix = QString::fromStdString(TimelineModel::GetThumbnailFilePrefix());
    for (const QString& name : folder.entryList({prefix + QStringLiteral("*")}, QDir::Files))
        folder.remove(name);
    return true;
}

bool StoryboardUpgrade::adjustJsonFilenames(const QString& dataFolder, KvonDocument* document)
{
    const QDir folder(storyboardUpgradeJoin(dataFolder, QStringLiteral("Stories")));
    const QStringList names = folder.exists() ? folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)
                                              : QStringList();
    bool anyUnrecognised = false;
    for (const QString& name : names) {
        if (TimelineModel::ParseStoryboardFilename(name.toUtf8().toStdString()).empty()) {
            anyUnrecognised = true;
            break;
        }
    }
    if (!anyUnrecognised)
        return true;

    TimelineModelQt* timeline = document->GetTimeline();
    if (!timeline || !timeline->load(folder.absolutePath().toUtf8().toStdString() + "/")) {
        KVON_LOG(Log::Warning, "Failed to load the storyboards.");
        return false;
    }
    // The old files stay until the new ones are written: a failing save
    // loses nothing on disk. Files the save rewrote keep their names.
    QSet<QString> written;
    for (const auto& board : timeline->storyboards())
        written.insert(QString::fromStdString(TimelineModel::StoryboardFilename(board->id)));
    const QDir target(QString::fromStdString(timeline->jsonFilesFolder()));
    const bool sameFolder = target.absolutePath() == folder.absolutePath();
    if (!timeline->saveJsonOnly(nullptr)) {
        // Take back what the failed save added beside the old files.
        for (const QString& name : written)
            if (!sameFolder || !names.contains(name))
                QFile::remove(target.absoluteFilePath(name));
        KVON_LOG(Log::Warning, "Failed to save the storyboards.");
        return false;
    }
    for (const QString& name : names) {
        if (sameFolder && written.contains(name))
            continue;
        const QString path = folder.absoluteFilePath(name);
        if (!QFile::remove(path))
            KVON_LOG(Log::Warning, "could not delete file \"" << path << "\". Some storyboards may duplicate.");
    }
    storyboardUpgradeRecord(document, L"Upgrade storyboards");
    return true;
}

bool StoryboardUpgrade::upgradeFromPelmara(const QString& dataFolder, KvonDocument* document)
{
    const QString file = storyboardUpgradeJoin(dataFolder, QStringLiteral("Pelmara.xml"));
    if (!QFileInfo::exists(file))
        return true;
    if (!upgradeFromPelmara(document, file, true)) {
        KVON_LOG(Log::Warning, "Failed to upgrade storyboards from Pelmara.xml to json files.");
        return false;
    }
    return true;
}

bool StoryboardUpgrade::upgradeFromPelmara(KvonDocument* document, const QString& path, bool removeFile)
{
    (void)document;
    (void)removeFile;
    // Reading the legacy animated-view file takes the camera-navigation
    // library's reader, which this build does not have: the file cannot be
    // read and stays where it is.
    KVON_LOG(Log::Warning, "Upgrade of Pelmara file has failed: " << path);
    return false;
}

} // namespace kvon
