/*
 * Keeps the nested lists storyboard, story, shot set and shot, and starts the camera shot that a
 * record describes. The lists hold raw pointers that the containers delete on clearing and
 * destruction, while the Remove methods hand the pointer back undeleted. In a set of kind
 * CameraPathShots the shots are also the keys of one CameraPath, so edits to the list end in
 * RebuildCameraPath, which may in turn rewrite the shots' duration and speed. Play then picks the
 * shot class from the record's type and passes it to CameraOperations.
 */
#include <GyrantUI/GyrantOriv/Core/Storyboard.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraPath.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

namespace {

// Shared container operations of Story and ShotSet over a vector of owned
// pointers.
template <typename T>
T* storyboardAt(const std::vector<T*>& items, int index)
{
    if (index < 0 || index >= static_cast<int>(items.size()))
        return nullptr;
    return items[static_cast<size_t>(index)];
}

template <typename T>
int storyboardIndexOf(const std::vector<T*>& items, const T* item)
{
    const auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// Clamps the index instead of failing and returns the position really used: with 3 items, -2
// inserts at 0 and 7 appends at 3. Duplicates are not looked for, so an item must not already be
// in the list.
template <typename T>
int storyboardInsert(std::vector<T*>& items, int index, T* item)
{
    if (index < 0)
        index = 0;
    if (index >= static_cast<int>(items.size())) {
        items.push_back(item);
        return static_cast<int>(items.size()) - 1;
    }
    items.insert(items.begin() + index, item);
    return index;
}

// Takes the item out without deleting it. The returned pointer is now the caller's to delete; null
// means it was not in the list.
template <typename T>
T* storyboardRemove(std::vector<T*>& items, T* item)
{
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end())
        return nullptr;
    items.erase(found);
    return item;
}

template <typename T>
void storyboardMove(std::vector<T*>& items, T* item, const T* before)
{
    // Without this the item would be removed first, then not be found as its own successor, and
    // end up last.
    if (item == before)
        return;
    storyboardRemove(items, item);
    // Looked up after the removal, which may have shifted it. In A, B, C, moving A before C leaves
    // B, C with C at 1, giving B, A, C. A null or unknown successor means append.
    const int index = before ? storyboardIndexOf(items, before) : -1;
    if (index < 0)
        items.push_back(item);
    else
        items.insert(items.begin() + index, item);
}

// With duplicate names the first match in list order wins.
template <typename T>
T* storyboardFind(const std::vector<T*>& items, const std::wstring& name)
{
    for (T* item : items) {
        if (item && item->name == name)
            return item;
    }
    return nullptr;
}

template <typename T>
void storyboardDeleteAll(std::vector<T*>& items)
{
    // The list is emptied before the first delete, so a destructor that reaches back into it finds
    // no half-deleted items.
    std::vector<T*> doomed;
    doomed.swap(items);
    for (T* item : doomed)
        delete item;
}

} // namespace

// --- ShotRecord -------------------------------------------------------------

void ShotRecord::AddRecordedCamera(const CameraParameters& recorded, double elapsed)
{
    recordedCameras.push_back(RecordedCamera{recorded, elapsed});
}

// The pointer leads into the record's own list, so do not keep it across a later add or clear.
const RecordedCamera* ShotRecord::GetRecordedCamera(int index) const
{
    if (index < 0 || index >= static_cast<int>(recordedCameras.size()))
        return nullptr;
    return &recordedCameras[static_cast<size_t>(index)];
}

int ShotRecord::GetRecordedCameraCount() const
{
    return static_cast<int>(recordedCameras.size());
}

void ShotRecord::ClearRecordedCameras()
{
    recordedCameras.clear();
}

// Called by RebuildCameraPath to tell the shot which key of which path it is; Play passes both on
// for a path keyframe.
void ShotRecord::SetCameraPath(const std::shared_ptr<CameraPath>& path, int index)
{
    cameraPath = path;
    pathIndex = index;
}

// --- ShotSet ----------------------------------------------------------------

ShotSet::~ShotSet()
{
    storyboardDeleteAll(shots);
}

