#include "DatabaseFdo.h"

#include "FeatureFileReader.h"
#include "ServerConnection.h"
#include "TableDef.h"

#include <QFileInfo>
#include <QString>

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
    return d ? d->RowCount(table) : 0;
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
