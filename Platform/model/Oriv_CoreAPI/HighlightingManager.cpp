#include "HighlightingManager.h"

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
    std::lock_guard<std::mutex> lock(m_mutex);
    m_selectionColors[level] = color;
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
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mouseOver = {{object, color}};
}

void HighlightingManager::setMouseOver(const std::map<ObjectInfo, Color>& objects)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mouseOver = objects;
}

void HighlightingManager::clearMouseOver()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mouseOver.clear();
}

std::map<ObjectInfo, Color> HighlightingManager::getMouseOver() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mouseOver;
}

void HighlightingManager::setSelectionSet(std::shared_ptr<const SelectionSet> selection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_selection = std::move(selection);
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
    std::lock_guard<std::mutex> lock(m_mutex);
    m_canvas = canvas;
}

ICanvas* HighlightingManager::getCanvas() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_canvas;
}

void HighlightingManager::setCustomSelectionSet(std::shared_ptr<const SelectionSet> set)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_customSelection = std::move(set);
}

std::shared_ptr<const SelectionSet> HighlightingManager::getCustomSelectionSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_customSelection;
}

void HighlightingManager::featureChanged(ClassID, int64_t)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_changeCount;
}

void HighlightingManager::featuresChanged(ClassID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_changeCount;
}

uint64_t HighlightingManager::changeCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_changeCount;
}

} // namespace kvon::api
