#include "DatabaseFdo.h"

#include "FeatureFileReader.h"
#include "ServerConnection.h"
#include "ServiceAbort.h"
#include "TableDef.h"

#include <QFileInfo>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace fdo {

DatabaseFdo::DatabaseFdo() = default;

DatabaseFdo::~DatabaseFdo()
{
    Disconnect();
}

bool DatabaseFdo::Connect(const std::wstring& path, const wchar_t*, const wchar_t*, bool create, bool readOnly)
{
    Disconnect();
    m_error.clear();
    const QString file = QString::fromStdWString(path);
    if (create || !readOnly) {
        m_error = L"Feature files are opened for reading only.";
        return false;
    }
    if (QFileInfo(file).suffix().compare(QLatin1String("sdf"), Qt::CaseInsensitive) == 0) {
        m_error = L"SDF files are not supported.";
        return false;
    }
    if (!QFileInfo(file).isFile()) {
        m_error = L"The file does not exist: " + path;
        return false;
    }
    std::wstring why;
    std::unique_ptr<FeatureFileReader> reader = FeatureFileReader::New(why);
    if (!reader || !reader->Open(path, why)) {
        m_error = L"Cannot read the file " + path + (why.empty() ? std::wstring() : L": " + why);
        return false;
    }
    d = std::move(reader);
    return true;
}

bool DatabaseFdo::ConnectService(const std::wstring& url, const std::wstring& user, const std::wstring& password)
{
    return ConnectServer({ServerConnection::WebServiceProvider(), url, user, password, {}, {}}, true);
}

bool DatabaseFdo::ConnectServer(const ServerConnection& connection, bool allTables)
{
    Disconnect();
    m_error.clear();
    std::wstring why;
    std::unique_ptr<FeatureFileReader> reader = FeatureFileReader::New(why);
    if (connection.IsWebService()) {
        if (!reader || !reader->OpenService(connection.service, connection.user, connection.password, why)) {
            m_error = L"Cannot read the " + connection.Describe() + (why.empty() ? std::wstring() : L": " + why);
            return false;
        }
    } else if (!reader || !reader->OpenServer(connection, allTables, why)) {
        m_error = why;
        return false;
    }
    d = std::move(reader);
    return true;
}

bool DatabaseFdo::ListServerDataStores(const ServerConnection& connection, std::vector<std::wstring>& names,
                                       std::wstring& error)
{
    names.clear();
    std::unique_ptr<FeatureFileReader> reader = FeatureFileReader::New(error);
    return reader && reader->ListServerDatabases(connection, names, error);
}

void DatabaseFdo::Interrupt()
{
    if (d)
        d->Interrupt();
}

struct DatabaseFdo::CancelWatch::Private {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable wake;
    bool ending = false;
    std::unique_ptr<ServiceAbortScope> abort;
    std::thread watcher;
};

DatabaseFdo::CancelWatch::CancelWatch(DatabaseFdo& database, std::function<bool()> cancelled)
    : d(std::make_unique<Private>())
{
    d->abort = std::make_unique<ServiceAbortScope>(d->cancelled);
    Private* watch = d.get();
    d->watcher = std::thread([watch, &database, cancelled = std::move(cancelled)] {
        std::unique_lock<std::mutex> lock(watch->mutex);
        auto next = std::chrono::milliseconds(50);
        while (!watch->wake.wait_for(lock, next, [watch] { return watch->ending; })) {
            if (!watch->cancelled && !cancelled())
                continue;
            watch->cancelled = true;
            // The reading may have moved on to its next statement: asked again.
            lock.unlock();
            database.Interrupt();
            lock.lock();
            next = std::chrono::milliseconds(1000);
        }
    });
}

DatabaseFdo::CancelWatch::~CancelWatch()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->ending = true;
    }
    d->wake.notify_all();
    d->watcher.join();
    d->abort.reset();
}

bool DatabaseFdo::CancelWatch::Cancelled() const
{
    return d->cancelled;
}

void DatabaseFdo::Disconnect()
{
    d.reset();
}

bool DatabaseFdo::IsConnected() const
{
    return d != nullptr;
}

int DatabaseFdo::Count() const
{
    return d ? d->Count() : 0;
}

std::shared_ptr<const TableDef> DatabaseFdo::GetTableDef(int table) const
{
    return d ? d->GetTableDef(table) : nullptr;
}

std::wstring DatabaseFdo::GeometryColumn(int table) const
{
    return d ? d->GeometryColumn(table) : std::wstring();
}

std::wstring DatabaseFdo::IdentityColumn(int table) const
{
    return d ? d->IdentityColumn(table) : std::wstring();
}

std::string DatabaseFdo::CoordSysWkt(int table) const
{
    return d ? d->CoordSysWkt(table) : std::string();
}

int64_t DatabaseFdo::RowCount(int table) const
{
    const int64_t count = d ? d->RowCount(table) : 0;
    if (d && !d->ReadError().empty())
        m_error = d->ReadError();
    return count;
}

bool DatabaseFdo::BeginRead(int table)
{
    return d && d->BeginRead(table);
}

bool DatabaseFdo::ReadNext(Row& row)
{
    if (d && d->ReadNext(row))
        return true;
    if (d && !d->ReadError().empty())
        m_error = d->ReadError();
    return false;
}

void DatabaseFdo::EndRead()
{
    if (d)
        d->EndRead();
}

} // namespace fdo
