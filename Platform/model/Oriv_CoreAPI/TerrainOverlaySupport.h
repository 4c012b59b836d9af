#pragma once

// The terrain overlays (images draped over the terrain) of one model
// database: their class, and the display settings the model keeps for them
// in the settings file of its files folder, which a canvas is given with
// applySettings.
//
// Settings file (JSON, beside ModelSettings.json):
//   {"overlays": [{"featureId": 12, "opacity": 0.5, "visible": true}, ...]}
// A missing member keeps the canvas's value.

#include <Oriv_Platform/ClassFeatureID.h>

#include <functional>
#include <string>
#include <vector>

namespace kvon {

class Database;
class ICanvas;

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
    // has, then applies the stored settings. False without database or
    // canvas.
    bool updateDbTerrainOverlays(ICanvas* canvas);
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

private:
    const Database* m_db;
    ChangeCallback m_callback;
};

} // namespace kvon
