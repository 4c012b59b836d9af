/*
 * Keeps a list of camera views, oldest first, and lets the user scrub through them on a strip of
 * thumbnails. Record and CommitCamera fill the list. A rewind then runs from BeginRewind, which
 * lays out the strip, through DragRewind, which turns pointer positions into entry weights and a
 * pending index, to ApplyPendingIndex, which makes that index current. BlendedCamera mixes the
 * views by those weights. layoutDirty says that positions and weights no longer fit the list, so
 * the next rewind starts centred on the current entry. Observers are told of changes along the
 * way.
 */
#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/Quaternion.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>
#include <GyrantUI/GyrantOriv/Core/RewindHistoryObserver.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

RewindHistory::~RewindHistory() = default;

void RewindHistory::SetViewportSize(int32_t width, int32_t height)
{
    viewportWidth = width;
    viewportHeight = height;
}

// Existing thumbnails are scaled, not rendered again. Box centres keep the old spacing until the
// next BeginRewind.
void RewindHistory::SetThumbnailSize(float size)
{
    thumbnailSize = size;
    for (RewindEntry& e : entries) {
        e.box.halfSize = Vector2(size / 2.0, size / 2.0);
        if (e.thumbnail)
            e.thumbnail->SetSize(size, size);
    }
}

// Zero means no limit. Trimming drops the oldest entries, but RemoveOldest refuses during a
// rewind; the excess then goes with a later Append.
void RewindHistory::SetCapacity(uint32_t n)
{
    if (n > 0 && (n < capacity || capacity == 0) && uint32_t(Size()) >= n)
        RemoveOldest(Size() - int32_t(n));
    capacity = n;
}

bool RewindHistory::AddObserver(RewindHistoryObserver* observer)
{
    // Null is refused because the callbacks given to Tell call straight through the pointer.
    if (!observer)
        return false;
    observers.insert(observer);
    return true;
}

void RewindHistory::RemoveObserver(RewindHistoryObserver* observer)
{
    observers.erase(observer);
}

bool RewindHistory::SameView(const CameraParameters& a, const CameraParameters& b) const
{
    CameraParameters x = a, y = b;
    for (CameraParameters* c : {&x, &y}) {
        const Vector3 v = c->target - c->eye;
        // Keeps only the part of up that is perpendicular to the line of sight, so two cameras
        // whose up vectors differ just by a tilt towards the target count as the same view. The
        // work is done on copies to leave the arguments unchanged.
        c->up = Unit(v.Cross(c->up).Cross(v));
    }
    return x.autoOrthographic == y.autoOrthographic && CamerasEqual(&x, &y);
}

bool RewindHistory::IsSceneOutsideView(const CameraParameters& camera) const
{
    return cameraOperations && cameraOperations->IsSceneOutsideView(camera);
}

// Observers hear of the removal while the entry is still in the list, so the index they get is
// valid. currentIndex is not adjusted here; that is up to the caller.
void RewindHistory::EraseEntry(int32_t index)
{
    Tell([&](RewindHistoryObserver* o) { o->OnEntryRemoved(index); });
    DestroyThumbnail(entries[size_t(index)].thumbnail);
    entries.erase(entries.begin() + index);
}

bool RewindHistory::Record(const CameraParameters& camera)
{
    if (rewinding || disabled)
        return false;
    lastCamera = camera;
    // A negative offset means the last rewind stopped right of the current entry, between two
    // views. Moving on by one keeps the entry on the left and overwrites the one on the right:
    // with five entries and index 2, entry 3 is replaced and entry 4 dropped.
    if (markerOffset.x < 0.0 && !layoutDirty && !snapped && currentIndex < Size() - 1) {
        ++currentIndex;
        Tell([&](RewindHistoryObserver* o) { o->OnCurrentIndexChanged(currentIndex); });
    }
    SetEntry(currentIndex, camera);
    return true;
}

bool RewindHistory::CommitCamera(const CameraParameters& camera)
{
    if (rewinding || disabled)
        return false;
    // Compares with the camera last given to Record, not with the list. True therefore means
    // accepted, not that an entry was added.
    if (SameView(lastCamera, camera))
        return true;
    // A newest entry that showed nothing of the scene is not worth keeping, so the new view takes
    // its place.
    if (!entries.empty() && entries.back().sceneOutsideView)
        EraseEntry(Size() - 1);
    Append(camera, nullptr);
    return true;
}

