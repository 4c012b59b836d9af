#pragma once

// Storyboard records of animated camera views: a storyboard holds stories,
// a story named shot sets, a shot set an ordered list of shot records.
// The framework builds storyboards with this same layout and hands them to
// the library, so the field order and types below must not change.
//
// Ownership: a storyboard deletes its stories, a story its shot sets, a
// shot set its shots. A camera-path set shares its camera path with its shots.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Gyrant {

class CameraOperations;
class CameraPath;

struct RecordedCamera {
    CameraParameters camera;
    double elapsedTime = 0.0; // seconds since the recording started
};

class ShotRecord {
public:
    // Shot types.
    enum Type : int32_t {
        TrackIn = 0,
        TrackOut = 1,
        ZoomIn = 2,
        ZoomOut = 3,
        CraneUp = 4,
        CraneDown = 5,
        Look = 6,
        Orbit = 7,
        PanAndZoom = 8,
        Still = 9,
        RecordedWalk = 10,
        CameraPathKeyframe = 11
    };

    ShotRecord() = default;
    ShotRecord(const ShotRecord&) = default;
    ShotRecord& operator=(const ShotRecord&) = default;

    void AddRecordedCamera(const CameraParameters& camera, double elapsed);
    // Null when out of range.
    const RecordedCamera* GetRecordedCamera(int index) const;
    int GetRecordedCameraCount() const;
    void ClearRecordedCameras();
    void SetCameraPath(const std::shared_ptr<CameraPath>& path, int index);
    // Starts the core shot this record describes; whether the core took it
    // (false without operations or for a type outside 0..11). A zoom sets
    // the record's camera pivot to its target first.
    bool Play(CameraOperations* operations);

    CameraParameters camera;
    int32_t targetCameraPos = 0; // 0..2, the core shot's mode
    double duration = 3.0; // seconds
    double inOutDistance = 0.0;
    double leftRightAngle = 0.0; // degrees
    double leftRightDistance = 0.0;
    bool lookAtCOI = false;
    std::wstring name;
    int32_t type = Still; // 0..11, see Type
    int32_t transitionType = 0; // 0..2
    double transitionDuration = 1.0; // seconds
    double upDownDistance = 0.0;
    double upDownAngle = 0.0; // degrees
    std::vector<RecordedCamera> recordedCameras;
    double waitingTime = 0.0; // seconds held after the shot
    double speed = -1.0;
    int32_t viewTransition = 0; // 0..2
    int32_t speedControl = 0; // 0 both, 1 speed, 2 duration taken from the path
    std::shared_ptr<CameraPath> cameraPath;
    int32_t pathIndex = -1; // keyframe index in cameraPath
};

class ShotSet {
public:
    enum Kind : int32_t { PlainShots = 0, CameraPathShots = 1 };

    ShotSet() = default;
    ~ShotSet();
    ShotSet(const ShotSet&) = delete;
    ShotSet& operator=(const ShotSet&) = delete;

    int GetCount() const;
    ShotRecord* At(int index) const; // null when out of range
    ShotRecord* First() const; // null when empty
    int IndexOf(const ShotRecord* shot) const; // -1 when absent
    bool Contains(const ShotRecord* shot) const;

    // Takes ownership. Returns the index.
    int AddShot(ShotRecord* shot);
    // Appends the other set's shot pointers: both sets then hold them, so
    // the caller must empty the other set's list before either is deleted.
    void AppendShots(const ShotSet& other);
    // Inserts before index, or appends when index is not below the count.
    int InsertShot(int index, ShotRecord* shot);
    // Takes the shot out if present, then inserts it before `before`, or at
    // the end when `before` is null or absent.
    void MoveShot(ShotRecord* shot, const ShotRecord* before);
    // Removes without deleting; null when absent.
    ShotRecord* RemoveShot(ShotRecord* shot);
    // Removes and deletes; false when absent.
    bool DeleteShot(ShotRecord* shot);
    // First shot whose name equals the given one exactly; null otherwise.
    ShotRecord* FindShot(const std::wstring& name) const;

    // A camera-path set's path time, else the sum of durations and waits.
    double GetDuration() const;
    // Stretches the timings to the given total; nothing for an empty or
    // zero-length set, or a target that is not a positive time.
    void ScaleDuration(double seconds);
    // Camera-path sets only: a new path with one keyframe per shot; the
    // path's timing is written back as each shot's speed control asks.
    void RebuildCameraPath();
    // Deletes the shots, releases the camera path, empties the name.
    void Clear();

    std::vector<ShotRecord*> shots;
    std::wstring name;
    int32_t kind = CameraPathShots;
    std::shared_ptr<CameraPath> cameraPath;
};

class Story {
public:
    Story() = default;
    ~Story();
    Story(const Story&) = delete;
    Story& operator=(const Story&) = delete;

    int GetCount() const;
    ShotSet* At(int index) const;
    ShotSet* First() const;
    int IndexOf(const ShotSet* set) const;
    bool Contains(const ShotSet* set) const;

    int AddShotSet(ShotSet* set);
    int InsertShotSet(int index, ShotSet* set);
    void MoveShotSet(ShotSet* set, const ShotSet* before);
    ShotSet* RemoveShotSet(ShotSet* set);
    bool DeleteShotSet(ShotSet* set);
    ShotSet* FindShotSet(const std::wstring& name) const;

    double GetDuration() const;
    // Deletes the shot sets and empties the name.
    void Clear();

    std::vector<ShotSet*> shotSets;
    std::wstring name;
};

class Storyboard {
public:
    Storyboard() = default;
    virtual ~Storyboard();
    Storyboard(const Storyboard&) = delete;
    Storyboard& operator=(const Storyboard&) = delete;

    Story* GetStory() const; // the first story or null
    // Ignores null; otherwise deletes all stories and takes the given one.
    void SetStory(Story* story);
    // Appends to the first story; does nothing without one.
    void AddShotSet(ShotSet* set);
    void Clear();

    CameraOperations* cameraOperations = nullptr; // not owned
    std::vector<Story*> stories;
};

} // namespace Gyrant