int ShotSet::GetCount() const { return static_cast<int>(shots.size()); }
ShotRecord* ShotSet::At(int index) const { return storyboardAt(shots, index); }
ShotRecord* ShotSet::First() const { return storyboardAt(shots, 0); }
int ShotSet::IndexOf(const ShotRecord* shot) const { return storyboardIndexOf(shots, shot); }
bool ShotSet::Contains(const ShotRecord* shot) const { return IndexOf(shot) >= 0; }

int ShotSet::AddShot(ShotRecord* shot)
{
    return InsertShot(GetCount(), shot);
}

void ShotSet::AppendShots(const ShotSet& other)
{
    if (&other == this)
        return;
    for (ShotRecord* shot : other.shots) {
        if (kind == CameraPathShots)
            shot->type = ShotRecord::CameraPathKeyframe;
        shots.push_back(shot);
    }
    RebuildCameraPath();
}

// Returns the final position, or -1 for null. Refusing null here matters because the duration and
// path loops dereference the shots unchecked. In a camera path set the shot's type is overwritten,
// whatever it was before.
int ShotSet::InsertShot(int index, ShotRecord* shot)
{
    if (!shot)
        return -1;
    if (kind == CameraPathShots)
        shot->type = ShotRecord::CameraPathKeyframe;
    const int position = storyboardInsert(shots, index, shot);
    RebuildCameraPath();
    return position;
}

void ShotSet::MoveShot(ShotRecord* shot, const ShotRecord* before)
{
    if (!shot)
        return;
    // A shot that arrives from outside is an insertion like any other.
    if (kind == CameraPathShots && !Contains(shot))
        shot->type = ShotRecord::CameraPathKeyframe;
    storyboardMove(shots, shot, before);
    RebuildCameraPath();
}

ShotRecord* ShotSet::RemoveShot(ShotRecord* shot)
{
    ShotRecord* removed = storyboardRemove(shots, shot);
    RebuildCameraPath();
    return removed;
}

bool ShotSet::DeleteShot(ShotRecord* shot)
{
    ShotRecord* removed = storyboardRemove(shots, shot);
    // Rebuilt after the shot has left the list and before it is deleted, so the new path is made
    // from the remaining shots.
    RebuildCameraPath();
    if (!removed)
        return false;
    delete removed;
    return true;
}

ShotRecord* ShotSet::FindShot(const std::wstring& shotName) const
{
    return storyboardFind(shots, shotName);
}

