#pragma once

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Services/IDynamicServiceObject.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <signals.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ContentManagement {
class ContentLibrary;
}

namespace kvon {
class Database;
}

namespace fdo {
class Expression;
}

namespace kvon::ModelCore {

// What the water library and the model core ask of the running application
// for drainage work: the water-analysis switches of the user settings, the
// customised content folder, translated texts and change notifications to
// the open document. Registered under this interface's type. Main thread
// only.
class IWaterUtilityServices : public IDynamicServiceObject {
public:
    ~IWaterUtilityServices() override;

    // The content library of the open model; empty without one.
    virtual std::shared_ptr<ContentManagement::ContentLibrary> contentLibrary() const = 0;

    // The value in the display unit of `type`, as UTF-8 text.
    virtual std::string formatValue(const double& value, UnitType type, bool withSuffix, bool minimumPrecision,
                                    int precision) const = 0;
    virtual bool isShapeTypesExtended() const = 0;
    virtual bool isEntranceTypesExtended() const = 0;
    virtual bool isCatalogContentEnabled() const = 0;
    virtual bool isDebugPavementDrainage() const = 0;
    // Change notifications to the active document: per class in ascending
    // order, per feature in list order; nothing without a document.
    virtual void signalClassesChanged(const std::set<ClassID>& classes) = 0;
    virtual void signalFeaturesChanged(const std::vector<ClassFeatureID>& features) = 0;
    // Generates the listed areas of the active model again, per class;
    // null: the whole model. Nothing without an open model.
    virtual void regenerate(const std::map<short, std::vector<BBox2d>>* regions) = 0;
    // Marks the features of `filter` in the class as out of date: a subset
    // "Out of date" under the class's item of the open model's explorer,
    // unless a subset of that class has this filter already.
    virtual void addOutOfDateSubset(Database* database, const ClassID& classID, const fdo::Expression* filter) = 0;
    virtual std::wstring translate(const char* context, const char* sourceText) const = 0;
    virtual bool isInletAnalysisEnabled() const = 0;
    virtual bool isPipeAnalysisEnabled() const = 0;
    virtual bool isOutfallsEnabled() const = 0;
    // The terrain height under (longitude, latitude) written into z; false
    // without an active view or where the view finds no terrain.
    virtual bool findElevation(Vec3d& point) const = 0;
    virtual bool isRainfallManagerEnabled() const = 0;
    // Only preview builds design drainage basins, and only in a model
    // that has their class.
    virtual bool isDrainageBasinDesignEnabled(Database* database) const = 0;
    virtual std::wstring customizedContentFolder() const = 0;
    virtual void setCustomizedContentFolder(const std::wstring& folder) = 0;
    // Runs `edits` (writes to drainage structure rows) and closes what they
    // wrote into one undo step "Edit drainage structure" of the active
    // document. False without one, or when `edits` answers false: nothing
    // is closed then.
    virtual bool editDrainageStructures(const std::function<bool()>& edits) = 0;
    // The same for any drainage edit, as one undo step named `text`. False
    // here: a service without a document keeps no undo steps.
    virtual bool recordUndoStep(const std::wstring& text, const std::function<bool()>& edits);

    // The features selected in the active document; empty without one.
    virtual std::vector<ClassFeatureID> selectedFeatures() const = 0;
    // Selects the feature alone in the active document and brings it into
    // view. False here: a service without a document selects nothing.
    virtual bool selectFeature(const ClassFeatureID& feature);
    // `callback` runs after the selection of the active document changed
    // (true) and after features of it changed through an edit, undo or redo
    // (false), until the connection is disconnected. A library below the
    // framework follows the selection with it.
    virtual signals::connection connectSelectionChanged(std::function<void(bool selection)> callback) = 0;
    // `callback` runs after the user's display units or unit culture
    // changed, until the connection is disconnected. Nothing here: a service
    // without an application has no units to change.
    virtual signals::connection connectUnitsChanged(std::function<void()> callback);

    // Draws `lines` (polylines in model coordinates, z the height) as the
    // markup layer `name` of the active view, in `color`, in place of what
    // that layer drew; no lines clears it. Every layer is cleared when the
    // selection of the active document changes or its view goes. False
    // without an active view, or when no line converts into the view.
    virtual bool setMarkupLayer(const std::string& name, const std::vector<std::vector<Vec3d>>& lines,
                                const Color& color) = 0;
    virtual void clearMarkupLayer(const std::string& name) = 0;
    // The names of the layers that draw something, in name order.
    virtual std::vector<std::string> markupLayers() const = 0;
};

} // namespace kvon::ModelCore
