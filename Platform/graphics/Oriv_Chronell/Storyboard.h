#pragma once

#include <Oriv_Chronell/StoryboardItem.h>
#include <Oriv_Chronell/TimelineFrame.h>
#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

// An identifier of a storyboard; empty means none.
using TimelineID = std::string;

// One storyboard of a timeline: its id (letters, digits, '-' and '_'; also
// its file name), its display name and the rest of its JSON as stored. The
// timeline's storyboards are StoryboardQt, which also plays them.
//
// Its items are kept in the stored JSON ("items", in order); the item
// objects are views onto them, made when asked for and owned here.
struct Storyboard {
    Storyboard();
    virtual ~Storyboard();
    Storyboard(const Storyboard&) = delete;
    Storyboard& operator=(const Storyboard&) = delete;

    std::string id;
    std::string name; // UTF-8
    Dom content;      // the whole stored object; "id" and "name" follow the fields above

    // A new item of `type` with a fresh id, seen from `view`. After the item
    // `afterItemId` it follows that item in the order and starts where it
    // ends; with an empty id it goes last and starts at `startTime`. Null for
    // a type without an item class or an item id it does not hold.
    StoryboardItem* addItem(StoryboardItem::Type type, const TimelineID& afterItemId, double startTime,
                            const TimelineViewInfo& view);
    // Null for an id it does not hold (or an item of an unknown type).
    StoryboardItem* getItem(const TimelineID& itemId);
    // In their stored order; items of unknown types are left out.
    std::vector<StoryboardItem*> getItems();

    // The stored object of an item; null when there is none.
    Dom* itemData(const TimelineID& itemId);
    // Its stored content changed: an item or the storyboard's own settings.
    virtual void itemsChanged();

private:
    std::vector<std::unique_ptr<StoryboardItem>> m_items;
};

} // namespace kvon
