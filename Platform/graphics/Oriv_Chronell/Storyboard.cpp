/*
 * Keeps a storyboard's items as objects in its stored JSON and hands out item objects that are
 * only views onto them. Both addItem and getItem go through StoryboardItem::Create and keep the
 * result in `m_items`, so callers get borrowed pointers that die with the storyboard. An item
 * reaches its data by asking itemData for its id each time. The JSON alone decides which items
 * exist and in what order; `m_items` is a cache in order of creation.
 */
#include "Storyboard.h"

#include "CameraPathAnimation.h"
#include "OrbitAnimation.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// A new item lasts this long until it is told otherwise.
const double kStoryboardItemSeconds = 5.0;
// A new orbit goes once round its centre: with no angle it would not move.
const double kStoryboardOrbitDegrees = 360.0;

} // namespace

Storyboard::Storyboard() = default;

Storyboard::~Storyboard() = default;

// Settles the new start time first, then writes the stored object, then makes the view object
// known. With an `afterItemId` the passed `startTime` is ignored: after an item starting at 3 and
// lasting 5, the new one starts at 8. Items further on keep their own start times, so they may
// overlap it.
StoryboardItem* Storyboard::addItem(StoryboardItem::Type type, const TimelineID& afterItemId, double startTime,
                                    const TimelineViewInfo& view)
{
    const TimelineID itemId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    std::unique_ptr<StoryboardItem> item = StoryboardItem::Create(type, this, itemId);
    if (!item)
        return nullptr;
    if (!content.isObject())
        content = Dom::Object();
    Dom& items = content["items"];
    if (!items.isArray())
        items = Dom::Array();
    Dom::Elements& list = items.array();
    // Stays at the end for an empty `afterItemId`, which appends the item.
    auto at = list.end();
    if (!afterItemId.empty()) {
        at = std::find_if(list.begin(), list.end(),
                          [&](const Dom& object) { return object.isObject() && object["id"].asString() == afterItemId; });
        if (at == list.end())
            return nullptr;
        const Dom& before = *at;
        const double start = before["startTime"].asDouble(0.0);
        const double length = before["duration"].asDouble(0.0);
        startTime = std::isfinite(start + length) ? start + length : 0.0;
        ++at;
    }
    Dom object = Dom::Object();
    object["id"] = itemId;
    object["type"] = int(type);
    object["name"] = std::string();
    object["startTime"] = std::isfinite(startTime) && startTime > 0.0 ? startTime : 0.0;
    object["duration"] = kStoryboardItemSeconds;
    object["view"] = StoryboardItem::ViewToDom(view);
    list.insert(at, std::move(object));
    m_items.push_back(std::move(item));
    StoryboardItem* added = m_items.back().get();
    if (auto* path = dynamic_cast<CameraPathAnimation*>(added))
        path->insertKeyframeAfter(TimelineID(), view);
    if (auto* orbit = dynamic_cast<OrbitAnimation*>(added))
        orbit->setSettings(kStoryboardOrbitDegrees, 0.0);
    itemsChanged();
    return added;
}

// Looks in the JSON before the cache, so a view object whose stored object is gone is no longer
// handed out. A view made once is reused, which keeps earlier pointers to the same item equal to
// later ones.
StoryboardItem* Storyboard::getItem(const TimelineID& itemId)
{
    const Dom* stored = itemData(itemId);
    if (!stored)
        return nullptr;
    for (const auto& item : m_items)
        if (item->getId() == itemId)
            return item.get();
    std::unique_ptr<StoryboardItem> item = StoryboardItem::Create(int((*stored)["type"].asInt(0)), this, itemId);
    if (!item)
        return nullptr;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

std::vector<StoryboardItem*> Storyboard::getItems()
{
    // Ids are copied out first, so no reference into the stored list is held while getItem runs.
    std::vector<TimelineID> ids;
    if (content.isObject() && content["items"].isArray())
        for (const Dom& object : content["items"].array())
            if (object.isObject() && object["id"].isString())
                ids.push_back(object["id"].asString());
    std::vector<StoryboardItem*> items;
    for (const TimelineID& itemId : ids)
        if (StoryboardItem* item = getItem(itemId))
            items.push_back(item);
    return items;
}

// A linear search that returns the first match. The pointer leads into the stored list, so look it
// up again after an item is added instead of keeping it.
Dom* Storyboard::itemData(const TimelineID& itemId)
{
    // has() comes first because this non-const lookup by key could otherwise add an "items" entry
    // to content that had none.
    if (itemId.empty() || !content.isObject() || !content.has("items") || !content["items"].isArray())
        return nullptr;
    for (Dom& object : content["items"].array())
        if (object.isObject() && object["id"].isString() && object["id"].asString() == itemId)
            return &object;
    return nullptr;
}

// A plain storyboard has nobody to tell; StoryboardQt overrides this to grow its duration and
// signal the change.
void Storyboard::itemsChanged() {}

} // namespace kvon
