#pragma once

// One item of a storyboard: an animation of the camera (or of the canvas) that
// starts at a time and lasts a while. An item is a view onto its object in the
// storyboard's stored content ("items"), so every setting is saved with the
// storyboard and read back when it is loaded. The storyboard owns its items;
// make them with Storyboard::addItem.

#include <Oriv_Chronell/TimelineFrame.h>
#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>

namespace kvon {

using TimelineID = std::string;

struct Storyboard;

class StoryboardItem {
public:
    // Stored in every item; the numbers are part of the file.
    enum Type {
        Crane = 1,
        LookAround = 2,
        Orbit = 3,
        PanAndZoom = 4,
        CameraPath = 5,
        RecordedWalk = 6,
        StillMotion = 7,
        Track = 8,
        Zoom = 9,
        DateTime = 10,
        Caption = 11,
        Title = 12,
    };

    virtual ~StoryboardItem();

    // The item of that type for the stored object `id` of the storyboard;
    // null for a type without an item class.
    static std::unique_ptr<StoryboardItem> Create(int type, Storyboard* owner, const TimelineID& id);

    const TimelineID& getId() const { return m_id; }
    Type getType() const;

    std::string getName() const; // UTF-8
    void setName(const std::string& name);
    // Seconds from the start of the storyboard.
    double getStartTime() const;
    void setStartTime(double seconds);
    // Seconds; negative or not finite: 0.
    double getDuration() const;
    void setDuration(double seconds);
    // Where the camera is when the item starts.
    TimelineViewInfo getView() const;

    // The stored form of a view, and back (missing parts keep their defaults).
    static Dom ViewToDom(const TimelineViewInfo& view);
    static TimelineViewInfo ViewFromDom(const Dom& dom);

protected:
    StoryboardItem(Storyboard* owner, const TimelineID& id);

    // The item's stored object.
    Dom& data();
    const Dom& data() const;
    double number(const char* key, double defaultValue = 0.0) const;
    // Stores a value and tells the storyboard.
    void store(const char* key, const Dom& value);
    // Tells the storyboard that the stored object changed.
    void changed();

private:
    Storyboard* m_owner;
    TimelineID m_id;
    // Stands in for the stored object once the storyboard no longer holds it.
    Dom m_detached;
};

} // namespace kvon
