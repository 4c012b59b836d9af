/*
 * Converts older storyboard files to the timeline's own JSON form, working through the document's
 * TimelineModelQt. The JSON upgrades load the old files into the timeline, save them under the
 * timeline's names and then delete what was replaced. The legacy XML path goes through
 * translatePelmara, which turns each shot set into a storyboard: a camera-path set becomes one
 * item with keyframes, other sets become one item per shot. An upgrade that changed the timeline
 * ends in storyboardUpgradeRecord, while the import leaves that step to its caller.
 */
#include <Framework/Upgrade/StoryboardUpgrade.h>

#include <Framework/Common/StoryboardIds.h>
#include <Framework/KvonDocument.h>
#include <Framework/TimelineDocAdapter.h>

#include <GyrantUI/GyrantOriv/Core/Storyboard.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <Oriv_Chronell/CameraPathAnimation.h>
#include <Oriv_Chronell/CraneAnimation.h>
#include <Oriv_Chronell/LookAnimation.h>
#include <Oriv_Chronell/OrbitAnimation.h>
#include <Oriv_Chronell/PanAndZoomAnimation.h>
#include <Oriv_Chronell/RecordedWalkAnimation.h>
#include <Oriv_Chronell/StillAnimation.h>
#include <Oriv_Chronell/TimelineModel.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Chronell/TrackAnimation.h>
#include <Oriv_Chronell/ZoomAnimation.h>
#include <Oriv_Platform/Log.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace kvon {

namespace {

// Adds a slash only where one is missing: "data" and "data/" both give "data/Stories" for the name
// "Stories". An empty folder gives the bare name, because a leading slash would turn a relative
// path into an absolute one.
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
    // The checkpoint has to come before the flush; in the other order the new step would stay in
    // the history and could be undone. Without an adapter no step is made, but the history is
    // still cleared.
    if (TimelineDocAdapter* adapter = document->GetTimelineDocAdapter())
        adapter->undoCheckpoint(text, nullptr);
    document->FlushUndoStack();
}

std::string storyboardUpgradeUtf8(const std::wstring& text)
{
    // Legacy names are wide strings while the timeline takes std::string; QString::toStdString
    // encodes as UTF-8, so names outside ASCII survive.
    return QString::fromStdWString(text).toStdString();
}

TimelineCamera storyboardUpgradeCamera(const Gyrant::CameraParameters& camera)
{
    // Eye, target and up are copied component by component, with no change of axes or units.
    // Nothing else of the legacy camera is carried over.
    TimelineCamera converted;
    converted.eye = Vec3d(camera.eye.x, camera.eye.y, camera.eye.z);
    converted.target = Vec3d(camera.target.x, camera.target.y, camera.target.z);
    converted.up = Vec3d(camera.up.x, camera.up.y, camera.up.z);
    return converted;
}

TimelineViewInfo storyboardUpgradeView(const Gyrant::ShotRecord& shot)
{
    return TimelineViewInfo(storyboardUpgradeCamera(shot.camera));
}

// A camera-path sequence: one camera path, one keyframe per shot.
void storyboardUpgradeCameraPath(const Gyrant::ShotSet& set, Storyboard* board)
{
    // translatePelmara has already added the board, so a set without a first shot leaves an empty
    // storyboard that has only its name.
    const Gyrant::ShotRecord* first = set.First();
    if (!first)
        return;
    // The item is created from the first shot's view, and the loop below relies on it having a
    // first keyframe from the start.
    auto* path = dynamic_cast<CameraPathAnimation*>(
        board->addItem(StoryboardItem::CameraPath, TimelineID(), 0.0, storyboardUpgradeView(*first)));
    if (!path) {
        KVON_LOG(Log::Warning, "Pelmara upgrade: failed to convert camera path " << set.name);
        return;
    }
    path->setName(storyboardUpgradeUtf8(set.name));
    // Insertion point for the next keyframe. It moves on only after a keyframe was really
    // obtained, which keeps the order of the shots when one of them fails.
    TimelineID previous = path->getFirstKeyframeId();
    for (size_t i = 0; i < set.shots.size(); ++i) {
        const Gyrant::ShotRecord* shot = set.shots[i];
        if (!shot)
            continue;
        // Shot 0 takes the keyframe the path was created with, and later shots insert their own.
        // Three shots therefore mean one existing keyframe and two insertions; inserting for shot
        // 0 as well would double the start.
        TimelineID keyId = previous;
        if (i > 0)
            keyId = path->insertKeyframeAfter(previous, storyboardUpgradeView(*shot));
        KeyframeModel* key = path->getKeyframe(keyId);
        if (!key) {
            // The next keyframe follows the last one that was made.
            KVON_LOG(Log::Warning, "Pelmara upgrade: failed to convert keyframe " << shot->name);
            continue;
        }
        previous = keyId;
        key->setName(storyboardUpgradeUtf8(shot->name));
        key->setDuration(shot->duration);
        key->setWaitingTime(shot->waitingTime);
        key->setSpeed(shot->speed);
        key->setViewTransition(shot->viewTransition);
        key->setSpeedControl(shot->speedControl);
    }
    // The total is applied after the keyframes have received their own durations. A total of zero
    // or less leaves the path's duration as it is.
    const double total = set.GetDuration();
    if (total > 0.0)
        path->setDuration(total);
}

