#include "TerrainModelSessionModule.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Signals/signals.h>

#include <Oriv_CoreAPI/TerrainUpdateEventHandler.h>
#include <Oriv_Platform/Services/EventManager.h>
#include <Oriv_Tessaly/TerrainAPI.h>

#include <QMetaObject>

#include <vector>

namespace kvon {

namespace {
const char* const kTerrainGenerateStartEvent = "ModelGenerateStart";
}

struct TerrainModelSessionModule::Record {
    // Shared with the connected functions: one still running on another
    // thread when the module unloads keeps the handler until it returns.
    std::shared_ptr<TerrainUpdateEventHandler> handler;
    std::vector<int> eventRegistrations;
    std::vector<QMetaObject::Connection> qtConnections;
    signals::connections signalConnections;

    // The model's notifications may run on another thread: no call may be
    // running through them once the handler goes.
    ~Record() { signals::disconnect_all(signalConnections, true); }
};

TerrainModelSessionModule::TerrainModelSessionModule() : d(std::make_unique<Record>()) {}

TerrainModelSessionModule::~TerrainModelSessionModule() = default;

TerrainUpdateEventHandler* TerrainModelSessionModule::handler() const
{
    return d->handler.get();
}

void TerrainModelSessionModule::onLoad()
{
    KvonModel* m = model();
    if (!m)
        return;
    TerrainAPI::setCurrentDbAndFolders(m->Db(), m->getModelDataFolder(), m->getResourceDataFolder(),
                                       m->getResourceCacheFolder());
    d->handler = std::make_shared<TerrainUpdateEventHandler>(*m);
    const std::shared_ptr<TerrainUpdateEventHandler> handler = d->handler;

    d->eventRegistrations.push_back(EventManager::instance().registerToEvent(
        kTerrainGenerateStartEvent,
        [m, handler](void* payload) {
            if (!payload || !m->isTessalyMode())
                return;
            const auto* record = static_cast<const ModelGenerationRecord*>(payload);
            // Another model's generation is none of this handler's business.
            if (record->db == m->Db())
                handler->onCityRefresh(record->areas);
        },
        false));

    d->qtConnections.push_back(QObject::connect(
        m, &KvonModel::UndoCommitted, m,
        [m, handler] {
            if (m->isTessalyMode())
                handler->onChangeCommitted();
        },
        Qt::DirectConnection));

    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* active = app ? app->ActiveDocument() : nullptr;
    if (active && active->Model() == m)
        d->qtConnections.push_back(
            QObject::connect(active, &KvonDocument::UndoStarting, active, [handler] { handler->onUndo(); },
                             Qt::DirectConnection));

    d->signalConnections += m->dataSourceChanged.connect([m, handler] {
        if (m->isTessalyMode())
            handler->onDataSourceChanged();
    });
    d->signalConnections += m->rolledBack.connect([m, handler](const DiffStat& stat) {
        if (m->isTessalyMode())
            handler->onFeatureRolledback(stat);
    });
}

void TerrainModelSessionModule::onUnload()
{
    signals::disconnect_all(d->signalConnections, false);
    for (const QMetaObject::Connection& c : d->qtConnections)
        QObject::disconnect(c);
    d->qtConnections.clear();
    for (int id : d->eventRegistrations)
        EventManager::instance().unregisterToEvent(kTerrainGenerateStartEvent, id);
    d->eventRegistrations.clear();
    d->handler.reset();
    TerrainAPI::setCurrentDbAndFolders(nullptr, std::wstring(), std::wstring(), std::wstring());
}

} // namespace kvon
