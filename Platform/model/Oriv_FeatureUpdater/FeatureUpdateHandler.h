#pragma once

// Handlers that keep dependent features (bridges, tunnels, culverts) in step
// with a road: the feature updater raises a begin and an end event around
// each road it creates or updates, and hands every registered handler, in
// context order, the change record (what changed) and one update record
// that the handlers of the event share. Main thread, inside the caller's
// model change, so what a handler writes is undone with the edit.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Database;
class GeometryBuffer;

namespace ModelCore {
class IFeature;
}

namespace FeatureUpdate {

// Where a handler stands in the order of an event; the numbers are fixed
// (the bridge library's at 2, 7, 8 and 10, the water library's at 4 and 6).
enum class HandlerContext : int {};
// The bridge handler's: where a road's bridges are laid anew.
constexpr HandlerContext BridgeHandlerContext{7};

// The features handlers changed, by class number.
struct UpdatedAssetsInfo {
    std::map<short, std::vector<std::shared_ptr<ModelCore::IFeature>>> updatedAssets;
};

// Keys of the change record the feature updater writes.
extern const char* const ChangedFeatureIdentifierKey; // {"classId", "featureId", "guid", "classType"}
extern const char* const OriginalGeomKey;             // the store's geometry blob as hex text
extern const char* const ChangedGeomRegionKey;        // the same
extern const char* const StartStationKey;
extern const char* const EndStationKey;
extern const char* const EndStationUpdatedKey;
extern const char* const HandlerContextKey;

class IFeatureUpdateHandler {
public:
    virtual ~IFeatureUpdateHandler();

    virtual void HandleBeginFeatureCreate(const Dom& change, Dom& update) = 0;
    virtual void HandleEndFeatureCreate(const Dom& change, Dom& update) = 0;
    virtual void HandleBeginFeatureUpdate(const Dom& change, Dom& update) = 0;
    virtual void HandleEndFeatureUpdate(const Dom& change, Dom& update) = 0;
    virtual void HandleEndPrimitiveFlushForCreate(const Dom& change, Dom& update) = 0;
    virtual void HandleEndPrimitiveFlushForUpdate(const Dom& change, Dom& update) = 0;
    // Adds the classes the handler changed since its last reset.
    virtual void collectUpdatedAssets(UpdatedAssetsInfo& info) = 0;
    virtual void reset() = 0;
};

// The base the libraries' handlers derive from: the flush phases do
// nothing, and the readers of the change record.
class FeatureUpdateHandler : public IFeatureUpdateHandler {
public:
    void HandleEndPrimitiveFlushForCreate(const Dom& change, Dom& update) override;
    void HandleEndPrimitiveFlushForUpdate(const Dom& change, Dom& update) override;
    void collectUpdatedAssets(UpdatedAssetsInfo& info) override;
    void reset() override;

    // The model of the event being handled; null outside an event.
    Database* database() const;

    // The changed feature; invalid, empty or -1 when the record lacks it.
    static ClassFeatureID changedAssetId(const Dom& change);
    static std::wstring changedAssetGUID(const Dom& change);
    static ClassType changedAssetType(const Dom& change);
    // Its geometry before the change and the region the change touched;
    // false (and `geometry` left empty) when the record holds none.
    static bool changedAssetOriginalGeom(const Dom& change, GeometryBuffer& geometry);
    static bool changedGeomRegion(const Dom& change, GeometryBuffer& geometry);
    // The stretch of the road that changed; each 0 when absent.
    static void changedStationInfo(const Dom& change, double& startStation, double& endStation,
                                   double& endStationUpdated);

private:
    friend class FeatureUpdateHandlerManager;
    Database* m_database = nullptr;
};

// The process-wide register of handlers: one per context and library (the
// handler's class), so a library that registers again replaces its own.
class FeatureUpdateHandlerManager {
public:
    static FeatureUpdateHandlerManager* Instance();

    // False for a null handler; otherwise the handler is kept and called
    // for every event, in context order.
    bool registerFeatureUpdateHandler(const HandlerContext& context,
                                      const std::shared_ptr<IFeatureUpdateHandler>& handler);
    bool unregisterFeatureUpdateHandler(const HandlerContext& context,
                                        const std::shared_ptr<IFeatureUpdateHandler>& handler);

    // Whether any handler is registered at that context.
    bool hasHandler(const HandlerContext& context) const;
    // The registered handlers in the order they are called.
    std::vector<std::pair<HandlerContext, std::shared_ptr<IFeatureUpdateHandler>>> handlers() const;
    // What the handlers changed in the last event.
    void getUpdatedAssetsInfo(UpdatedAssetsInfo& info) const;

    // The events; `update` is shared by all handlers of the event. Each
    // handler sees "handlerContext" = its own context in the change record.
    void beginFeatureCreate(Database* db, const Dom& change, Dom& update);
    void endFeatureCreate(Database* db, const Dom& change, Dom& update);
    void beginFeatureUpdate(Database* db, const Dom& change, Dom& update);
    void endFeatureUpdate(Database* db, const Dom& change, Dom& update);

    // Work a handler leaves for after the road's undo step is closed: what
    // must be a step of its own (a new road's drainage) cannot be written
    // inside the road's commit. Whoever closes the step (the draw tool)
    // calls runAfterStep on the main thread; nothing polls for it. A work
    // whose key already waits for that model is not left again (a creation
    // heard twice); false then, or for no model or work.
    bool deferUntilStepClosed(Database* db, const std::string& key, std::function<void()> work);
    // Runs the work left for `db`, in the order it was left (work left while
    // it runs waits for the next step); work left for another model is
    // dropped, its step having closed without it. The number of works run.
    int runAfterStep(Database* db);
    // How many works wait for `db`'s step.
    int workAfterStep(Database* db) const;

private:
    using Member = void (IFeatureUpdateHandler::*)(const Dom&, Dom&);
    void dispatch(Database* db, const Dom& change, Dom& update, std::initializer_list<Member> phases);

    struct Entry {
        HandlerContext context;
        std::string library;
        std::shared_ptr<IFeatureUpdateHandler> handler;
    };
    std::vector<Entry> m_entries; // ordered by context, then by registration
    struct AfterStep {
        Database* db;
        std::string key;
        std::function<void()> work;
    };
    std::vector<AfterStep> m_afterStep;
};

} // namespace FeatureUpdate
} // namespace kvon