// One item of a sequence of separate shots, with its settings; null when the
// shot has no item or the item is not of the expected class.
StoryboardItem* storyboardUpgradeShot(const Gyrant::ShotRecord& shot, Storyboard* board, const TimelineID& after)
{
    const TimelineViewInfo view = storyboardUpgradeView(shot);
    // Captures by reference, so it may only be used within this call. Each case calls it at most
    // once, since a second call would put a second item on the board.
    auto add = [&](StoryboardItem::Type type) { return board->addItem(type, after, 0.0, view); };
    switch (shot.type) {
    case Gyrant::ShotRecord::TrackIn:
    case Gyrant::ShotRecord::TrackOut:
        if (auto* item = dynamic_cast<TrackAnimation*>(add(StoryboardItem::Track))) {
            // In and out share one item class and differ only in the first argument: TrackIn
            // passes false, TrackOut true. Zoom below follows the same pattern with ZoomOut as
            // true, and crane with CraneUp as true.
            item->setSettings(shot.type == Gyrant::ShotRecord::TrackOut, shot.leftRightDistance, shot.lookAtCOI);
            return item;
        }
        return nullptr;
    case Gyrant::ShotRecord::ZoomIn:
    case Gyrant::ShotRecord::ZoomOut:
        if (auto* item = dynamic_cast<ZoomAnimation*>(add(StoryboardItem::Zoom))) {
            item->setSettings(shot.type == Gyrant::ShotRecord::ZoomOut, shot.inOutDistance);
            return item;
        }
        return nullptr;
    case Gyrant::ShotRecord::CraneUp:
    case Gyrant::ShotRecord::CraneDown:
        if (auto* item = dynamic_cast<CraneAnimation*>(add(StoryboardItem::Crane))) {
            item->setSettings(shot.type == Gyrant::ShotRecord::CraneUp, shot.upDownDistance, shot.leftRightDistance,
                              shot.inOutDistance, shot.lookAtCOI);
            return item;
        }
        return nullptr;
    case Gyrant::ShotRecord::Look:
        if (auto* item = dynamic_cast<LookAnimation*>(add(StoryboardItem::LookAround))) {
            item->setSettings(shot.leftRightAngle, shot.upDownAngle);
            return item;
        }
        return nullptr;
    case Gyrant::ShotRecord::Orbit:
        if (auto* item = dynamic_cast<OrbitAnimation*>(add(StoryboardItem::Orbit))) {
            item->setSettings(shot.leftRightAngle, shot.upDownAngle);
            return item;
        }
        return nullptr;
    case Gyrant::ShotRecord::PanAndZoom:
        if (auto* item = dynamic_cast<PanAndZoomAnimation*>(add(StoryboardItem::PanAndZoom))) {
            item->setSettings(shot.leftRightDistance, shot.upDownDistance, shot.inOutDistance);
            return item;
        }
        return nullptr;
    case Gyrant::ShotRecord::Still:
        // A still shot has no settings of its own to copy; the cast alone decides between the item
        // and null.
        return dynamic_cast<StillAnimation*>(add(StoryboardItem::StillMotion));
    case Gyrant::ShotRecord::RecordedWalk:
        if (auto* item = dynamic_cast<RecordedWalkAnimation*>(add(StoryboardItem::RecordedWalk))) {
            // Two parallel lists: times[i] belongs to cameras[i], so both must grow together in
            // the loop.
            std::vector<TimelineCamera> cameras;
            std::vector<double> times;
            for (const Gyrant::RecordedCamera& recorded : shot.recordedCameras) {
                cameras.push_back(storyboardUpgradeCamera(recorded.camera));
                times.push_back(recorded.elapsedTime);
            }
            item->setRecordedPath(cameras, times);
            return item;
        }
        return nullptr;
    // Shot types without a case add nothing to the board; the caller logs the null and goes on.
    default:
        return nullptr;
    }
}