void RewindHistory::SetEntry(int32_t index, const CameraParameters& camera)
{
    layoutDirty = true;
    if (index < 0 || index >= Size()) {
        Append(camera, nullptr);
        return;
    }
    // Writing to an entry cuts off everything after it. Going from the back keeps each index told
    // to observers correct.
    for (int32_t i = Size() - 1; i > index; --i)
        EraseEntry(i);
    RewindEntry& entry = entries[size_t(index)];
    // An unchanged view keeps its thumbnail, which saves rendering it again.
    if (cameraOperations && SameView(entry.camera, camera)) {
        entry.weight = 0.0;
        return;
    }
    entry.camera = camera;
    DestroyThumbnail(entry.thumbnail);
    entry.thumbnail = nullptr;
    if (!IsSceneOutsideView(camera))
        Tell([&](RewindHistoryObserver* o) { o->OnEntryReplaced(index, camera); });
    CreateMissingThumbnails();
    entries[size_t(index)].weight = 0.0;
}

int32_t RewindHistory::Append(const CameraParameters& camera, DynamicIcon2D* thumbnail)
{
    // Makes room first: with a capacity of 5 and 5 entries, 5 - 5 + 1 = 1 is removed. If the list
    // is already over the limit, the same sum removes the excess too.
    if (capacity > 0 && uint32_t(Size()) >= capacity)
        RemoveOldest(Size() - int32_t(capacity) + 1);
    RewindEntry entry;
    entry.camera = camera;
    entry.thumbnail = thumbnail;
    entry.sceneOutsideView = IsSceneOutsideView(camera);
    entries.push_back(entry);
    currentIndex = pendingIndex = Size() - 1;
    if (thumbnail)
        thumbnail->SetSize(thumbnailSize, thumbnailSize);
    // Without a given thumbnail, observers are told before one is made, so GetThumbnail still
    // gives null for the entry at that moment.
    Tell([&](RewindHistoryObserver* o) { o->OnEntryAdded(currentIndex, camera); });
    if (!thumbnail)
        CreateMissingThumbnails();
    return currentIndex;
}

int32_t RewindHistory::RemoveOldest(int32_t n)
{
    if (entries.empty() || rewinding || n <= 0)
        return 0;
    // Emptying the list is reported once through OnCleared, not entry by entry.
    if (n >= Size()) {
        const int32_t size = Size();
        Clear();
        return size;
    }
    for (int32_t i = 0; i < n; ++i) {
        EraseEntry(0);
        // Everything moves down by one, so the index follows to stay on the same entry. Once it is
        // 0, the current entry itself has gone and the next oldest takes over.
        if (currentIndex > 0) {
            --currentIndex;
            pendingIndex = currentIndex;
            Tell([&](RewindHistoryObserver* o) { o->OnCurrentIndexChanged(currentIndex); });
        }
    }
    layoutDirty = true;
    return n;
}

void RewindHistory::Clear()
{
    for (RewindEntry& e : entries)
        DestroyThumbnail(e.thumbnail);
    currentIndex = pendingIndex = 0;
    layoutDirty = true;
    entries.clear();
    Tell([](RewindHistoryObserver* o) { o->OnCleared(); });
}

// Goes through SetEntry, so later entries are lost.
bool RewindHistory::ReplaceCurrent(const CameraParameters& camera)
{
    if (entries.empty() || rewinding || IsSceneOutsideView(camera))
        return false;
    SetEntry(currentIndex, camera);
    return true;
}

// Works only while the newest entry is current. The thumbnail stays null until
// CreateMissingThumbnails next runs.
bool RewindHistory::ReplaceNewest(const CameraParameters& camera)
{
    if (entries.empty() || currentIndex != Size() - 1 || IsSceneOutsideView(camera))
        return false;
    RewindEntry& newest = entries.back();
    if (cameraOperations && SameView(newest.camera, camera))
        return true;
    newest.camera = camera;
    DestroyThumbnail(newest.thumbnail);
    newest.thumbnail = nullptr;
    layoutDirty = true;
    Tell([&](RewindHistoryObserver* o) { o->OnEntryReplaced(currentIndex, camera); });
    return true;
}

bool RewindHistory::GetCamera(int32_t index, CameraParameters& camera) const
{
    if (index < 0 || index >= Size())
        return false;
    camera = entries[size_t(index)].camera;
    return true;
}

bool RewindHistory::GetCurrentCamera(CameraParameters& camera) const
{
    return GetCamera(currentIndex, camera);
}

DynamicIcon2D* RewindHistory::GetThumbnail(int32_t index) const
{
    return index >= 0 && index < Size() ? entries[size_t(index)].thumbnail : nullptr;
}

