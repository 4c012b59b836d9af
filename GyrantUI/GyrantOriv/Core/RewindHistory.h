#pragma once

// The cameras the user navigated through in one view, for the wheel's
// rewind film strip: checkpoints before a change, commits after it,
// stepping, and a drag along the strip that blends the remembered cameras.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

#include <set>
#include <vector>

namespace Gyrant {

class CameraOperations;
class DynamicIcon2D;
class Renderer;
class RewindHistoryObserver;

struct RewindEntry {
    CameraParameters camera;
    DynamicIcon2D* thumbnail = nullptr; // released through the renderer
    Box2 box;
    double weight = 0.0;
    bool sceneOutsideView = false;
};

class RewindHistory {
public:
    RewindHistory() = default;
    ~RewindHistory();

    void SetCameraOperations(CameraOperations* operations) { cameraOperations = operations; }
    void SetRenderer(Renderer* renderer_) { renderer = renderer_; }
    void SetViewportSize(int32_t width, int32_t height);
    void SetThumbnailSize(float size);
    void SetThumbnailGap(float gap) { thumbnailGap = gap; }
    void SetCapacity(uint32_t n);
    bool AddObserver(RewindHistoryObserver* observer);
    void RemoveObserver(RewindHistoryObserver* observer);
    // While disabled nothing is recorded or committed.
    void SetDisabled(bool disabled_) { disabled = disabled_; }
    bool IsDisabled() const { return disabled; }

    bool Record(const CameraParameters& camera);
    bool CommitCamera(const CameraParameters& camera);
    int32_t Append(const CameraParameters& camera, DynamicIcon2D* thumbnail);
    void SetEntry(int32_t index, const CameraParameters& camera);
    bool ReplaceCurrent(const CameraParameters& camera);
    bool ReplaceNewest(const CameraParameters& camera);
    int32_t RemoveOldest(int32_t n);
    void Clear();
    bool NoteCamera(const CameraParameters&) { return true; }
    // Per-frame hook of the tools; records nothing.
    void OnFrame(const CameraParameters&) {}

    int32_t Size() const { return int32_t(entries.size()); }
    bool IsEmpty() const { return entries.empty(); }
    int32_t CurrentIndex() const { return entries.empty() ? -1 : currentIndex; }
    int32_t PendingIndex() const { return pendingIndex; }
    uint32_t Capacity() const { return capacity; }
    bool IsRewinding() const { return rewinding; }
    bool GetCamera(int32_t index, CameraParameters& camera) const;
    bool GetCurrentCamera(CameraParameters& camera) const;
    DynamicIcon2D* GetThumbnail(int32_t index) const;
    double GetWeight(int32_t index) const;
    Vector2 GetMarkerPosition() const { return marker; }
    bool IsSceneOutsideView(const CameraParameters& camera) const;
    // Equal cameras once each up is made orthogonal to its view.
    bool SameView(const CameraParameters& a, const CameraParameters& b) const;

    bool SetThumbnail(int32_t index, DynamicIcon2D* thumbnail);
    void CreateMissingThumbnails();
    void DestroyThumbnail(DynamicIcon2D* thumbnail);

    bool SetCurrentIndex(int32_t index);
    bool StepBack();
    bool StepForward();

    void BeginRewind(Vector2 anchor, const CameraParameters& camera);
    void DragRewind(Vector2 pointer);
    bool BlendedCamera(CameraParameters& camera) const;
    void ApplyPendingIndex();
    // The film strip while rewinding: the marker, each thumbnail (or a
    // placeholder) and its frame, lit by the entry's weight.
    void Draw(const CameraParameters& camera);

private:
    RewindHistory(const RewindHistory&) = delete;
    RewindHistory& operator=(const RewindHistory&) = delete;

    void EraseEntry(int32_t index);
    template <class F> void Tell(F f)
    {
        for (RewindHistoryObserver* o : observers)
            f(o);
    }

    std::vector<RewindEntry> entries;
    float thumbnailSize = 0.0f;
    float thumbnailGap = 0.0f;
    uint32_t capacity = 100; // 0 = no limit
    int32_t currentIndex = 0;
    int32_t pendingIndex = 0;
    bool rewinding = false;
    Vector2 anchor;
    double scroll = 0.0;
    Vector2 marker;
    double leftScrollEdge = 0.0;
    double rightScrollEdge = 0.0;
    Vector2 clampCorrection;
    double snapCarry = 0.0;
    Vector2 markerOffset;
    bool snapped = false;
    bool layoutDirty = false;
    CameraParameters lastCamera;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    CameraOperations* cameraOperations = nullptr;
    Renderer* renderer = nullptr;
    std::set<RewindHistoryObserver*> observers;
    bool disabled = false;
};

} // namespace Gyrant
