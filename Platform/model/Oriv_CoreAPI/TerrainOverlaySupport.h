#pragma once

// The terrain overlays (images draped over the terrain) of one model
// database: their class, and the display settings the model keeps for them
// in the settings file of its files folder, which a canvas is given with
// applySettings.
//
// Settings file (JSON, beside ModelSettings.json):
//   {"overlays": [{"featureId": 12, "opacity": 0.5, "visible": true,
//                  "renderPriority": 3, "selectable": true}, ...]}
// A missing member keeps the canvas's value (visible and selectable by
// default, priority 0).

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kvon {

class Database;
class Dom;
class ICanvas;
struct TerrainOverlayConfig;

namespace api {
class SelectionSet;
}

class TerrainOverlaySupport {
public:
    // Told which overlays changed when this object changes their settings.
    using ChangeCallback = std::function<void(const std::vector<ClassFeatureID>&)>;

    TerrainOverlaySupport(const Database* db, ChangeCallback callback);
    virtual ~TerrainOverlaySupport();

    // The settings file's name, relative to the files folder.
    static const std::wstring& GetSettingsFileName();
    // The class of terrain overlays (ClassType_PlatformTerrainOverlay); -1 when the database has none.
    static ClassID GetOverlayClassID(const Database* db);

    // Sets every overlay's stored opacity and visibility on the canvas. The
    // selection is the caller's current one; the stored settings apply to
    // every overlay whether selected or not. False without database or
    // canvas, or when the file exists but cannot be read; a model without
    // the file has nothing to apply (true).
    bool applySettings(ICanvas* canvas, const api::SelectionSet* selection);

    // Makes the canvas draw exactly the database's overlays: adds those it
    // lacks, removes those of the overlay class the database no longer
    // has, then applies the stored settings and the rows' opacities. False
    // without database or canvas.
    bool updateDbTerrainOverlays(ICanvas* canvas);
    // The overlay class's column of an overlay's opacity (0 to 1), which
    // the properties panel's slider stores; a class may lack it.
    static const std::wstring& GetOpacityColumnName();
    // Removes every overlay of the database's overlay class from the canvas.
    void removeAllDbTerrainOverlays(ICanvas* canvas);

    // Placement: where an overlay lies, its footprint geometry. One placement
    // is copied per model database (its coordinates are that model's) and
    // pasted onto other overlays of the same model.
    // Both entries show while the selection holds overlays and nothing else;
    // copying needs exactly one overlay with a footprint, pasting a copied
    // placement of this database.
    static void CheckCopyPastePlacement(const api::SelectionSet* selection, const Database* db, ICanvas* canvas,
                                        bool& showCopy, bool& copyPossible, bool& showPaste, bool& pastePossible);
    // Remembers the footprint of the one selected overlay; false when the
    // check above does not allow copying.
    static bool CopyPlacement(const api::SelectionSet* selection, const Database* db, ICanvas* canvas);
    // Gives every selected overlay the copied footprint; false when nothing
    // was copied for this database, no overlay is selected or a write failed.
    static bool PastePlacement(const api::SelectionSet* selection, Database* db, ICanvas* canvas);

    // The overlays of the database; with `stackingOrder` the topmost first
    // (highest render priority, then lowest id), else by id.
    std::vector<ClassFeatureID> getOverlays(bool stackingOrder) const;
    // The stored display settings and the row's name and description;
    // false for a row the database does not have (the outputs then keep
    // the defaults: visible, priority 0, empty texts).
    bool getOverlayProperties(const ClassFeatureID& id, bool& visible, int& renderPriority, std::wstring& name,
                              std::wstring& description) const;
    bool getVisibility(const ClassFeatureID& id, bool& visible) const;
    bool getRenderPriority(const ClassFeatureID& id, int& renderPriority) const;
    bool getSelectability(const ClassFeatureID& id, bool& selectable) const;
    // The setters store the value, then tell the callback which overlays
    // changed. False when the row is missing or the file cannot be written.
    bool setVisibility(const ClassFeatureID& id, bool visible);
    // Locking an overlay also takes it out of the selection.
    bool setSelectability(const ClassFeatureID& id, bool selectable, ICanvas* canvas, api::SelectionSet* selection);
    bool applyRenderPriorities(const std::map<ClassFeatureID, int>& priorities);

    // The overlay's footprint row made the image's rectangle of the
    // placement: corners (0, 0), (1, 0), (1, 1), (0, 1) of the image, at the
    // position's elevation. False when the row is missing or not written.
    static bool UpdatePlacement(const ClassFeatureID& id, const TerrainOverlayConfig& config, Database* db);
    // Moves each selected overlay whose class keeps offsets
    // (TerrainBase::_OffsetX, _OffsetY; both set) so its placement starts
    // there, its size and turn kept. The overlays moved; their extents
    // before the move go to `before` when given.
    std::vector<ClassFeatureID> updateOverlayGeometries(const api::SelectionSet& selection,
                                                        std::vector<BBox2d>* before = nullptr);
    // The placement a footprint row describes: its first corner, the edges
    // to the second and the fourth (a box's footprint gives its corners
    // counter-clockwise from the minimum). False without a footprint.
    static bool ReadPlacement(const ClassFeatureID& id, const Database* db, TerrainOverlayConfig& config);

private:
    bool writeSetting(const std::vector<ClassFeatureID>& ids, const char* key,
                      const std::function<Dom(const ClassFeatureID&)>& value);

    const Database* m_db;
    ChangeCallback m_callback;
};

} // namespace kvon
