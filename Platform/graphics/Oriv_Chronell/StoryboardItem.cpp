/*
 * Gives typed access to one stored item, and makes the right item class for a stored type number.
 * Getters read through data(), which finds the object by id in the owning storyboard on each call;
 * setters go through store(), which writes the value and then tells the owner. Nothing is cached
 * in the item, so edits made straight to the JSON show at once. Views are converted to and from
 * JSON by a pair of static functions that tolerate missing parts.
 */
#include "StoryboardItem.h"

#include "CameraPathAnimation.h"
#include "CaptionAnimation.h"
#include "CraneAnimation.h"
#include "DateTimeAnimation.h"
#include "LookAnimation.h"
#include "OrbitAnimation.h"
#include "PanAndZoomAnimation.h"
#include "RecordedWalkAnimation.h"
#include "StillAnimation.h"
#include "Storyboard.h"
#include "TrackAnimation.h"
#include "ZoomAnimation.h"

#include <cmath>

namespace kvon {

namespace {

Dom storyboardItemVec(const Vec3d& v)
{
    Dom dom = Dom::Array();
    dom.append(v.x);
    dom.append(v.y);
    dom.append(v.z);
    return dom;
}

// Three finite numbers, or `v` stays as it is.
void storyboardItemReadVec(const Dom& dom, Vec3d& v)
{
    if (!dom.isArray() || dom.size() != 3)
        return;
    // Collected apart and assigned at the end, so a bad third number cannot leave `v` half
    // changed.
    double c[3];
    for (int i = 0; i < 3; ++i) {
        if (!dom[i].isNumber() || !std::isfinite(dom[i].asDouble(0.0)))
            return;
        c[i] = dom[i].asDouble(0.0);
    }
    v = Vec3d(c[0], c[1], c[2]);
}

} // namespace

StoryboardItem::StoryboardItem(Storyboard* owner, const TimelineID& id) : m_owner(owner), m_id(id) {}

StoryboardItem::~StoryboardItem() = default;

// Only makes the view object; the stored object is the caller's to supply. Plain `new` is used
// because a constructor such as StillAnimation's is open to this class as a friend, but not to
// std::make_unique.
std::unique_ptr<StoryboardItem> StoryboardItem::Create(int type, Storyboard* owner, const TimelineID& id)
{
    switch (type) {
    case Crane: return std::unique_ptr<StoryboardItem>(new CraneAnimation(owner, id));
    case LookAround: return std::unique_ptr<StoryboardItem>(new LookAnimation(owner, id));
    case Orbit: return std::unique_ptr<StoryboardItem>(new OrbitAnimation(owner, id));
    case PanAndZoom: return std::unique_ptr<StoryboardItem>(new PanAndZoomAnimation(owner, id));
    case CameraPath: return std::unique_ptr<StoryboardItem>(new CameraPathAnimation(owner, id));
    case RecordedWalk: return std::unique_ptr<StoryboardItem>(new RecordedWalkAnimation(owner, id));
    case StillMotion: return std::unique_ptr<StoryboardItem>(new StillAnimation(owner, id));
    case Track: return std::unique_ptr<StoryboardItem>(new TrackAnimation(owner, id));
    case Zoom: return std::unique_ptr<StoryboardItem>(new ZoomAnimation(owner, id));
    case DateTime: return std::unique_ptr<StoryboardItem>(new DateTimeAnimation(owner, id));
    // Both types share one class; getType still tells them apart, since it reads the stored
    // number.
    case Caption:
    case Title: return std::unique_ptr<StoryboardItem>(new CaptionAnimation(owner, id));
    default: return nullptr;
    }
}

StoryboardItem::Type StoryboardItem::getType() const
{
    return Type(data()["type"].asInt(0));
}

std::string StoryboardItem::getName() const
{
    return data()["name"].asString();
}

void StoryboardItem::setName(const std::string& name)
{
    store("name", name);
}

double StoryboardItem::getStartTime() const
{
    return number("startTime");
}

void StoryboardItem::setStartTime(double seconds)
{
    // Negative, NaN and infinite times become 0, so -2 is stored as 0 while 2.5 stays 2.5.
    store("startTime", std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0);
}

double StoryboardItem::getDuration() const
{
    return number("duration");
}

void StoryboardItem::setDuration(double seconds)
{
    store("duration", std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0);
}

TimelineViewInfo StoryboardItem::getView() const
{
    return ViewFromDom(data()["view"]);
}

Dom StoryboardItem::ViewToDom(const TimelineViewInfo& view)
{
    Dom dom = Dom::Object();
    // Refers into `dom`, and is filled completely before further keys are added to `dom`.
    Dom& camera = dom["camera"];
    camera = Dom::Object();
    camera["eye"] = storyboardItemVec(view.camera.eye);
    camera["target"] = storyboardItemVec(view.camera.target);
    camera["up"] = storyboardItemVec(view.camera.up);
    dom["xAxis"] = storyboardItemVec(view.xAxis);
    dom["yAxis"] = storyboardItemVec(view.yAxis);
    dom["zAxis"] = storyboardItemVec(view.zAxis);
    return dom;
}

TimelineViewInfo StoryboardItem::ViewFromDom(const Dom& dom)
{
    // Starts from the default view, and each readable vector replaces its own part. A camera
    // stored without "up" therefore keeps (0, 0, 1).
    TimelineViewInfo view;
    if (!dom.isObject())
        return view;
    const Dom& camera = dom["camera"];
    if (camera.isObject()) {
        storyboardItemReadVec(camera["eye"], view.camera.eye);
        storyboardItemReadVec(camera["target"], view.camera.target);
        storyboardItemReadVec(camera["up"], view.camera.up);
    }
    storyboardItemReadVec(dom["xAxis"], view.xAxis);
    storyboardItemReadVec(dom["yAxis"], view.yAxis);
    storyboardItemReadVec(dom["zAxis"], view.zAxis);
    return view;
}

// Looked up on every call because the stored object may move or vanish while the item lives.
// Without an owner or a stored object, reads and writes go to `m_detached`, so callers need no
// null check.
Dom& StoryboardItem::data()
{
    Dom* stored = m_owner ? m_owner->itemData(m_id) : nullptr;
    return stored ? *stored : m_detached;
}

const Dom& StoryboardItem::data() const
{
    // Shares the one lookup; the non-const data() changes nothing by itself.
    return const_cast<StoryboardItem*>(this)->data();
}

// The default stands in for a missing value, a value of another type and a number that is not
// finite. A "duration" stored as the text "5" thus reads as 0.
double StoryboardItem::number(const char* key, double defaultValue) const
{
    const Dom& value = data()[key];
    const double n = value.isNumber() ? value.asDouble(defaultValue) : defaultValue;
    return std::isfinite(n) ? n : defaultValue;
}

// The route by which setters change the item. It notifies even when the new value equals the old
// one.
void StoryboardItem::store(const char* key, const Dom& value)
{
    Dom& object = data();
    if (!object.isObject())
        object = Dom::Object();
    object[key] = value;
    if (&object != &m_detached)
        changed();
}

void StoryboardItem::changed()
{
    if (m_owner)
        m_owner->itemsChanged();
}

} // namespace kvon
