#include "FdoServerDataProvider.h"

#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>

#include <QString>
#include <QUrl>

#include <memory>
#include <utility>

namespace kvon {
namespace api {

const wchar_t* FdoServerDataProvider::WfsProviderName()
{
    return L"OSGeo.WFS";
}

bool FdoServerDataProvider::ParseConnectionString(const std::wstring& text, ServerConnection& out)
{
    static const std::wstring server = L"FeatureServer=", user = L";Username=", password = L";Password=";
    out = ServerConnection();
    if (text.compare(0, server.size(), server) != 0)
        return false;
    // The URL and the user name end where the next key starts; the password
    // runs to the closing ';' and may hold anything.
    const size_t last = !text.empty() && text.back() == L';' ? text.size() - 1 : text.size();
    const size_t userAt = text.find(user, server.size());
    const size_t passwordAt = userAt == std::wstring::npos ? std::wstring::npos : text.find(password, userAt);
    out.url = text.substr(server.size(), (userAt == std::wstring::npos ? last : userAt) - server.size());
    if (userAt != std::wstring::npos) {
        const size_t from = userAt + user.size();
        out.user = text.substr(from, (passwordAt == std::wstring::npos ? last : passwordAt) - from);
        if (passwordAt != std::wstring::npos)
            out.password = text.substr(passwordAt + password.size(), last - passwordAt - password.size());
    }
    return !out.url.empty();
}

FdoServerDataProvider::FdoServerDataProvider(std::wstring fdoProviderName)
    : m_name(std::move(fdoProviderName))
{
}

FdoServerDataProvider::~FdoServerDataProvider() = default;

std::wstring FdoServerDataProvider::getName() const
{
    return m_name;
}

std::wstring FdoServerDataProvider::getFriendlyName() const
{
    return m_name == WfsProviderName() ? L"WFS" : m_name;
}

std::wstring FdoServerDataProvider::getProviderGuid() const
{
    return L"FdoServer:" + m_name;
}

std::wstring FdoServerDataProvider::getTooltip() const
{
    return isEnabled() ? L"Features of a web feature service" : std::wstring();
}

void FdoServerDataProvider::getExtensions(const TextSink&) const {}

bool FdoServerDataProvider::isCloudDataProvider() const
{
    return false;
}

bool FdoServerDataProvider::isEnabled() const
{
    return m_name == WfsProviderName();
}

const char* FdoServerDataProvider::getTrScope() const
{
    return "FdoServerDataProvider";
}

bool FdoServerDataProvider::connectServer(CoreModel* model, const DataImportConfigSink& sink,
                                          const std::wstring& connectionString, const wchar_t*, bool,
                                          const TextSink& errors)
{
    const auto report = [&errors](const std::wstring& text) {
        if (errors)
            errors(text.c_str());
        return false;
    };
    if (!isEnabled())
        return report(L"The provider '" + m_name + L"' is not available.");
    ServerConnection server;
    if (!ParseConnectionString(connectionString, server))
        return report(L"The connection names no server.");
    // The address becomes the stored source: a password in it would be kept in the clear.
    const QUrl address(QString::fromStdWString(server.url));
    if (!address.password().isEmpty())
        return report(L"The address " + address.toDisplayString(QUrl::RemovePassword).toStdWString()
                      + L" holds a password: type it in the password field instead.");
    fdo::DatabaseFdo service;
    if (!service.ConnectService(server.url, server.user, server.password))
        return report(service.LastError());
    if (service.Count() == 0)
        return report(L"The web feature service " + server.url + L" offers no layers.");
    FdoDataImportConfig::RememberServicePassword(server.url, server.user, server.password);
    for (int i = 0; i < service.Count(); ++i) {
        const std::shared_ptr<const fdo::TableDef> def = service.GetTableDef(i);
        auto config = std::make_shared<FdoDataImportConfig>(model);
        config->name = def->Name();
        config->connectionString = FdoDataImportConfig::MakeServiceConnectionString(server.url, def->Name());
        config->providerName = m_name;
        config->serviceUser = server.user;
        config->setSrcTable(def);
        const std::string wkt = service.CoordSysWkt(i);
        if (!wkt.empty())
            config->srcCS = SRSCoordSys::Create(QString::fromStdString(wkt).toStdWString());
        if (sink && !sink(config))
            break;
    }
    return true;
}

} // namespace api
} // namespace kvon