double RewindHistory::GetWeight(int32_t index) const
{
    return index >= 0 && index < Size() ? entries[size_t(index)].weight : 0.0;
}

bool RewindHistory::SetThumbnail(int32_t index, DynamicIcon2D* thumbnail)
{
    if (index < 0 || index >= Size())
        return false;
    RewindEntry& e = entries[size_t(index)];
    // Setting the same icon again must stop here, or it would be destroyed and then stored.
    if (e.thumbnail == thumbnail)
        return true;
    DestroyThumbnail(e.thumbnail);
    e.thumbnail = thumbnail;
    if (thumbnail)
        thumbnail->SetSize(thumbnailSize, thumbnailSize);
    return true;
}

void RewindHistory::CreateMissingThumbnails()
{
    if (!renderer)
        return;
    for (RewindEntry& e : entries) {
        // An entry whose screenshot failed stays null and is tried again on the next call.
        if (e.thumbnail)
            continue;
        e.box.halfSize = Vector2(thumbnailSize / 2.0, thumbnailSize / 2.0);
        e.thumbnail = renderer->CreateSceneScreenshot(int(thumbnailSize), int(thumbnailSize), e.camera);
        if (e.thumbnail)
            e.thumbnail->SetSize(thumbnailSize, thumbnailSize);
    }
}

// Does not clear the entry's pointer, so callers must overwrite it or drop the entry afterwards.
void RewindHistory::DestroyThumbnail(DynamicIcon2D* thumbnail)
{
    if (thumbnail && renderer)
        renderer->DestroyIcon(thumbnail);
}

bool RewindHistory::SetCurrentIndex(int32_t index)
{
    if (entries.empty() || index < 0 || index >= Size() || rewinding)
        return false;
    if (index == currentIndex)
        return true;
    currentIndex = pendingIndex = index;
    layoutDirty = true;
    Tell([&](RewindHistoryObserver* o) { o->OnCurrentIndexChanged(currentIndex); });
    return true;
}

// The first branch leaves the index alone and only marks the layout, so a second call moves to the
// previous entry.
bool RewindHistory::StepBack()
{
    if (markerOffset.x < 0.0 && !layoutDirty) {
        // The view shows a blend right of the current entry: go back to it.
        layoutDirty = true;
        return true;
    }
    if (entries.empty() || currentIndex <= 0)
        return false;
    --currentIndex;
    pendingIndex = currentIndex;
    layoutDirty = true;
    Tell([&](RewindHistoryObserver* o) { o->OnCurrentIndexChanged(currentIndex); });
    return true;
}

bool RewindHistory::StepForward()
{
    // The mirror case: the view lies left of the current entry, so stepping forward returns to it.
    if (markerOffset.x > 0.0 && !layoutDirty) {
        layoutDirty = true;
        return true;
    }
    if (entries.empty() || currentIndex >= Size() - 1)
        return false;
    ++currentIndex;
    pendingIndex = currentIndex;
    layoutDirty = true;
    Tell([&](RewindHistoryObserver* o) { o->OnCurrentIndexChanged(currentIndex); });
    return true;
}

void RewindHistory::BeginRewind(Vector2 anchor_, const CameraParameters& camera)
{
    pendingIndex = currentIndex;
    // The newest entry takes over the live camera before the strip appears. SetEntry also marks
    // the layout dirty, so such a rewind starts snapped to that entry.
    if (!entries.empty() && currentIndex == Size() - 1)
        SetEntry(currentIndex, camera);
    if (layoutDirty) {
        snapped = true;
        markerOffset.x = 0.0;
    }
    const double pitch = double(thumbnailSize) + double(thumbnailGap);
    for (int32_t i = 0; i < Size(); ++i) {
        RewindEntry& e = entries[size_t(i)];
        // The current entry sits at the anchor, shifted by the offset left from the last rewind,
        // so an unfinished blend resumes where it stopped. With a pitch of 110 and index 2, entry
        // 0 is 220 left of that.
        e.box.centre = Vector2(anchor_.x + pitch * (i - currentIndex) + markerOffset.x, anchor_.y + markerOffset.y);
        if (e.thumbnail)
            e.thumbnail->SetPosition(e.box.centre);
        if (layoutDirty)
            e.weight = i == currentIndex ? 1.0 : 0.0;
    }
    layoutDirty = false;
    rewinding = true;
    anchor = marker = anchor_;
    scroll = 0.0;
    const double edge = 2.0 * pitch;
    leftScrollEdge = edge;
    rightScrollEdge = viewportWidth - edge;
    // In a narrow viewport the edges cross: a width of 400 and an edge of 220 give 220 and 180,
    // which are swapped.
    if (leftScrollEdge > rightScrollEdge)
        std::swap(leftScrollEdge, rightScrollEdge);
    clampCorrection = Vector2();
    snapCarry = 0.0;
    Tell([](RewindHistoryObserver* o) { o->OnRewindStarted(); });
}