// Maps the record's fields to the parameters of the matching shot class and returns what the start
// call reports. Null operations or an unknown type give false. The same fields mean different
// things from type to type, so check each case before changing one.
bool ShotRecord::Play(CameraOperations* operations)
{
    if (!operations)
        return false;
    const int32_t mode = targetCameraPos;
    const double reach = (camera.target - camera.eye).Length();
    // Shared by Still and by a recorded walk without cameras: a transition to the record's own
    // camera.
    const auto still = [&] {
        TransitionShot::Parameters p;
        p.goal = camera;
        p.easeFraction = 1.0;
        p.duration = duration;
        return operations->StartTransitionShot(p);
    };
    switch (type) {
    case TrackIn:
    case TrackOut: {
        TrackShot::Parameters p;
        p.direction = type == TrackIn ? 1 : 0;
        p.anchor = mode;
        p.duration = duration;
        p.distance = leftRightDistance;
        p.keepTarget = lookAtCOI;
        return operations->StartTrackShot(p);
    }
    case ZoomIn:
    case ZoomOut: {
        camera.pivot = camera.target;
        ZoomShot::Parameters p;
        p.direction = type == ZoomIn ? 0 : 1;
        p.anchor = mode;
        p.duration = duration;
        // The distance becomes a share of the viewing distance: 5 at a reach of 20 gives 0.25.
        // When eye and target nearly coincide, 0 avoids the division.
        p.factor = reach < LengthTolerance ? 0.0 : inOutDistance / reach;
        return operations->StartZoomShot(p);
    }
    case CraneUp:
    case CraneDown: {
        CraneShot::Parameters p;
        p.direction = type == CraneUp ? 1 : 0;
        p.anchor = mode;
        p.duration = duration;
        p.radius = upDownDistance;
        p.sideDistance = leftRightDistance;
        // No ratio from a vanishing rise.
        p.forwardRatio = std::abs(upDownDistance) < LengthTolerance ? 1.0 : inOutDistance / upDownDistance;
        p.keepTarget = lookAtCOI;
        return operations->StartCraneShot(p);
    }
    case Look: {
        LookShot::Parameters p;
        p.anchor = mode;
        p.duration = duration;
        p.yaw = -leftRightAngle;
        p.pitch = -upDownAngle;
        return operations->StartLookShot(p);
    }
    case Orbit: {
        OrbitShot::Parameters p;
        p.anchor = mode;
        p.duration = duration;
        p.yaw = leftRightAngle;
        p.pitch = upDownAngle;
        return operations->StartOrbitShot(p);
    }
    case PanAndZoom: {
        PanZoomShot::Parameters p;
        p.anchor = mode;
        p.duration = duration;
        p.panRight = leftRightDistance;
        p.panUp = upDownDistance;
        // Here inOutDistance is a share of the viewing distance, not a length: 0.5 at a reach of
        // 20 gives 10.
        p.zoomDistance = reach * inOutDistance;
        return operations->StartPanZoomShot(p);
    }
    case Still:
        return still();
    case RecordedWalk: {
        if (recordedCameras.empty())
            return still();
        KeyframeShot::Parameters p;
        // Key times are normalised by the last recorded time, so times 0, 2 and 8 become 0, 0.25
        // and 1, and the walk is stretched or squeezed to the record's duration.
        const double last = recordedCameras.back().elapsedTime;
        for (const RecordedCamera& recorded : recordedCameras) {
            p.keyframes.push_back(recorded.camera);
            // A walk recorded in no time has no key times: the core spaces them evenly.
            if (last > 0.0)
                p.keyTimes.push_back(recorded.elapsedTime / last);
        }
        p.duration = duration;
        return operations->StartKeyframeShot(p);
    }
    // No duration is passed, just the path and the key's index.
    case CameraPathKeyframe: {
        PathKeyframeShot::Parameters p;
        p.path = cameraPath;
        p.keyframeIndex = pathIndex;
        return operations->StartPathKeyframeShot(p);
    }
    default:
        return false;
    }
}

// A camera path set asks its path, or gives 0 while it has none. Other sets add up duration and
// waiting time: 3 + 1 and 5 + 0 make 9. transitionDuration is not counted.
double ShotSet::GetDuration() const
{
    if (kind == CameraPathShots)
        return cameraPath ? cameraPath->GetDuration() : 0.0;
    double total = 0.0;
    for (const ShotRecord* shot : shots)
        total += shot->duration + shot->waitingTime;
    return total;
}

void ShotSet::ScaleDuration(double seconds)
{
    const double current = GetDuration();
    // A zero, negative or non-finite target would leave infinite speeds.
    if (!(current >= 1e-10) || !(seconds >= 1e-10) || !std::isfinite(seconds))
        return;
    const double factor = seconds / current;
    for (ShotRecord* shot : shots) {
        shot->duration *= factor;
        shot->waitingTime *= factor;
        shot->transitionDuration *= factor;
        // Speed is divided so that speed times duration stays the same: going from 10 to 20
        // seconds, a shot of 4 s at speed 3 becomes 8 s at 1.5.
        shot->speed /= factor;
    }
    // The path holds copies of the old timing, and GetDuration reads the path, so it has to be
    // built again.
    RebuildCameraPath();
}

