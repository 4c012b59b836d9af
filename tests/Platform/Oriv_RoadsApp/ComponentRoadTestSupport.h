/*
 * Builds a committed road in a sample model and answers the view, document and app interfaces with
 * one recording object, so a test can check both what was stored and what would have been shown.
 * The fixture's SetUp writes the road first and hands its id and the database to Host last; Host
 * calls that reach the database need that to have happened. A step goes through undoCheckpoint to
 * a database commit, and the queued task signals the changed classes only once that succeeded.
 * Preview, tip and update calls leave counters and maps behind for the test to read. In the other
 * direction, stored() builds a new model from the database at each call.
 */
#pragma once

// A component road in a real model file: the store's sample model with a
// constrained definition whose design geometry runs 100 units east, and a
// host that commits each controller edit as an undo step of that file and
// reads assemblies from the shipped styles library.

#include <common/SampleModelDir.h>

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_RoadsApp/ComponentModel/IApp.h>
#include <Oriv_RoadsApp/ComponentModel/IDoc.h>
#include <Oriv_RoadsApp/ComponentModel/IView.h>

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace componentroadtest {

namespace cm = kvon::ComponentModel;

// The id may hold a slash and then names a subfolder: "Component/Two Lane Urban" becomes that file
// under the styles folder. The folder macro must be a string literal, as QStringLiteral takes
// nothing else.
inline std::wstring shippedStyle(const std::wstring& id)
{
    return QStringLiteral(ORIV_SHIPPED_STYLES).toStdWString() + L"/" + id + L".PraxItem";
}

// One object plays all three roles, so what a controller does through any of them ends up in one
// place. It does not own the database; the fixture does and must keep it open meanwhile.
class Host : public cm::IView, public cm::IDoc, public cm::IApp {
public:
    kvon::Database* database() const override { return db; }
    int64_t activeRoadDefinition() const override { return road; }
    // With refuseSteps set this fails before touching the database, which lets a test take the
    // path of a failed commit; the pending changes are then still uncommitted.
    bool undoCheckpoint(const std::wstring& text, int undoType) override
    {
        return !refuseSteps && db->CommitChanges(QString::fromStdWString(text).toStdString(), undoType);
    }
    void signalFeaturesChanged(short classID) override { signalled.push_back(classID); }
    // Closes the step when first run, as the tool does on its queued pass;
    // later runs find it closed.
    UndoCheckpointTask makeUndoCheckpointTask(const std::set<short>& classes, const std::wstring& text, int undoType,
                                              std::function<void()> onFailed) override
    {
        // Shared, since copying a std::function copies its lambda: with a plain bool each copy of
        // the task could close the step once more.
        auto closed = std::make_shared<bool>(false);
        // Text and classes are captured by value because the task may run after the caller's
        // references are gone. The host is captured by pointer and must outlive the task.
        return [this, classes, text, undoType, onFailed, closed] {
            // The flag is set before the commit is tried, so a failed step is not tried again and
            // onFailed runs at most once.
            if (std::exchange(*closed, true))
                return;
            if (!undoCheckpoint(text, undoType)) {
                onFailed();
                return;
            }
            for (short classID : classes)
                signalFeaturesChanged(classID);
        };
    }
    void showTip(TipKind kind, const std::wstring& text) override { tips.emplace_back(kind, text); }
    void showPersistentTip(const std::wstring& text, TipKind kind) override
    {
        tips.emplace_back(kind, text);
        persistentTip = text;
    }
    void showTimedTip(const std::wstring& text, TipKind kind, int) override { tips.emplace_back(kind, text); }
    // Clears the persistent tip only; the list of tips stays as a history of everything shown.
    void hideTip() override { persistentTip.clear(); }
    // What the road's tool configuration would name.
    void loadToolColours(ToolColours& colours) override
    {
        // Overwrites the configured keys and leaves the other colours as the caller passed them
        // in.
        for (const auto& [key, colour] : configuredColours)
            colours[key] = colour;
    }
    bool assemblyReferences(const std::wstring& styleId, kvon::Dom& references) const override
    {
        kvon::Dom style;
        if (styleId.empty() || !kvon::DomReaderJson::FromFilename(shippedStyle(styleId), style))
            return false;
        // The output is assigned even when it turns out not to be an array, so callers must go by
        // the result.
        references = style["EmbeddedData"]["references"];
        return references.isArray();
    }
    std::wstring roadAssemblyStyle() const override { return L"Component/Two Lane Urban"; }
    // Saved as the model's styles library keeps it: a file of the model's folder.
    bool saveAssemblyStyle(const std::wstring& styleId, const kvon::Dom& references) override
    {
        saved[styleId] = references;
        return kvon::SideFile::WriteJson(savedStylePath(styleId), references);
    }
    bool styleExists(const std::wstring& styleId) const override
    {
        // The road's own assembly style counts as existing without having been saved.
        return saved.count(styleId) > 0 || styleId == roadAssemblyStyle();
    }
    std::wstring savedStylePath(const std::wstring& styleId) const
    {
        // Joined without a separator, so FilesPath() has to end with one.
        return db->FilesPath() + L"content/Styles/" + styleId + L".PraxItem";
    }

    // The preview as a view would hold it: shapes by key with their
    // triangle count and visibility; a redraw counted per bracket end.
    struct PreviewShape {
        // Number of points handed in, not of triangles; a cylinder is recorded as 1.
        size_t points = 0;
        bool visible = true;
        kvon::Color colour;
    };
    void beginPreviewUpdate() override { ++depth; }
    void endPreviewUpdate() override
    {
        // Brackets may nest: begin, begin, end, end takes the depth 1, 2, 1, 0 and counts one
        // redraw. An end without a begin is set back to 0, so that the next bracket still
        // balances.
        if (--depth <= 0) {
            depth = 0;
            ++redraws;
        }
    }
    void setPreviewTriangles(const std::wstring& key, const std::vector<kvon::Vec3f>& points,
                             const kvon::Color& colour, double) override
    {
        // Replaces the whole entry, so a hidden shape becomes visible again when it is set anew.
        preview[key] = {points.size(), true, colour};
        lastTriangles = points;
    }
    void setPreviewCylinder(const std::wstring& key, const kvon::Vec3f&, const kvon::Vec3f&, const kvon::Vec2f&,
                            const kvon::Color&, double) override
    {
        preview[key] = {1, true, kvon::Color()};
    }
    void removePreviewShape(const std::wstring& key) override { preview.erase(key); }
    void showPreviewShape(const std::wstring& key) override
    {
        // Looked up first because operator[] would add an empty shape for an unknown key, and the
        // map would then show a shape nobody set.
        if (preview.count(key))
            preview[key].visible = true;
    }
    void hidePreviewShape(const std::wstring& key) override
    {
        if (preview.count(key))
            preview[key].visible = false;
    }
    void showStationLabel(const kvon::Vec3d&, double station) override { label = station; }
    void hideStationLabel() override { label.reset(); }
    bool initializeGizmos() override
    {
        ++gizmoSetUps;
        return true;
    }
    bool releaseGizmos() override { return true; }
    // The road runs east from the origin: right of it is south.
    bool roadPointAt(double station, double offset, kvon::Vec3d& local) const override
    {
        if (station < 0.0 || station > 100.0)
            return false;
        // Offsets count positive to the right and y points north, hence the sign: station 20,
        // offset 3 is (20, -3). The bounds 0..100 match the alignment made in SetUp.
        local = kvon::Vec3d(station, -offset, 0.0);
        return true;
    }
    bool roadLocationAtPoint(const kvon::Vec3d& world, double& station, double& offset) const override
    {
        // The inverse of roadPointAt: (20, -3) gives station 20, offset 3. Both values are written
        // even for a point beyond the ends, where the result is false.
        station = world.x;
        offset = -world.y;
        return station >= 0.0 && station <= 100.0;
    }
    uint64_t previewOption(const std::wstring& name, uint64_t defaultValue) override
    {
        // emplace keeps an existing entry, so a value the test put in beforehand wins over the
        // default. Otherwise the first default asked for is recorded and returned from then on.
        return options.emplace(name, defaultValue).first->second;
    }
    std::wstring previewOptionText(const std::wstring&, const std::wstring& defaultValue) override
    {
        return defaultValue;
    }
    bool componentModelSetting(const std::wstring&, bool defaultValue) const override { return defaultValue; }
    std::wstring messageText(const std::wstring& key, const std::vector<std::wstring>&) const override
    {
        // Gives the key instead of a wording, so a test can tell which message was chosen; the
        // arguments are dropped.
        return L"<" + key + L">";
    }
    // Cuts off the fraction rather than rounding: 12.9 becomes "12".
    std::wstring formatStation(double station) const override { return std::to_wstring(int(station)); }
    bool streetStyleZones(std::vector<StreetStyleZone>& zones) const override
    {
        zones = streetZones;
        return !zones.empty();
    }
    bool sectionExtent(const std::wstring& styleId, double& left, double& right) const override
    {
        const auto known = extents.find(styleId);
        // An unknown style leaves both outputs untouched.
        if (known == extents.end())
            return false;
        std::tie(left, right) = known->second;
        return true;
    }
    int addAnnotation(AnnotationRequest) override { return InvalidAnnotation; }
    bool updateAnnotation(int, AnnotationRequest) override { return false; }
    bool removeAnnotation(int) override { return false; }
    bool currentCamera(kvon::Vec3d&, kvon::Vec3d&, kvon::Vec3d&) const override { return false; }
    void setCamera(const kvon::Vec3d&, const kvon::Vec3d&, const kvon::Vec3d&) override {}
    void zoomToOverview(const kvon::BBox3d&) override {}
    void flyToLocation(const kvon::Vec3d&, const kvon::Vec3d&, const kvon::Vec3d&) override {}
    void zoomToExtent(const kvon::BBox3d&) override {}
    // Updates started and committed, as the road's tiles would be drawn again.
    kvon::BBox2d startRoadModelUpdate() override
    {
        ++updatesStarted;
        updating = true;
        return kvon::BBox2d();
    }
    bool commitRoadModelUpdates(const ChangedAreas&) override
    {
        // Only a commit that follows a start counts: start, commit, commit gives one committed
        // update, and the second commit returns false.
        const bool was = updating;
        updating = false;
        updatesCommitted += was ? 1 : 0;
        return was;
    }
    bool commitRoadModelUpdatesForClasses(std::set<short>& classes) override
    {
        // Must come before the commit, which clears the flag; afterwards the road's class would
        // never be added.
        if (updating)
            classes.insert(roadClass);
        return commitRoadModelUpdates({});
    }
    void generateModel(const ChangedAreas&) override {}

    kvon::Database* db = nullptr;
    int64_t road = -1;
    int depth = 0;
    int redraws = 0;
    int gizmoSetUps = 0;
    int updatesStarted = 0;
    int updatesCommitted = 0;
    bool updating = false;
    bool refuseSteps = false;
    short roadClass = 52;
    // In the order signalled, with repeats kept, so a class signalled twice shows.
    std::vector<short> signalled;
    // Empty while no label is shown, which keeps a hidden label apart from one at station 0.
    std::optional<double> label;
    std::map<std::wstring, PreviewShape> preview;
    std::vector<kvon::Vec3f> lastTriangles;
    std::map<std::wstring, uint64_t> options;
    ToolColours configuredColours;
    std::vector<std::pair<TipKind, std::wstring>> tips;
    // The tip shown to stay, until hidden.
    std::wstring persistentTip;
    std::map<std::wstring, kvon::Dom> saved;
    std::vector<StreetStyleZone> streetZones;
    std::map<std::wstring, std::pair<double, double>> extents; // per style id
};

class ComponentRoadFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-built
        // model.
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        db = sample.open();
        ASSERT_TRUE(db) << sample.error.toStdString();
        // The class has to exist before a definition can be inserted; a negative result means it
        // could not be made.
        ASSERT_GE(kvon::DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(db.get()), 0);
        kvon::DesignGeometryDef geometry;
        // Two points 100 units apart along x; the host's station bounds repeat this length and
        // must change with it.
        geometry.getConstraintManager()->horizontal() =
            kvon::DesignGeom::HAlignment({kvon::Vec2d(0, 0), kvon::Vec2d(100, 0)});
        geometry.setReferencePoint(kvon::Vec3d(500100, 5500100, 0), db.get());
        kvon::ConstrainedDefinition definition(db.get());
        definition.setGuid(geometry.getGuid());
        definition.set(kvon::ConstrainedDefinition::_AssetType(), L"Road");
        definition.set(kvon::DesignGeometryFeaturizerBase::_DesignGeometry(),
                       fdo::Value(geometry.toDom().ToJson()));
        host.road = definition.insert();
        ASSERT_GT(host.road, 0);
        // Committed on its own, so that the steps of a test hold only the changes the test made.
        ASSERT_TRUE(db->CommitChanges("Add road", 0));
        host.db = db.get();
    }

    // The stored components as the next tool would read them.
    cm::ComponentRoadModel stored()
    {
        cm::ComponentRoadModel model;
        kvon::Dom assembly;
        host.assemblyReferences(host.roadAssemblyStyle(), assembly);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns a model.
        EXPECT_TRUE(cm::ComponentRoadStore::load(db.get(), host.road, assembly, model));
        return model;
    }

    // Members are destroyed in reverse order: the host with its plain pointer goes first, then the
    // database, and the sample model it was opened from last. Reordering them would break that.
    oriv::test::SampleModelDir sample;
    std::unique_ptr<kvon::Database> db;
    Host host;
};

// A section as "Lane<" (left), "Lane>" (right), "~" marking a mirrored one.
inline std::string describe(const kvon::Dom& section)
{
    std::string text;
    for (const kvon::Dom& r : section.array()) {
        std::string definition = r["definition"].asString();
        // Keeps what follows the first slash: "ComponentDefinition/Lane" becomes "Lane". Without a
        // slash, npos + 1 wraps to 0 and the whole name stays.
        definition = definition.substr(definition.find('/') + 1);
        // Any side other than "left" is written as ">", a missing one included.
        text += (text.empty() ? "" : ",") + definition + (r["side"].asString() == "left" ? "<" : ">")
                + (r["flipped"].asBool() ? "~" : "");
    }
    return text;
}

} // namespace componentroadtest