void RewindHistory::DragRewind(Vector2 pointer)
{
    if (!rewinding || entries.empty())
        return;
    const double pitch = double(thumbnailSize) + double(thumbnailGap);
    const double edge = 2.0 * pitch;
    const double width = viewportWidth;
    const double first = entries.front().box.centre.x;
    const double last = entries.back().box.centre.x;

    const Vector2 p = pointer + clampCorrection;
    double f = 0.0;
    // Past the edge, the strip scrolls by the overshoot, but no further than brings the first
    // entry to its margin. With the edge at 220, a pointer at 200 gives f = -20; if the first
    // entry is at 210, f is cut to -10.
    if (p.x < leftScrollEdge) {
        f = p.x - leftScrollEdge;
        if (first - f > edge)
            f = std::min(first - edge, 0.0);
    }
    if (p.x > rightScrollEdge) {
        f = p.x - rightScrollEdge;
        if (last - f < width - edge)
            f = std::max(last - (width - edge), 0.0);
    }
    scroll += f;
    // The edges move along with the pointer, so holding it still does not scroll again.
    leftScrollEdge += f;
    rightScrollEdge += f;
    marker.x = p.x - scroll;
    Vector2 m(p.x - scroll, p.y);

    double shift = snapCarry - f;
    snapCarry = 0.0;
    bool newSnapped = false;
    for (const RewindEntry& e : entries) {
        const double c = e.box.centre.x + shift;
        const double t = c - m.x;
        // An entry catches the marker within 4 pixels and holds it until 16, which stops it
        // flickering in and out of the snap.
        if (std::fabs(t) < 4.0 || (std::fabs(t) < 16.0 && snapped)) {
            if (f != 0.0) {
                snapCarry = t;
                shift -= t;
            } else {
                marker.x += t;
            }
            m.x = c;
            newSnapped = true;
            break;
        }
    }
    snapped = newSnapped;

    double best = -1.0, sum = 0.0;
    for (int32_t i = 0; i < Size(); ++i) {
        RewindEntry& e = entries[size_t(i)];
        e.box.centre.x += shift;
        if (e.thumbnail)
            e.thumbnail->SetPosition(e.box.centre);
        const double u = (m.x - e.box.centre.x) / pitch;
        // The weight falls linearly to zero over one pitch: 33 right of an entry at a pitch of 110
        // gives it 0.7 and its right neighbour 0.3. Beyond either end, the outermost entry counts
        // fully.
        double weight = (u > -1.0 && u < 1.0) ? 1.0 - std::fabs(u) : 0.0;
        if (i == 0 && m.x < e.box.centre.x)
            weight = 1.0;
        if (i == Size() - 1 && m.x > e.box.centre.x)
            weight = 1.0;
        e.weight = weight;
        // The heaviest entry becomes pending; on a tie, the earlier one wins.
        if (weight > best) {
            if (weight == 1.0) {
                markerOffset.x = 0.0;
                snapped = true;
            } else {
                markerOffset.x = e.box.centre.x - m.x;
            }
            pendingIndex = i;
            best = weight;
        }
        sum += weight;
    }
    if (sum > 0.0)
        for (RewindEntry& e : entries)
            e.weight /= sum;

    const double firstCentre = entries.front().box.centre.x;
    const double lastCentre = entries.back().box.centre.x;
    if (marker.x < firstCentre) {
        // Remembers the overshoot, so a pointer that turns back moves the marker at once, without
        // first covering the lost distance.
        clampCorrection.x += firstCentre - marker.x;
        marker.x = firstCentre;
    } else if (marker.x > lastCentre) {
        clampCorrection.x += lastCentre - marker.x;
        marker.x = lastCentre;
    }
    const double pendingWeight = entries[size_t(pendingIndex)].weight;
    Tell([&](RewindHistoryObserver* o) { o->OnBlend(pendingIndex, pendingWeight); });
}

