#pragma once

// The terrain library's entry point. The library works on one model at a
// time: whoever prepares a model (the document while it binds one) points it
// at that model's database and folders, and points it away again afterwards.
//
// The current model is process-wide and guarded by a mutex; readers get a
// consistent snapshot of database and folders.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Tin/PadGrading.h>
#include <Oriv_Tin/SamplePointData.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvon {

class Database;
class GeometryBuffer;
class GradingSchema;
class ITerrainOperationDaylightProvider;
class ITerrainOperationFootprintProvider;
class TerrainOperation;
class TileMeshGenerator;

// The kinds of terrain operation (TerrainOperation::Kind); 0 stands for any
// kind in a filter.
enum TerrainOperationType : int {
    TerrainOperationType_Any = 0,
    TerrainOperationType_Grading = 1,
    TerrainOperationType_CutOut = 2,
};

// Which terrain a query reads: 1 the ground with the terrain operations
// applied; 0 the ground as surveyed, without them.
enum TerrainType : int { TerrainType_Surveyed = 0, TerrainType_Graded = 1 };

class TerrainAPI {
public:
    struct CurrentModel {
        Database* db = nullptr;
        std::wstring modelDataFolder;
        std::wstring resourceDataFolder;
        std::wstring resourceCacheFolder;
    };

    // A null database (with empty folders) means no current model.
    static void setCurrentDbAndFolders(Database* db, const std::wstring& modelDataFolder,
                                       const std::wstring& resourceDataFolder,
                                       const std::wstring& resourceCacheFolder);
    static CurrentModel getCurrentModel();
    static Database* getCurrentDb();
    // The model's terrain may have changed (an edit, an undo, a data source
    // switched): every object reads that model's ground again on its next
    // query. Any thread.
    static void terrainChanged(const Database* db);

    // Which terrain operations a query or removal speaks for: those filed
    // under `owner` (a part of -1 stands for the feature and all its parts;
    // an owner naming no feature matches nothing); with mode 1 only the one
    // named `name`. A box keeps those whose area meets it; an empty box and
    // type 0 do not narrow the choice.
    struct OperationFilter {
        OperationFilter() = default;
        OperationFilter(const ObjectInfo& owner, int mode, const std::wstring& name, const BBox2d& box,
                        TerrainOperationType type)
            : owner(owner), mode(mode), name(name), box(box), type(type)
        {
        }
        ObjectInfo owner;
        int mode = 0;
        std::wstring name;
        BBox2d box;
        TerrainOperationType type = TerrainOperationType_Any;
    };

    // Works on the current model. One thread at a time per object: it reads
    // the model's ground once, on first use, and keeps it.
    TerrainAPI();
    // Works on that model (null: none), whichever is current; the database
    // must outlive the object.
    explicit TerrainAPI(Database* db);
    ~TerrainAPI();
    TerrainAPI(const TerrainAPI&) = delete;
    TerrainAPI& operator=(const TerrainAPI&) = delete;

    // The terrain of its model (the current one unless bound): its elevation grid and rasters
    // (where they reach) with, for type 1, its terrain operations applied
    // in the order they were added. Elevation queries read the model on the
    // calling thread; without a model, or where there is no terrain, they
    // answer false.
    bool fitElevation(Vec3d& point, TerrainType type) const;
    // The samples that have terrain under them, in input order, z set to it
    // and `isSet` true. False without a model (`answer` emptied).
    bool sampleElevations(const SamplePointData& samples, SamplePointData& answer, TerrainType type) const;

    // Files an operation under its owner in its model (an undoable
    // change of the model, like the owner's own) and answers its new name,
    // by which a filter of mode 1 finds it; empty without a model,
    // for a read-only one, for an operation without geometry or an invalid
    // owner. The three texts are kept with it; a lower priority applies
    // earlier, -1 in the order of adding.
    std::wstring addOperation(const ObjectInfo& owner, const TerrainOperation& operation, const std::wstring& text1,
                              const std::wstring& text2, const std::wstring& text3, int priority);
    // Files a building pad's grading: one operation per face that `schema`
    // lays out round `outline` (its 3-D polygon at the pad's elevation) on
    // `ground`, each under the pad's part of that face. False when the
    // grading makes no face or a face cannot be filed (what was filed
    // stays: the caller's undo step takes it back). `extent` is widened by
    // the ground the faces reach.
    bool addPadGrading(const ClassFeatureID& pad, const GeometryBuffer& outline, const GradingSchema& schema,
                       const PadGrading::Ground& ground, BBox2d* extent = nullptr);
    // The operation of that name takes the parameters and geometry of
    // `operation` (an undoable change, as filing); false when there is no
    // such operation, no model, or it cannot be written.
    bool updateOperation(const std::wstring& name, const TerrainOperation& operation);
    // The names of the matching operations, in the order they apply.
    std::vector<std::wstring> operationNames(const OperationFilter& filter) const;
    std::vector<std::wstring> queryOperations(const OperationFilter& filter) const { return operationNames(filter); }
    // The operation of that name rebuilt from the model; null when there is
    // none (or no model).
    std::shared_ptr<TerrainOperation> queryOperation(const std::wstring& name) const;
    // The footprints and daylight lines of the gradings filed under a
    // feature, read from the model at each request; null without a model.
    std::shared_ptr<ITerrainOperationFootprintProvider> createFootprintProvider(const ClassFeatureID& owner) const;
    std::shared_ptr<ITerrainOperationDaylightProvider> createDaylightProvider(const ClassFeatureID& owner) const;
    // The plan area the matching operations shape (an empty box when none
    // matches); an empty optional when there is no model or it cannot be
    // read.
    std::optional<BBox2d> getTerrainOperationExtents(const OperationFilter& filter) const;
    // True when the matching operations are gone (also when none matched);
    // false without a model or when the model could not be written.
    bool removeOperations(const OperationFilter& filter);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvon
