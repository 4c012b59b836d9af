/*
 * Keeps the process-wide list of feature-update handlers and passes create and update events on to
 * them. Each event method names its phases, and dispatch takes all handlers through one phase
 * before the next begins, giving each a private copy of the change record and the shared update
 * record. The static readers unpack that change record for the handlers. Work that has to wait
 * until the event's undo step is closed goes into a queue through deferUntilStepClosed and is run
 * by runAfterStep. Neither the list nor the queue is locked, so both belong to one thread.
 */
#include "FeatureUpdateHandler.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <algorithm>
#include <typeinfo>

namespace kvon::FeatureUpdate {

const char* const ChangedFeatureIdentifierKey = "changedFeatureIdentifier";
const char* const OriginalGeomKey = "originalGeom";
const char* const ChangedGeomRegionKey = "changedGeomRegion";
const char* const StartStationKey = "startStation";
const char* const EndStationKey = "endStation";
const char* const EndStationUpdatedKey = "endStationUpdated";
const char* const HandlerContextKey = "handlerContext";

namespace {

// The output is emptied before anything is tested, so a missing key, a value that is not text or a
// blob that does not load all leave an empty geometry and not the caller's old one.
bool handlerReadGeometry(const Dom& change, const char* key, GeometryBuffer& geometry)
{
    geometry = GeometryBuffer();
    const Dom& value = change[key];
    if (!value.isString())
        return false;
    // fromHex skips characters that are not hex digits and reports no error; the isEmpty test
    // below therefore also catches text without a single digit.
    const QByteArray blob = QByteArray::fromHex(QByteArray::fromStdString(value.asString()));
    if (blob.isEmpty() || !geometry.LoadFromDaz(blob.constData(), static_cast<size_t>(blob.size()))) {
        geometry = GeometryBuffer();
        return false;
    }
    return true;
}

} // namespace

IFeatureUpdateHandler::~IFeatureUpdateHandler() = default;

void FeatureUpdateHandler::HandleEndPrimitiveFlushForCreate(const Dom&, Dom&) {}
void FeatureUpdateHandler::HandleEndPrimitiveFlushForUpdate(const Dom&, Dom&) {}
void FeatureUpdateHandler::collectUpdatedAssets(UpdatedAssetsInfo&) {}
void FeatureUpdateHandler::reset() {}

Database* FeatureUpdateHandler::database() const
{
    return m_database;
}

ClassFeatureID FeatureUpdateHandler::changedAssetId(const Dom& change)
{
    return ClassFeatureID::fromDom(change[ChangedFeatureIdentifierKey]);
}

std::wstring FeatureUpdateHandler::changedAssetGUID(const Dom& change)
{
    return QString::fromStdString(change[ChangedFeatureIdentifierKey]["guid"].asString()).toStdWString();
}

ClassType FeatureUpdateHandler::changedAssetType(const Dom& change)
{
    const Dom& type = change[ChangedFeatureIdentifierKey]["classType"];
    // The isInt test comes before the cast, so a text or a fraction in the record ends as -1 and
    // is not turned into some class type.
    return type.isInt() ? static_cast<ClassType>(type.asInt(-1)) : ClassType(-1);
}

bool FeatureUpdateHandler::changedAssetOriginalGeom(const Dom& change, GeometryBuffer& geometry)
{
    return handlerReadGeometry(change, OriginalGeomKey, geometry);
}

bool FeatureUpdateHandler::changedGeomRegion(const Dom& change, GeometryBuffer& geometry)
{
    return handlerReadGeometry(change, ChangedGeomRegionKey, geometry);
}

void FeatureUpdateHandler::changedStationInfo(const Dom& change, double& startStation, double& endStation,
                                              double& endStationUpdated)
{
    // A result of 0 can be a real station or a missing key; a caller who must tell them apart has
    // to look at the record itself.
    startStation = change[StartStationKey].asDouble(0.0);
    endStation = change[EndStationKey].asDouble(0.0);
    endStationUpdated = change[EndStationUpdatedKey].asDouble(0.0);
}

FeatureUpdateHandlerManager* FeatureUpdateHandlerManager::Instance()
{
    // Built on the first call, and only once even if threads race for it. It lives until the
    // process ends, and so do handlers that are never unregistered.
    static FeatureUpdateHandlerManager manager;
    return &manager;
}

bool FeatureUpdateHandlerManager::registerFeatureUpdateHandler(const HandlerContext& context,
                                                               const std::shared_ptr<IFeatureUpdateHandler>& handler)
{
    if (!handler)
        return false;
    // typeid of the dereferenced pointer names the handler's actual class, not the interface. Two
    // objects of one class at context 7 thus share one entry, while the same class at contexts 7
    // and 8 has two.
    const std::string library = typeid(*handler).name();
    for (Entry& entry : m_entries) {
        if (entry.context == context && entry.library == library) {
            // Replacing in place keeps the entry's turn among the handlers of its context.
            entry.handler = handler;
            return true;
        }
    }
    // upper_bound finds the place after the last entry of the same context: with contexts 2, 7, 7,
    // 10 a new 7 goes to index 3, before the 10. This works only while m_entries stays sorted by
    // context, so entries must not be added in another way.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), context,
                                     [](HandlerContext c, const Entry& e) { return c < e.context; });
    m_entries.insert(at, Entry{context, library, handler});
    return true;
}

