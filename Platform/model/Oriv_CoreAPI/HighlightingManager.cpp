#include "HighlightingManager.h"

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/DatabaseTable.h>

#include <limits>
#include <Oriv_Visualization/ICanvas.h>

namespace kvon::api {

HighlightingManager::HighlightingManager(ICanvas* canvas, const Database* db,
                                         std::shared_ptr<const SelectionSet> selection)
    : m_canvas(canvas), m_db(db), m_selection(std::move(selection))
{
    // The document replaces both with its highlighting colours 1 and 2.
    m_selectionColors[0] = Color(11, 112, 183, 130);
    m_selectionColors[1] = Color(0, 255, 255, 112);
}

HighlightingManager::~HighlightingManager() = default;

void HighlightingManager::setSelectionColor(int level, const Color& color)
{
    if (level < 0 || level >= SelectionLevelCount)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_selectionColors[level] = color;
    }
    publish();
}

Color HighlightingManager::getSelectionColor(int level) const
{
    if (level < 0 || level >= SelectionLevelCount)
        return Color();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selectionColors[level];
}

void HighlightingManager::setMouseOver(const ObjectInfo& object, const Color& color)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mouseOver = {{object, color}};
    }
    publish();
}

void HighlightingManager::setMouseOver(const std::map<ObjectInfo, Color>& objects)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mouseOver = objects;
    }
    publish();
}

void HighlightingManager::clearMouseOver()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mouseOver.clear();
    }
    publish();
}

std::map<ObjectInfo, Color> HighlightingManager::getMouseOver() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mouseOver;
}

void HighlightingManager::setSelectionSet(std::shared_ptr<const SelectionSet> selection)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_selection = std::move(selection);
    }
    publish();
}

std::shared_ptr<const SelectionSet> HighlightingManager::getSelectionSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selection;
}

void HighlightingManager::setDatabase(const Database* db)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_db = db;
}

const Database* HighlightingManager::getDatabase() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_db;
}

void HighlightingManager::setCanvas(ICanvas* canvas)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_canvas = canvas;
    }
    publish();
}

ICanvas* HighlightingManager::getCanvas() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_canvas;
}

void HighlightingManager::setCustomSelectionSet(std::shared_ptr<const SelectionSet> set)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_customSelection = std::move(set);
    }
    publish();
}

std::shared_ptr<const SelectionSet> HighlightingManager::getCustomSelectionSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_customSelection;
}

void HighlightingManager::featureChanged(ClassID, int64_t)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_changeCount;
    }
    publish();
}

void HighlightingManager::featuresChanged(ClassID)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_changeCount;
    }
    publish();
}

void HighlightingManager::setSubSelection(const ObjectInfo& part)
{
    setSubSelection(part.valid() ? std::vector<ObjectInfo>{part} : std::vector<ObjectInfo>());
}

void HighlightingManager::setSubSelection(const std::vector<ObjectInfo>& parts)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_subSelection.clear();
        for (const ObjectInfo& part : parts)
            if (part.valid())
                m_subSelection.push_back(part);
    }
    publish();
}

std::vector<ObjectInfo> HighlightingManager::getSubSelection() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_subSelection;
}

void HighlightingManager::addMxHighlighting(ClassID classId, const Color& color)
{
    const Database* db = getDatabase();
    if (!db || classId < 0)
        return;
    addMxHighlighting(classId, DatabaseTable(db, classId).queryIDs(), color);
}

void HighlightingManager::addMxHighlighting(ClassID classId, const std::vector<int64_t>& ids, const Color& color)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const int64_t id : ids)
            m_mxHighlights[ObjectInfo(classId, id)] = color;
    }
    publish();
}

void HighlightingManager::removeMxHighlighting(ClassID classId)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_mxHighlights.lower_bound(ObjectInfo(classId, std::numeric_limits<int64_t>::min(),
                                                        std::numeric_limits<int64_t>::min()));
        while (it != m_mxHighlights.end() && it->first.classID() == classId)
            it = m_mxHighlights.erase(it);
    }
    publish();
}

void HighlightingManager::removeMxHighlighting(ClassID classId, const std::vector<int64_t>& ids)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const int64_t id : ids)
            m_mxHighlights.erase(ObjectInfo(classId, id));
    }
    publish();
}

void HighlightingManager::clearMxHighlighting()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mxHighlights.clear();
    }
    publish();
}

std::map<ObjectInfo, Color> HighlightingManager::getMxHighlighting() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mxHighlights;
}

void HighlightingManager::publish()
{
    ICanvas* canvas = nullptr;
    std::shared_ptr<const SelectionSet> sets[SelectionLevelCount];
    Color colours[SelectionLevelCount];
    std::map<ObjectInfo, Color> mouseOver;
    HighlightMap highlights;
    std::vector<ObjectInfo> subSelection;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        canvas = m_canvas;
        sets[0] = m_selection;
        sets[1] = m_customSelection;
        for (int level = 0; level < SelectionLevelCount; ++level)
            colours[level] = m_selectionColors[level];
        mouseOver = m_mouseOver;
        highlights = m_mxHighlights;
        subSelection = m_subSelection;
    }
    if (!canvas)
        return;
    // The sets are read outside the lock: they have locks of their own.
    // The selection shows over the mouse-over: a click on a feature under
    // the mouse turns it to the selection colour at once; the explorer's
    // highlights lie under both.
    for (const auto& object : mouseOver)
        if (object.first.valid())
            highlights[object.first] = object.second;
    std::vector<ClassFeatureID> ids;
    for (int level = SelectionLevelCount - 1; level >= 0; --level) {
        if (!sets[level])
            continue;
        ids.clear();
        sets[level]->queryClassFeatureIDs(-1, ids);
        for (const ClassFeatureID& id : ids)
            highlights[ObjectInfo(id)] = colours[level];
    }
    for (const ObjectInfo& part : subSelection)
        highlights[part] = colours[0];
    canvas->setHighlights(highlights);
}

uint64_t HighlightingManager::changeCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_changeCount;
}

} // namespace kvon::api
