#pragma once

// A connection to a database server (PostgreSQL/PostGIS, MySQL, SQL Server)
// and the data store (database) on it, read through GDAL's server drivers;
// or to a web feature service ("OSGeo.WFS", the service its URL, a layer
// its table), read through DatabaseFdo::ConnectService.
//
// The source text a data source stores names the provider, the service
// (host and port), the user, the database and the table; never the
// password. Passwords typed in this process are kept in memory only
// (ServerCredentials) and put into the driver's connection text when it is
// opened, quoted so that no value can add or change a key.

#include <string>
#include <vector>

namespace fdo {

struct ServerConnection {
    std::wstring provider; // "OSGeo.PostgreSQL", "OSGeo.MySQL", "OSGeo.SQLServerSpatial", "OSGeo.WFS"
    std::wstring service;  // host, host:port ("[::1]:5432"); SQL Server: its own server text; WFS: the URL
    std::wstring user;
    std::wstring password; // never part of the source text
    std::wstring database; // empty while listing the server's databases
    std::wstring table;    // the data store's table (schema.table where the server has schemas)

    // The database server providers that have a GDAL driver here.
    static const std::vector<std::wstring>& ProviderNames();
    static bool IsServerProvider(const std::wstring& provider);
    static const wchar_t* WebServiceProvider(); // "OSGeo.WFS"
    bool IsWebService() const { return provider == WebServiceProvider(); }

    // "Server=<provider>;Service=...;Username=...;DataStore=<database>;Table=<table>",
    // each value with ';', '=' and '%' percent-encoded.
    std::wstring ToSource() const;
    static bool IsServerSource(const std::wstring& source);
    // False for a text that is not a server source.
    static bool FromSource(const std::wstring& source, ServerConnection& connection);

    // "table 'public.buildings' of database 'gis' on server 'localhost:5432'",
    // "layer 'town:roads' of the web feature service http://...", for
    // messages; no password.
    std::wstring Describe() const;
    std::wstring DescribeServer() const;

    // The GDAL driver and its connection text (UTF-8). Without a database
    // the text reaches the server's own catalogue database, for listing.
    // False, with the reason, for an unknown provider or a value the
    // driver's text cannot carry.
    bool GdalConnection(std::string& driver, std::string& text, std::wstring& error) const;
    // SQL that lists the server's databases, one name per row.
    std::string ListDatabasesSql() const;

    // What bounds a session's waits: seconds a connection attempt, a
    // statement and a wait for another session's lock may take.
    static constexpr int kConnectTimeoutSeconds = 15;
    static constexpr int kStatementTimeoutSeconds = 60;
    static constexpr int kLockTimeoutSeconds = 10;
    // Statements that set those bounds on a new session where the
    // connection text cannot (MySQL, MariaDB); each may fail on a server
    // that lacks its setting.
    std::vector<std::string> SessionSetupSql() const;
    // The session's id on its server (one row, one integer), and the
    // statement that another session sends to stop what that one runs now.
    // Empty where the provider has none.
    std::string SessionIdSql() const;
    std::string CancelSql(long long sessionId) const;
};

// Passwords typed for server and web service connections in this process,
// by provider, service and user. Memory only; safe to use from any thread.
class ServerCredentials {
public:
    static void Remember(const ServerConnection& connection);
    // Fills `connection.password`; false when none is known.
    static bool Lookup(ServerConnection& connection);
    static void Forget(const ServerConnection& connection);
};

} // namespace fdo