// Needs the weights set by BeginRewind or DragRewind.
bool RewindHistory::BlendedCamera(CameraParameters& out) const
{
    if (entries.empty())
        return false;
    out = CameraParameters();
    out.aux1 = 0.0;
    int positive = 0, a = -1;
    for (int32_t i = 0; i < Size(); ++i)
        if (entries[size_t(i)].weight > 0.0) {
            if (a < 0)
                a = i;
            ++positive;
        }
    // Two neighbours are blended by turning the view and interpolating the distance, with the eye
    // placed back from the target. Averaging the eyes of opposite views at distance 10 would put
    // the eye on the target; here the distance stays 10.
    if (positive == 2 && a + 1 < Size() && entries[size_t(a + 1)].weight > 0.0) {
        const CameraParameters& ca = entries[size_t(a)].camera;
        const CameraParameters& cb = entries[size_t(a + 1)].camera;
        const double t = entries[size_t(a + 1)].weight;
        const Matrix3 m = ToMatrix(Slerp(FrameOrientation(ca.target - ca.eye, ca.up),
                                         FrameOrientation(cb.target - cb.eye, cb.up), t));
        out.target = Lerp(ca.target, cb.target, t);
        const double distance = Lerp((ca.target - ca.eye).Length(), (cb.target - cb.eye).Length(), t);
        out.eye = out.target - MatrixRow(m, 0) * distance;
        out.up = MatrixRow(m, 1);
        out.pivot = Lerp(ca.pivot, cb.pivot, t);
        LerpLens(out, ca, cb, t);
        // A projection kind can't be mixed, so the heavier view decides, the later one at 0.5
        // each.
        const CameraParameters& kind = t >= entries[size_t(a)].weight ? cb : ca;
        out.projection = kind.projection;
        out.autoOrthographic = kind.autoOrthographic;
    } else {
        int heaviest = 0;
        for (int32_t i = 0; i < Size(); ++i) {
            const RewindEntry& e = entries[size_t(i)];
            const double w = e.weight;
            const CameraParameters& c = e.camera;
            out.eye = out.eye + c.eye * w;
            out.target = out.target + c.target * w;
            out.up = out.up + c.up * w;
            out.pivot = out.pivot + c.pivot * w;
            out.leftAngle += c.leftAngle * w;
            out.rightAngle += c.rightAngle * w;
            out.topAngle += c.topAngle * w;
            out.bottomAngle += c.bottomAngle * w;
            out.orthoWidth += c.orthoWidth * w;
            out.orthoHeight += c.orthoHeight * w;
            out.aux1 += c.aux1 * w;
            out.aux2 += c.aux2 * w;
            out.aux3 += c.aux3 * w;
            if (w > entries[size_t(heaviest)].weight)
                heaviest = i;
        }
        out.projection = entries[size_t(heaviest)].camera.projection;
        out.autoOrthographic = entries[size_t(heaviest)].camera.autoOrthographic;
    }
    out.projectionBlend = -1.0;
    return true;
}

// Observers hear of the new index while rewinding is still set, so a Record or SetCurrentIndex
// called from that callback is refused.
void RewindHistory::ApplyPendingIndex()
{
    if (pendingIndex != currentIndex) {
        currentIndex = pendingIndex;
        Tell([&](RewindHistoryObserver* o) { o->OnCurrentIndexChanged(currentIndex); });
    }
    rewinding = false;
    Tell([](RewindHistoryObserver* o) { o->OnRewindEnded(); });
}

void RewindHistory::DrawTimeline(const CameraParameters& camera)
{
    if (!renderer || !rewinding)
        return;
    Box2 view;
    view.centre = Vector2(viewportWidth / 2.0, viewportHeight / 2.0);
    view.halfSize = view.centre;
    if (!renderer->BeginRender(view, camera, Renderer::Overlay2D))
        return;
    const double size = thumbnailSize;
    for (int32_t i = 0; i < Size(); ++i) {
        const RewindEntry& e = entries[size_t(i)];
        if (e.thumbnail)
            renderer->Render(e.thumbnail);
        // The pending entry gets texture 90, the others 89. The border is 4 larger than the
        // thumbnail, leaving 2 on each side.
        ResourceIcon2D border(TextureID(i == pendingIndex ? 90 : 89));
        border.SetPosition(e.box.centre);
        border.SetSize(size + 4.0, size + 4.0);
        renderer->Render(&border);
    }
    ResourceIcon2D bracket(TextureID(91));
    bracket.SetPosition(marker);
    bracket.SetSize(size * 1.5, size * 1.5);
    renderer->Render(&bracket);
    renderer->EndRender();
}

} // namespace Gyrant