// A sequence of separate shots: one item per shot, each after the last made.
void storyboardUpgradeShots(const Gyrant::ShotSet& set, Storyboard* board)
{
    // Starts as a default TimelineID, the same value the camera path passes when it adds its item
    // to a new board.
    TimelineID last;
    for (const Gyrant::ShotRecord* shot : set.shots) {
        // Camera-path keyframes have no item of their own in a sequence of separate shots, so they
        // are passed over without a warning.
        if (!shot || shot->type == Gyrant::ShotRecord::CameraPathKeyframe)
            continue;
        StoryboardItem* item = storyboardUpgradeShot(*shot, board, last);
        if (!item) {
            KVON_LOG(Log::Warning, "Pelmara upgrade: failed to convert shot " << shot->name);
            continue;
        }
        // Updated only on success. If the second of three shots fails, the third is placed after
        // the first instead of after an item that does not exist.
        last = item->getId();
        item->setName(storyboardUpgradeUtf8(shot->name));
        item->setDuration(shot->duration);
        if (auto* canvas = dynamic_cast<CanvasItem*>(item)) {
            // The legacy numbers are remapped, not copied: 0 becomes 2, 1 stays 1, and every other
            // value becomes 0.
            canvas->setTransitionType(shot->transitionType == 0 ? 2 : shot->transitionType == 1 ? 1 : 0);
            canvas->setTransitionDuration(shot->transitionDuration);
            if (auto* simple = dynamic_cast<SimpleAnimationItem*>(item))
                simple->setTargetCameraPosition(shot->targetCameraPos);
        }
    }
}

// The sequences of the first story become storyboards of the timeline.
// False only when there is nothing to translate: no story, or no timeline.
bool translatePelmara(const Gyrant::Storyboard& legacy, TimelineModelQt* timeline)
{
    const Gyrant::Story* story = legacy.GetStory();
    if (!story || !timeline)
        return false;
    // Held until this function returns, so it is gone by the time upgradeFromPelmara records its
    // single undo step for the whole translation.
    const TimelineModelQt::UndoLock lock(timeline);
    for (const Gyrant::ShotSet* set : story->shotSets) {
        if (!set)
            continue;
        Storyboard* board = timeline->addStoryboard(storyboardUpgradeUtf8(set->name));
        if (!board)
            continue;
        if (set->kind == Gyrant::ShotSet::CameraPathShots)
            storyboardUpgradeCameraPath(*set, board);
        else
            storyboardUpgradeShots(*set, board);
    }
    // True even if every set was null or got no board: the result tells that there was a story and
    // a timeline, not that anything was added.
    return true;
}

} // namespace