// Works in two passes: the first copies each shot into a key and binds the shot to the path, the
// second writes the path's timing back. The keys are copies, so a later change to a shot reaches
// the path at the next rebuild. Other kinds of set are left alone.
void ShotSet::RebuildCameraPath()
{
    if (kind != CameraPathShots)
        return;
    // A new path replaces the old one instead of being edited in place, so a holder of the
    // previous path keeps its keys.
    auto path = std::make_shared<CameraPath>();
    cameraPath = path;

    std::vector<CameraPathKeyframe> keyframes;
    keyframes.reserve(shots.size());
    for (size_t i = 0; i < shots.size(); ++i) {
        ShotRecord* shot = shots[i];
        // This is the key struct; the shot type of the same name needs the ShotRecord:: prefix
        // here.
        CameraPathKeyframe key;
        key.position = shot->camera.eye;
        key.view = Vector3(shot->camera.target.x - shot->camera.eye.x,
                           shot->camera.target.y - shot->camera.eye.y,
                           shot->camera.target.z - shot->camera.eye.z);
        key.up = shot->camera.up;
        key.orientationMode = shot->viewTransition;
        key.duration = shot->duration;
        key.speed = shot->speed;
        key.hold = shot->waitingTime;
        key.timingMode = shot->speedControl;
        keyframes.push_back(key);
        shot->SetCameraPath(path, static_cast<int>(i));
    }
    // Must come before the second pass, which asks the path for timing that depends on these keys.
    path->SetKeyframes(keyframes);

    // The path decides the timing that the shot's speed control leaves open.
    for (size_t i = 0; i < shots.size(); ++i) {
        ShotRecord* shot = shots[i];
        const int index = static_cast<int>(i);
        const double pathDuration = path->GetKeyframeDuration(index, false);
        const double pathSpeed = path->GetKeyframeSpeed(index);
        // Mode 0 takes both values from the path, 1 keeps the shot's duration and takes the speed,
        // 2 keeps the speed and takes the duration. Other modes keep both.
        switch (shot->speedControl) {
        case 0:
            shot->speed = pathSpeed;
            shot->duration = pathDuration;
            break;
        case 1:
            shot->speed = pathSpeed;
            break;
        case 2:
            shot->duration = pathDuration;
            break;
        default:
            break;
        }
    }
}

void ShotSet::Clear()
{
    storyboardDeleteAll(shots);
    // Without a path, GetDuration gives 0 for a camera path set until the next rebuild. The kind
    // is kept.
    cameraPath.reset();
    name.clear();
}

// --- Story ------------------------------------------------------------------

Story::~Story()
{
    storyboardDeleteAll(shotSets);
}

int Story::GetCount() const { return static_cast<int>(shotSets.size()); }
ShotSet* Story::At(int index) const { return storyboardAt(shotSets, index); }
ShotSet* Story::First() const { return storyboardAt(shotSets, 0); }
int Story::IndexOf(const ShotSet* set) const { return storyboardIndexOf(shotSets, set); }
bool Story::Contains(const ShotSet* set) const { return IndexOf(set) >= 0; }

int Story::AddShotSet(ShotSet* set)
{
    return InsertShotSet(GetCount(), set);
}

// Null is refused with -1, which lets GetDuration dereference every set.
int Story::InsertShotSet(int index, ShotSet* set)
{
    if (!set)
        return -1;
    return storyboardInsert(shotSets, index, set);
}

void Story::MoveShotSet(ShotSet* set, const ShotSet* before)
{
    if (set)
        storyboardMove(shotSets, set, before);
}

// The set comes back undeleted, or null if it was not in this story; DeleteShotSet is the variant
// that frees it.
ShotSet* Story::RemoveShotSet(ShotSet* set)
{
    return storyboardRemove(shotSets, set);
}

bool Story::DeleteShotSet(ShotSet* set)
{
    ShotSet* removed = storyboardRemove(shotSets, set);
    if (!removed)
        return false;
    delete removed;
    return true;
}

ShotSet* Story::FindShotSet(const std::wstring& setName) const
{
    return storyboardFind(shotSets, setName);
}

double Story::GetDuration() const
{
    double total = 0.0;
    for (const ShotSet* set : shotSets)
        total += set->GetDuration();
    return total;
}

void Story::Clear()
{
    storyboardDeleteAll(shotSets);
    name.clear();
}

// --- Storyboard -------------------------------------------------------------

Storyboard::~Storyboard()
{
    storyboardDeleteAll(stories);
}

Story* Storyboard::GetStory() const
{
    return stories.empty() ? nullptr : stories.front();
}

// Leaves exactly one story in the list and deletes the others. Null is ignored, so it cannot be
// used to empty the storyboard; Clear does that.
void Storyboard::SetStory(Story* story)
{
    if (!story)
        return;
    // Taking a story that is already ours must not delete it.
    storyboardRemove(stories, story);
    storyboardDeleteAll(stories);
    stories.push_back(story);
}

void Storyboard::AddShotSet(ShotSet* set)
{
    // With no story the set is not stored, and the caller still holds it.
    if (Story* story = GetStory())
        story->AddShotSet(set);
}

void Storyboard::Clear()
{
    storyboardDeleteAll(stories);
}

} // namespace Gyrant
