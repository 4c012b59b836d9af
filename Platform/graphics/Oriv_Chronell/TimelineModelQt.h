#pragma once

// The storyboards of one model: read from and written to the model's
// timeline folder (one JSON file per storyboard, see TimelineModel), started
// with the adapters of the document and the view it plays in.
//
// Main thread only (a QObject).

#include <Oriv_Chronell/CameraPathKeyframes.h>
#include <Oriv_Chronell/Storyboard.h>
#include <Oriv_Chronell/StoryboardQt.h>
#include <Oriv_Chronell/TimelineFrame.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class DocumentAdapter;
class ViewAdapter;

class TimelineModelQt : public QObject {
    Q_OBJECT

public:
    // Held for the length of an edit made of many steps: the edit's own
    // undo checkpoints are not recorded meanwhile, so the caller records
    // one step for all of it once the lock is gone. Locks nest.
    class UndoLock {
    public:
        explicit UndoLock(TimelineModelQt* model);
        ~UndoLock();
        UndoLock(const UndoLock&) = delete;
        UndoLock& operator=(const UndoLock&) = delete;

    private:
        QPointer<TimelineModelQt> m_model; // a model gone first is left alone
    };

    explicit TimelineModelQt(QObject* parent = nullptr);
    ~TimelineModelQt() override;

    // The timeline folder of a model: "Stories/" in its unversioned folder
    // (UTF-8 paths; the result ends with '/').
    static std::string DefaultJsonFilesFolder(const std::string& unverPath);

    // With `create`, a missing folder is made (failure is logged; load then
    // finds nothing and save fails).
    void setJsonFilesFolder(const std::string& folder, bool create);
    const std::string& jsonFilesFolder() const;

    // Binds the view and document adapters; two nulls stop the timeline.
    void startUp(ViewAdapter* view, DocumentAdapter* document);
    ViewAdapter* viewAdapter() const;
    DocumentAdapter* documentAdapter() const;

    // Replaces the storyboards. An empty name reads every storyboard file of
    // the folder (none when the folder is missing); a file name reads that
    // file, which holds one storyboard or {"storyboards": [...]}; a folder
    // name reads every JSON file of that folder, whatever its name. False, with
    // the storyboards unchanged, when a file cannot be read or is no
    // storyboard.
    bool load(const std::string& fileName);
    // Writes every storyboard and removes the files of storyboards that are
    // gone. False when there is no folder or a file cannot be written.
    bool save();
    // Writes the listed storyboards (null: all). Unknown ids are skipped.
    bool saveJsonOnly(const std::vector<std::string>* storyboardIds = nullptr);

    const std::vector<std::unique_ptr<Storyboard>>& storyboards() const;
    Storyboard* storyboard(const std::string& id) const;
    // A new, empty storyboard with a fresh id; not written until saved.
    Storyboard* addStoryboard(const std::string& name);
    // Adds the storyboards of a storyboard file (one storyboard or
    // {"storyboards": [...]}, read within the side-file size bound), each
    // with storyboardAdded; an id the timeline holds already gets a fresh
    // one. All or nothing: false, with nothing added and the file left as
    // it is, when it cannot be read or holds no storyboard. Not written
    // until saved (the caller's undo checkpoint saves them).
    bool importStoryboard(const std::string& path);
    // Writes one storyboard to a file of the user's as importStoryboard
    // reads it back, whole or not at all. False, with the reason in `error`,
    // for an id it does not hold or a file that cannot be written.
    bool exportStoryboard(const TimelineID& id, const std::string& path, std::string* error = nullptr) const;
    bool removeStoryboard(const std::string& id);

    // Null for an id or name the timeline does not hold; of several
    // storyboards of one name, the first.
    StoryboardQt* getStoryboardById(const TimelineID& id) const;
    StoryboardQt* getStoryboardByName(const std::string& name) const;
    // The names in the timeline's order.
    std::vector<std::string> getStoryboardNames() const;

