#include "GenericFdoDataProvider.h"

#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/FdoFileDataProvider.h>
#include <Oriv_CoreAPI/FdoServerDataProvider.h>
#include <Oriv_FeatureStore/ServerConnection.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace kvon {
namespace api {

namespace {

bool genericReport(const TextSink& errors, const std::wstring& text)
{
    if (errors)
        errors(text.c_str());
    return false;
}

bool genericIsServer(const std::wstring& providerName)
{
    return fdo::ServerConnection::IsServerProvider(providerName)
           || providerName == fdo::ServerConnection::WebServiceProvider();
}

// The value of the first part whose key names a file; null when none does.
QString genericFilePath(const QString& connection)
{
    for (const QString& part : connection.split(QLatin1Char(';'))) {
        const int equals = part.indexOf(QLatin1Char('='));
        if (equals >= 1 && part.left(equals).contains(QLatin1String("file"), Qt::CaseInsensitive))
            return part.mid(equals + 1).trimmed();
    }
    return QString();
}

// The key=value parts of a connection string; a value in double quotes may
// hold ";" (a password), the quotes are not part of it.
std::vector<std::pair<QString, QString>> genericParts(const QString& text)
{
    std::vector<std::pair<QString, QString>> parts;
    int at = 0;
    while (at < text.size()) {
        const int equals = text.indexOf(QLatin1Char('='), at);
        const int end = text.indexOf(QLatin1Char(';'), at);
        if (equals < 0 || (end >= 0 && end < equals)) {
            at = end < 0 ? text.size() : end + 1; // a part without "=" names nothing
            continue;
        }
        const QString key = text.mid(at, equals - at).trimmed();
        int valueAt = equals + 1;
        while (valueAt < text.size() && text[valueAt] == QLatin1Char(' '))
            ++valueAt;
        QString value;
        if (valueAt < text.size() && text[valueAt] == QLatin1Char('"')) {
            const int close = text.indexOf(QLatin1Char('"'), valueAt + 1);
            const int stop = close < 0 ? text.size() : close;
            value = text.mid(valueAt + 1, stop - valueAt - 1);
            const int next = text.indexOf(QLatin1Char(';'), stop);
            at = next < 0 ? text.size() : next + 1;
        } else {
            const int next = text.indexOf(QLatin1Char(';'), equals);
            value = text.mid(equals + 1, (next < 0 ? text.size() : next) - equals - 1);
            at = next < 0 ? text.size() : next + 1;
        }
        if (!key.isEmpty())
            parts.emplace_back(key, value);
    }
    return parts;
}

// "Service=...; Username=...; Password=...; DataStore=..." as the server
// pages write it; keys in any case, blanks around the values dropped except
// in the password, which is taken as typed.
fdo::ServerConnection genericServerConnection(const std::wstring& providerName, const QString& text)
{
    fdo::ServerConnection connection;
    connection.provider = providerName;
    for (const auto& [key, value] : genericParts(text)) {
        const auto is = [&key = key](const char* name) {
            return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        if (is("Service"))
            connection.service = value.trimmed().toStdWString();
        else if (is("Username") || is("User"))
            connection.user = value.trimmed().toStdWString();
        else if (is("Password"))
            connection.password = value.toStdWString();
        else if (is("DataStore") || is("Database"))
            connection.database = value.trimmed().toStdWString();
    }
    return connection;
}

} // namespace

std::vector<std::wstring> GenericFdoDataProvider::ListDrivers()
{
    std::vector<std::wstring> names{FdoFileDataProvider::SQLiteProviderName()};
    for (const std::wstring& name : FdoFileDataProvider::FileDriverNames())
        names.push_back(name);
    for (const std::wstring& name : fdo::ServerConnection::ProviderNames())
        if (FdoServerDataProvider(name).isEnabled())
            names.push_back(name);
    names.emplace_back(fdo::ServerConnection::WebServiceProvider());
    return names;
}

std::wstring GenericFdoDataProvider::MakeConnectionString(const std::wstring& providerName, const std::wstring& text)
{
    return genericIsServer(providerName) ? text : L"File=" + text;
}

GenericFdoDataProvider::GenericFdoDataProvider() = default;
GenericFdoDataProvider::~GenericFdoDataProvider() = default;

std::wstring GenericFdoDataProvider::getName() const
{
    return L"Generic";
}

std::wstring GenericFdoDataProvider::getFriendlyName() const
{
    return L"Generic";
}

std::wstring GenericFdoDataProvider::getProviderGuid() const
{
    return L"FdoGeneric";
}

std::wstring GenericFdoDataProvider::getTooltip() const
{
    return {};
}

void GenericFdoDataProvider::getExtensions(const TextSink&) const
{
}

bool GenericFdoDataProvider::isCloudDataProvider() const
{
    return false;
}

bool GenericFdoDataProvider::isEnabled() const
{
    return true;
}

const char* GenericFdoDataProvider::getTrScope() const
{
    return "GenericFdoDataProvider";
}

bool GenericFdoDataProvider::connect(CoreModel* model, const DataImportConfigSink& sink,
                                     const std::wstring& connectionString, const std::wstring& providerName,
                                     const wchar_t* configuration, bool describe, const TextSink& errors)
{
    if (configuration && *configuration)
        return genericReport(errors, L"The provider " + providerName + L" takes no configuration string.");
    const QString text = QString::fromStdWString(connectionString).trimmed();
    if (providerName == fdo::ServerConnection::WebServiceProvider())
        return FdoServerDataProvider(providerName)
            .connectServer(model, sink, text.toStdWString(), nullptr, describe, errors);
    if (fdo::ServerConnection::IsServerProvider(providerName)) {
        FdoServerDataProvider server(providerName);
        if (!server.isEnabled())
            return genericReport(errors, L"The provider " + providerName + L" is not available.");
        const fdo::ServerConnection connection = genericServerConnection(providerName, text);
        if (connection.service.empty())
            return genericReport(errors, L"The connection string names no server (Service=).");
        if (connection.database.empty())
            return genericReport(errors, L"The connection string names no data store (DataStore=).");
        return server.connectServer(model, sink, connection, true, errors);
    }
    std::shared_ptr<IDataProvider> file;
    for (const std::shared_ptr<IDataProvider>& candidate : DataProviderRegistry::Instance().Providers())
        if (candidate->getName() == providerName && !candidate->isCloudDataProvider()) {
            file = candidate;
            break;
        }
    if (!file)
        return genericReport(errors, L"The provider " + providerName + L" is not available.");
    const QString path = genericFilePath(text);
    if (path.isEmpty())
        return genericReport(errors, L"The connection string names no file.");
    return file->fileConnect(model, sink, path.toStdWString(), errors);
}

} // namespace api
} // namespace kvon
