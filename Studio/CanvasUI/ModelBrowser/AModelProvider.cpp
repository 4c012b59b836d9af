#include "AModelProvider.h"

#include "ModelBrowserUtils.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/MainThread.h>
#include <Oriv_Platform/Tasks.h>

#include <QObject>

namespace kvon {

AModelProvider::AModelProvider() = default;

AModelProvider::~AModelProvider()
{
    m_alive->store(false);
    for (const QMetaObject::Connection& connection : m_qtConnections)
        QObject::disconnect(connection);
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
    resetCompleted.disconnect_all(true);
    dataRemoved.disconnect_all(true);
    dataUpdated.disconnect_all(true);
    dataAdded.disconnect_all(true);
}

void AModelProvider::reset()
{
    m_resetFinished.exchange(false);
    m_canceled.exchange(false);
    initMruList();
    const std::wstring name = L"Reset Provider " + Utf8ToW(id());
    // The previous task is dropped, not awaited: the owner cancels first.
    m_resetFuture = Tasks::Run(name, [this] { resetImpl(); });
}

void AModelProvider::cancel()
{
    m_canceled.exchange(true);
    if (m_resetFuture.valid())
        m_resetFuture.wait();
}

bool AModelProvider::isCanceled() const
{
    return m_canceled.load();
}

bool AModelProvider::resetFinished() const
{
    return m_resetFinished.load();
}

void AModelProvider::initMruList()
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    const QString key = QStringLiteral("Mru.Cities");
    for (const QString& entry : app->GetMRUStringList(key)) {
        const std::wstring path = entry.toStdWString();
        if (File::Exists(path))
            m_mruModels.insert(path);
        else
            app->UpdateMRUList(key, entry, 8, true);
    }
}

void AModelProvider::getMRUModels(Records& records) const
{
    for (const std::wstring& path : m_mruModels) {
        std::shared_ptr<ModelData> record = ModelBrowserUtils::CreateLocalModelData(path);
        record->type = static_cast<ModelType>(record->type | RecentlyUsed);
        records.push_back(std::move(record));
    }
}

bool AModelProvider::isInMRUList(const std::wstring& path) const
{
    return m_mruModels.count(path) != 0;
}

AModelProvider::Records AModelProvider::cloneData(const Records& records)
{
    Records copies;
    copies.reserve(records.size());
    for (const std::shared_ptr<ModelData>& record : records) {
        if (!record)
            copies.push_back(nullptr);
        else if (const auto* fendra = dynamic_cast<const FendraModelData*>(record.get()))
            copies.push_back(std::make_shared<FendraModelData>(*fendra));
        else
            copies.push_back(std::make_shared<ModelData>(*record));
    }
    return copies;
}

void AModelProvider::emitOnMainThread(DataSignal AModelProvider::*signal, const Records& records)
{
    Records copies = cloneData(records);
    if (MainThread::CurrentThreadIsMainThread()) {
        (this->*signal).emit(true, copies);
        return;
    }
    std::shared_ptr<std::atomic<bool>> alive = m_alive;
    MainThread::InvokeAsync([this, alive, signal, copies = std::move(copies)] {
        if (alive->load())
            (this->*signal).emit(true, copies);
    });
}

void AModelProvider::signalDataAdded(const Records& records)
{
    emitOnMainThread(&AModelProvider::dataAdded, records);
}

void AModelProvider::signalDataUpdated(const Records& records)
{
    emitOnMainThread(&AModelProvider::dataUpdated, records);
}

void AModelProvider::signalDataRemoved(const Records& records)
{
    emitOnMainThread(&AModelProvider::dataRemoved, records);
}

void AModelProvider::signalResetCompleted()
{
    if (MainThread::CurrentThreadIsMainThread()) {
        m_resetFinished.exchange(true);
        resetCompleted.emit(true, *this);
        return;
    }
    // Finished only once the main thread has the reset's records: they were
    // queued before this, and the owner reads every provider's flag when one
    // of them completes, so a flag set here would let it finish before
    // another provider's records arrived.
    std::shared_ptr<std::atomic<bool>> alive = m_alive;
    MainThread::InvokeAsync([this, alive] {
        if (!alive->load())
            return;
        m_resetFinished.exchange(true);
        resetCompleted.emit(true, *this);
    });
}

} // namespace kvon