    // The current storyboard (the one a player plays); none at first, and
    // none again when it is removed or a load no longer holds it.
    const TimelineID& getCurrentStoryboardID() const { return m_currentId; }
    StoryboardQt* currentStoryboard() const;
    // Empty: none. False, with nothing changed, for an id it does not hold.
    // A storyboard that stops being current stops playing.
    bool setCurrentStoryboard(const TimelineID& id);
    // Whether any of its storyboards plays.
    bool isPlaying() const;

    // Previews are drawn while at least one client (a key) wants them; the
    // scene stays visible meanwhile when asked to.
    void setRenderingActive(const std::string& clientKey, bool active);
    bool isRenderingActive() const { return !m_renderingClients.empty(); }
    void setRenderingKeepSceneVisible(bool keep) { m_keepSceneVisible = keep; }
    bool renderingKeepSceneVisible() const { return m_keepSceneVisible; }

    bool isUndoLocked() const { return m_undoLocks > 0; }
    // Saves the storyboard (empty id: all) and records an undo step named
    // `text` through the document; nothing while an UndoLock is held.
    void undoCheckpoint(const wchar_t* text, const TimelineID& storyboardId);
    // The same for the storyboards listed (an empty list saves none).
    void undoCheckpoint(const wchar_t* text, const std::vector<TimelineID>& storyboardIds);

    // The storyboard files changed on disk (undo, redo): read them again.
    void applyUndoRedo();
    // The thumbnail file of a storyboard changed on disk.
    void reloadThumbnail(const std::string& storyboardId);

    // Where the camera of a path is `time` seconds after the path starts;
    // false when the keys make no path. The view's camera library gives it:
    // without one, camera paths leave the camera alone.
    using CameraPathEvaluator =
        std::function<bool(const std::vector<CameraPathKey>& keys, double time, TimelineCamera& camera)>;
    void setCameraPathEvaluator(CameraPathEvaluator evaluator) { m_cameraPath = std::move(evaluator); }

    // Fills the frame while the current storyboard plays, at its own play
    // time (the view's drawing clock, `time`, is not the storyboard's): the
    // camera of the item playing then, each kind moving from its starting
    // view by its settings over its duration (between items, a move that
    // returns to its start puts the camera back there), the fade of an
    // item's transition into the next, to black and back around its end,
    // the captions shown then, the sun of the date/time item started last
    // (before any, the storyboard's own sun when it is switched on) and the
    // storyboard's sky when it is switched on (StoryboardSunSky).
    virtual void render(double time, TimelineFrame& frame);

Q_SIGNALS:
    // Any change of the list: a load, an addition, a removal.
    void storyboardsChanged();
    void storyboardAdded(const kvon::TimelineID& id);
    void storyboardDeleted(const kvon::TimelineID& id);
    // Also when a load replaced the current storyboard by its new copy.
    void currentStoryboardChanged(const kvon::TimelineID& id);
    // A storyboard started or stopped playing.
    void playChanged(bool play);
    void thumbnailChanged(const QString& storyboardId);

private:
    // The item's camera `since` seconds after it starts; false when it has none.
    bool itemCamera(StoryboardItem& item, double since, TimelineCamera& camera) const;
    // Makes the timeline hear the storyboard's playing.
    void adopt(StoryboardQt* board);
    // Stops a storyboard that is about to go.
    void release(Storyboard* board);

    std::string m_folder;
    ViewAdapter* m_viewAdapter = nullptr;
    DocumentAdapter* m_documentAdapter = nullptr;
    std::vector<std::unique_ptr<Storyboard>> m_storyboards;
    TimelineID m_currentId;
    int m_undoLocks = 0;
    std::set<std::string> m_renderingClients;
    CameraPathEvaluator m_cameraPath;
    // The look of each caption shown in the last frame, by key.
    std::map<std::string, std::string> m_captionLooks;
    bool m_keepSceneVisible = false;
};

} // namespace kvon