bool FeatureUpdateHandlerManager::unregisterFeatureUpdateHandler(const HandlerContext& context,
                                                                 const std::shared_ptr<IFeatureUpdateHandler>& handler)
{
    // Matches the very object, not its class: a handler that a later registration replaced is no
    // longer found, and its successor stays.
    const auto at = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.context == context && e.handler == handler;
    });
    if (at == m_entries.end())
        return false;
    m_entries.erase(at);
    return true;
}

bool FeatureUpdateHandlerManager::hasHandler(const HandlerContext& context) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.context == context; });
}

std::vector<std::pair<HandlerContext, std::shared_ptr<IFeatureUpdateHandler>>>
FeatureUpdateHandlerManager::handlers() const
{
    std::vector<std::pair<HandlerContext, std::shared_ptr<IFeatureUpdateHandler>>> list;
    for (const Entry& entry : m_entries)
        list.emplace_back(entry.context, entry.handler);
    return list;
}

void FeatureUpdateHandlerManager::getUpdatedAssetsInfo(UpdatedAssetsInfo& info) const
{
    // The info is not cleared here, so what the caller already holds in it is added to. The base
    // class's collectUpdatedAssets adds nothing.
    for (const Entry& entry : m_entries)
        entry.handler->collectUpdatedAssets(info);
}

// Phases form the outer loop and handlers the inner one. With handlers at contexts 2 and 7,
// endFeatureCreate calls end at 2, end at 7, then flush at 2, flush at 7; a flush can thus count
// on every end phase having run.
void FeatureUpdateHandlerManager::dispatch(Database* db, const Dom& change, Dom& update,
                                           std::initializer_list<Member> phases)
{
    // Handlers write the model; that belongs to the main thread's edit.
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no main thread to compare with, and the handlers run
    // on the calling thread.
    if (app && QThread::currentThread() != app->thread()) {
        KVON_LOG(Log::Warning, "Feature-update handlers called off the main thread; none was run");
        return;
    }
    // A handler may register another while it runs: call the list as it was.
    const std::vector<Entry> entries = m_entries;
    for (Member phase : phases) {
        for (const Entry& entry : entries) {
            // A fresh copy for each call, since the caller's record is const and every handler
            // must find its own context in it. What a handler reads or sets there does not reach
            // the next one; only `update` is shared.
            Dom record = change;
            record[HandlerContextKey] = static_cast<int>(entry.context);
            // Only handlers derived from FeatureUpdateHandler have a place for the model; one that
            // implements the bare interface is called all the same, without it.
            auto* base = dynamic_cast<FeatureUpdateHandler*>(entry.handler.get());
            if (base)
                base->m_database = db;
            ((*entry.handler).*phase)(record, update);
            if (base)
                base->m_database = nullptr;
        }
    }
}

void FeatureUpdateHandlerManager::beginFeatureCreate(Database* db, const Dom& change, Dom& update)
{
    dispatch(db, change, update, {&IFeatureUpdateHandler::HandleBeginFeatureCreate});
}

void FeatureUpdateHandlerManager::endFeatureCreate(Database* db, const Dom& change, Dom& update)
{
    dispatch(db, change, update,
             {&IFeatureUpdateHandler::HandleEndFeatureCreate, &IFeatureUpdateHandler::HandleEndPrimitiveFlushForCreate});
}

void FeatureUpdateHandlerManager::beginFeatureUpdate(Database* db, const Dom& change, Dom& update)
{
    dispatch(db, change, update, {&IFeatureUpdateHandler::HandleBeginFeatureUpdate});
}

void FeatureUpdateHandlerManager::endFeatureUpdate(Database* db, const Dom& change, Dom& update)
{
    dispatch(db, change, update,
             {&IFeatureUpdateHandler::HandleEndFeatureUpdate, &IFeatureUpdateHandler::HandleEndPrimitiveFlushForUpdate});
}

bool FeatureUpdateHandlerManager::deferUntilStepClosed(Database* db, const std::string& key,
                                                       std::function<void()> work)
{
    if (!db || !work)
        return false;
    // Model and key must both match, so two models may each have work waiting under the same key.
    if (std::any_of(m_afterStep.begin(), m_afterStep.end(),
                    [&](const AfterStep& waiting) { return waiting.db == db && waiting.key == key; }))
        return false;
    // The model pointer is neither owned nor followed here; it only tells whose work this is.
    m_afterStep.push_back({db, key, std::move(work)});
    return true;
}

int FeatureUpdateHandlerManager::runAfterStep(Database* db)
{
    // A work may edit the model and raise events that leave more.
    std::vector<AfterStep> now = std::move(m_afterStep);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. This has to
    // happen before the loop, because work left by a running work lands in m_afterStep and must
    // survive.
    m_afterStep.clear();
    int run = 0;
    for (AfterStep& waiting : now) {
        // Skipped work dies with `now`: if A, B, A are queued, a call for A runs two works,
        // returns 2 and discards the one for B.
        if (waiting.db != db)
            continue;
        waiting.work();
        ++run;
    }
    return run;
}

int FeatureUpdateHandlerManager::workAfterStep(Database* db) const
{
    return static_cast<int>(std::count_if(m_afterStep.begin(), m_afterStep.end(),
                                          [db](const AfterStep& waiting) { return waiting.db == db; }));
}

} // namespace kvon::FeatureUpdate