// The document must not be null, as both branches use it unchecked. Only one branch runs per call,
// and the single file takes precedence over checking the names.
bool StoryboardUpgrade::upgradeStoryboardData(const QString& dataFolder, KvonDocument* document)
{
    const QString file = storyboardUpgradeJoin(dataFolder, QStringLiteral("Stories/Storyboards.json"));
    if (SideFile::IsFile(file.toStdWString())) {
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
    // The single file is still on disk here, so a failed load or save returns with the old data
    // untouched.
    if (!timeline->save()) {
        KVON_LOG(Log::Warning, "Failed to save the storyboards.");
        return false;
    }
    storyboardUpgradeRecord(document, L"Upgrade storyboards");
    // Reached only after a successful save, when the single file is no longer the sole copy of the
    // storyboards.
    SideFile::Remove(path.toStdWString());
    const std::wstring folder = QFileInfo(path).absolutePath().toStdWString();
    const std::wstring prefix = QString::fromStdString(TimelineModel::GetThumbnailFilePrefix()).toStdWString();
    // ListFiles yields bare names, so each is joined to the folder again before it is removed.
    for (const std::wstring& name : SideFile::ListFiles(folder, prefix + L"*"))
        SideFile::Remove(File::ConcatPaths(folder, name));
    return true;
}

bool StoryboardUpgrade::adjustJsonFilenames(const QString& dataFolder, KvonDocument* document)
{
    // Listed before anything is saved: the clean-up below depends on names holding only the files
    // that were there beforehand.
    const QDir folder(storyboardUpgradeJoin(dataFolder, QStringLiteral("Stories")));
    QStringList names;
    for (const std::wstring& name : SideFile::ListFiles(folder.absolutePath().toStdWString(), L"*.json"))
        names.append(QString::fromStdWString(name));
    bool anyUnrecognised = false;
    for (const QString& name : names) {
        // One unrecognised name is enough, because the whole folder is then loaded and saved
        // again. If all names parse, or there are no files, the method returns without touching
        // the timeline.
        if (TimelineModel::ParseStoryboardFilename(name.toUtf8().toStdString()) == EmptyStoryboardId) {
            anyUnrecognised = true;
            break;
        }
    }
    if (!anyUnrecognised)
        return true;

    TimelineModelQt* timeline = document->GetTimeline();
    // QDir::absolutePath gives no trailing slash, so one is added; splitIntoMultipleJsonFiles
    // passes the path of a file to the same load.
    if (!timeline || !timeline->load(folder.absolutePath().toUtf8().toStdString() + "/")) {
        KVON_LOG(Log::Warning, "Failed to load the storyboards.");
        return false;
    }
    // The old files stay until the new ones are written: a failing save
    // loses nothing on disk. Files the save rewrote keep their names.
    QSet<QString> written;
    // Computed from the ids of the loaded storyboards, before the save, so that a failed save can
    // be cleaned up too. With old files A and B and expected files B and C in one folder, a
    // failure removes C, while a success removes A and keeps B.
    for (const auto& board : timeline->storyboards())
        written.insert(QString::fromStdString(TimelineModel::StoryboardFilename(board->id)));
    const QDir target(QString::fromStdString(timeline->jsonFilesFolder()));
    // The timeline may save to another folder than the one read. Equal names then mean different
    // files, so the name comparisons count only when the folders match.
    const bool sameFolder = target.absolutePath() == folder.absolutePath();
    if (!timeline->saveJsonOnly(nullptr)) {
        // Take back what the failed save added beside the old files.
        for (const QString& name : written)
            if (!sameFolder || !names.contains(name))
                SideFile::Remove(target.absoluteFilePath(name).toStdWString());
        KVON_LOG(Log::Warning, "Failed to save the storyboards.");
        return false;
    }
    for (const QString& name : names) {
        if (sameFolder && written.contains(name))
            continue;
        const QString path = folder.absoluteFilePath(name);
        // A file that cannot be deleted does not fail the upgrade, since the new files are already
        // written.
        if (!SideFile::Remove(path.toStdWString()))
            KVON_LOG(Log::Warning, "could not delete file \"" << path << "\". Some storyboards may duplicate.");
    }
    storyboardUpgradeRecord(document, L"Upgrade storyboards");
    return true;
}

// Returns true in every case, so a legacy file that cannot be converted does not stop the caller;
// problems are only logged.
bool StoryboardUpgrade::upgradeFromPelmara(const QString& dataFolder, KvonDocument* document)
{
    const QString file = storyboardUpgradeJoin(dataFolder, QStringLiteral("Pelmara.xml"));
    if (!SideFile::IsFile(file.toStdWString()))
        return true;
    if (!upgradeFromPelmara(document, file, true)) {
        // The model opens without the legacy views; the file is kept aside.
        KVON_LOG(Log::Warning, "Failed to upgrade storyboards from Pelmara.xml to json files.");
        // The overload may have deleted the file although it returned false, which happens when
        // the file was read but held no story. Only a file that is still there is set aside.
        if (SideFile::IsFile(file.toStdWString()))
            SideFile::SetAside(file.toStdWString(), "no legacy views could be read from it");
    }
    return true;
}

bool StoryboardUpgrade::importFromPelmara(KvonDocument* document, const QString& path)
{
    Gyrant::Storyboard legacy;
    if (!KvonGyrantManager::ReadPelmaraState(path, &legacy)) {
        KVON_LOG(Log::Warning, "Import of Pelmara file has failed: " << path);
        return false;
    }
    // A null document becomes a null timeline, which translatePelmara answers with false.
    return translatePelmara(legacy, document ? document->GetTimeline() : nullptr);
}

bool StoryboardUpgrade::upgradeFromPelmara(KvonDocument* document, const QString& path, bool removeFile)
{
    Gyrant::Storyboard legacy;
    if (!KvonGyrantManager::ReadPelmaraState(path, &legacy)) {
        KVON_LOG(Log::Warning, "Upgrade of Pelmara file has failed: " << path);
        return false;
    }
    const bool translated = translatePelmara(legacy, document ? document->GetTimeline() : nullptr);
    // A true result implies a timeline and therefore a document, so the pointer can be used here
    // without a check of its own.
    if (translated)
        storyboardUpgradeRecord(document, L"Upgrade from Pelmara");
    // The file was read: it goes even when it held nothing to translate.
    if (removeFile && !SideFile::Remove(path.toStdWString()))
        KVON_LOG(Log::Warning, "could not delete file \"" << path << "\"");
    return translated;
}

} // namespace kvon
