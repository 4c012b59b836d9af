#pragma once

// What a 3-D view highlights: the features of a selection set, in the
// colours of its selection levels, and the mouse-over highlight of what lies
// under the cursor. The view owns one for its canvas and shares it with the
// document, which gives it the selection colours, the selection set and the
// database.
//
// Every change hands the canvas the whole highlight (ICanvas::setHighlights):
// the mouse-over in its own colours, the custom set in the level 1 colour
// and the selection (and a selected part) in the level 0 colour over both. The canvas draws it
// in the next frame without making tiles again.
//
// Guarded by a mutex: the drawing code may read the colours and bindings
// while the main thread changes them.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace kvon {

class Database;
class ICanvas;

namespace api {

class SelectionSet;

class HighlightingManager {
public:
    // Selection levels with a colour of their own.
    static constexpr int SelectionLevelCount = 2;

    HighlightingManager(ICanvas* canvas, const Database* db, std::shared_ptr<const SelectionSet> selection);
    virtual ~HighlightingManager();
    HighlightingManager(const HighlightingManager&) = delete;
    HighlightingManager& operator=(const HighlightingManager&) = delete;

    // Levels outside 0..SelectionLevelCount-1 are not stored and read as
    // the empty colour.
    void setSelectionColor(int level, const Color& color);
    Color getSelectionColor(int level) const;

    // The mouse-over highlight: each call replaces the whole highlight, with
    // one object or with several, each in its own colour.
    void setMouseOver(const ObjectInfo& object, const Color& color);
    void setMouseOver(const std::map<ObjectInfo, Color>& objects);
    void clearMouseOver();
    std::map<ObjectInfo, Color> getMouseOver() const;

    void setSelectionSet(std::shared_ptr<const SelectionSet> selection);
    std::shared_ptr<const SelectionSet> getSelectionSet() const;
    void setDatabase(const Database* db);
    const Database* getDatabase() const;
    void setCanvas(ICanvas* canvas);
    ICanvas* getCanvas() const;

    // A part of a feature selected on its own (a designed road's sub-part),
    // drawn in the level 0 colour; an invalid object for none. A part drawn
    // on several features is given as all of them.
    void setSubSelection(const ObjectInfo& part);
    void setSubSelection(const std::vector<ObjectInfo>& parts);
    std::vector<ObjectInfo> getSubSelection() const;

    // Features highlighted along with the selection (a selector manager's
    // custom set of related parts); null for none.
    void setCustomSelectionSet(std::shared_ptr<const SelectionSet> set);
    std::shared_ptr<const SelectionSet> getCustomSelectionSet() const;

    // The highlight of a feature, of every feature of a class or (-1) of
    // every feature must be drawn again. The drawing reads the highlights
    // afresh each frame; these count the requests, so a view knows that it
    // must draw again.
    void featureChanged(ClassID classId, int64_t featureId);
    void featuresChanged(ClassID classId);
    uint64_t changeCount() const;

    // The model explorer's highlights: features drawn in the colour of
    // their explorer row, under the mouse-over and the selection. A later
    // add for a feature replaces its colour. The whole-class forms read the
    // class's features from the database when called.
    void addMxHighlighting(ClassID classId, const Color& color);
    void addMxHighlighting(ClassID classId, const std::vector<int64_t>& ids, const Color& color);
    void removeMxHighlighting(ClassID classId);
    void removeMxHighlighting(ClassID classId, const std::vector<int64_t>& ids);
    void clearMxHighlighting();
    std::map<ObjectInfo, Color> getMxHighlighting() const;

private:
    // Hands the canvas the highlight as it is now.
    void publish();

    mutable std::mutex m_mutex;
    ICanvas* m_canvas;
    const Database* m_db;
    std::shared_ptr<const SelectionSet> m_selection;
    Color m_selectionColors[SelectionLevelCount];
    std::map<ObjectInfo, Color> m_mouseOver;
    std::map<ObjectInfo, Color> m_mxHighlights;
    std::vector<ObjectInfo> m_subSelection;
    std::shared_ptr<const SelectionSet> m_customSelection;
    uint64_t m_changeCount = 0;
};

} // namespace api
} // namespace kvon
