/*
 * Stands in for the water utility services in tests. Edits run against the database in db and are
 * committed there, while picked features, step names and markup lines are kept in plain members
 * for a test to inspect. Many of the other overrides give a fixed answer such as empty, null or
 * false. Both edit paths need db to be set first; without it they return false and never call the
 * edit.
 */
#pragma once

#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Math/Color.h>

#include <QString>

#include <map>
#include <set>
#include <string>
#include <vector>

// The application's drainage edit: runs the writes, closes them into one
// named step of the model; markup layers are kept by name. Not in an
// anonymous namespace: the fixtures hold it.
class InletManholeWaterServices : public kvon::ModelCore::IWaterUtilityServices {
public:
    // Borrowed, not owned: the test keeps the database alive for as long as edits can run.
    kvon::Database* db = nullptr;
    int edits = 0;

    bool editDrainageStructures(const std::function<bool()>& run) override
    {
        // Counted before the checks, so a refused edit, or one without a database, adds one too.
        ++edits;
        // The writes come first; a false from run() skips the commit.
        return db && run() && db->CommitChanges("Edit drainage structure", 0);
    }
    // The named steps recorded, in order.
    std::vector<std::wstring> steps;
    // The parameter hides the counter of the same name, so these edits are not counted. An empty
    // function is refused rather than called.
    bool recordUndoStep(const std::wstring& text, const std::function<bool()>& edits) override
    {
        if (!db || !edits || !edits() || !db->CommitChanges(QString::fromStdWString(text).toStdString(), 0))
            return false;
        // Reached only after a successful commit, so a failed edit leaves no name here.
        steps.push_back(text);
        return true;
    }

    std::shared_ptr<ContentManagement::ContentLibrary> contentLibrary() const override { return nullptr; }
    std::string formatValue(const double&, kvon::UnitType, bool, bool, int) const override { return {}; }
    bool isShapeTypesExtended() const override { return false; }
    bool isEntranceTypesExtended() const override { return false; }
    bool isCatalogContentEnabled() const override { return false; }
    bool isDebugPavementDrainage() const override { return false; }
    void signalClassesChanged(const std::set<kvon::ClassID>&) override {}
    void signalFeaturesChanged(const std::vector<kvon::ClassFeatureID>&) override {}
    void regenerate(const std::map<short, std::vector<kvon::BBox2d>>*) override {}
    void addOutOfDateSubset(kvon::Database*, const kvon::ClassID&, const fdo::Expression*) override {}
    std::wstring translate(const char*, const char* text) const override
    {
        return QString::fromUtf8(text).toStdWString();
    }
    bool inletAnalysis = true;
    bool isInletAnalysisEnabled() const override { return inletAnalysis; }
    bool isPipeAnalysisEnabled() const override { return false; }
    bool isOutfallsEnabled() const override { return false; }
    bool findElevation(kvon::Vec3d&) const override { return false; }
    bool isRainfallManagerEnabled() const override { return true; }
    bool isDrainageBasinDesignEnabled(kvon::Database*) const override { return false; }
    std::wstring customizedContentFolder() const override { return {}; }
    void setCustomizedContentFolder(const std::wstring&) override {}
    std::vector<kvon::ClassFeatureID> selectedFeatures() const override { return {}; }
    // What was asked to be selected, in order.
    std::vector<kvon::ClassFeatureID> picked;
    bool selectFeature(const kvon::ClassFeatureID& feature) override
    {
        picked.push_back(feature);
        return true;
    }
    signals::connection connectSelectionChanged(std::function<void(bool)>) override { return {}; }
    // The layers as the view would draw them, by name.
    std::map<std::string, std::vector<std::vector<kvon::Vec3d>>> layers;
    bool setMarkupLayer(const std::string& name, const std::vector<std::vector<kvon::Vec3d>>& lines,
                        const kvon::Color&) override
    {
        // Setting a layer again replaces its lines; the colour is not kept.
        layers[name] = lines;
        return true;
    }
    void clearMarkupLayer(const std::string& name) override { layers.erase(name); }
    std::vector<std::string> markupLayers() const override
    {
        std::vector<std::string> names;
        // The map iterates by key, so the names come out sorted, not in the order they were set.
        for (const auto& layer : layers)
            names.push_back(layer.first);
        return names;
    }
};
