#include "FdoFileDataProvider.h"

#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_CoreAPI/RasterDataImportConfig.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <memory>
#include <utility>

namespace kvon {
namespace api {

namespace {

struct FdoFileDriver {
    const wchar_t* name;
    const wchar_t* friendlyName;
    std::vector<std::wstring> extensions;
    bool raster;
};

const std::vector<FdoFileDriver>& fdoFileDrivers()
{
    static const std::vector<FdoFileDriver> drivers = {
        {L"ESRI Shapefile", L"ESRI Shapefile", {L".shp"}, false},
        {L"GPKG", L"GeoPackage", {L".gpkg"}, false},
        {L"GeoJSON", L"GeoJSON", {L".geojson", L".json"}, false},
        {L"KML", L"KML", {L".kml"}, false},
        {L"GML", L"GML", {L".gml"}, false},
        {L"CSV", L"CSV", {L".csv"}, false},
        {L"DXF", L"DXF", {L".dxf"}, false},
        {L"GPX", L"GPX", {L".gpx"}, false},
        {L"GTiff", L"GeoTIFF", {L".tif", L".tiff"}, true},
        {L"AAIGrid", L"ASCII Grid", {L".asc"}, true},
        {L"USGSDEM", L"USGS DEM", {L".dem"}, true},
        {L"DTED", L"DTED", {L".dt0", L".dt1", L".dt2"}, true},
        {L"JPEG", L"JPEG", {L".jpg", L".jpeg"}, true},
        {L"PNG", L"PNG", {L".png"}, true},
    };
    return drivers;
}

// A side file of a Shapefile in either case of its extension.
bool fdoFileHasSideFile(const std::wstring& path, const QString& extension)
{
    const QFileInfo info(QString::fromStdWString(path));
    const QString stem = info.dir().filePath(info.completeBaseName());
    return QFileInfo::exists(stem + QLatin1Char('.') + extension.toLower())
           || QFileInfo::exists(stem + QLatin1Char('.') + extension.toUpper());
}

} // namespace

const wchar_t* FdoFileDataProvider::SQLiteProviderName()
{
    return L"OSGeo.SQLite";
}

const std::vector<std::wstring>& FdoFileDataProvider::FileDriverNames()
{
    static const std::vector<std::wstring> names = [] {
        std::vector<std::wstring> out;
        for (const FdoFileDriver& driver : fdoFileDrivers())
            out.emplace_back(driver.name);
        return out;
    }();
    return names;
}

FdoFileDataProvider::FdoFileDataProvider(std::wstring fdoProviderName)
    : m_name(std::move(fdoProviderName))
{
    if (m_name == SQLiteProviderName()) {
        m_extensions = {L".sqlite", L".db"};
        m_friendlyName = L"SQLite";
    }
    for (const FdoFileDriver& driver : fdoFileDrivers())
        if (m_name == driver.name) {
            m_extensions = driver.extensions;
            m_friendlyName = driver.friendlyName;
            m_raster = driver.raster;
        }
}

FdoFileDataProvider::~FdoFileDataProvider() = default;

std::wstring FdoFileDataProvider::getName() const
{
    return m_name;
}

std::wstring FdoFileDataProvider::getFriendlyName() const
{
    return m_friendlyName.empty() ? m_name : m_friendlyName;
}

std::wstring FdoFileDataProvider::getProviderGuid() const
{
    return L"FdoFile:" + m_name;
}

std::wstring FdoFileDataProvider::getTooltip() const
{
    return m_extensions.empty() ? std::wstring() : L"Feature data in " + getFriendlyName() + L" files";
}

void FdoFileDataProvider::getExtensions(const TextSink& sink) const
{
    if (!sink)
        return;
    for (const std::wstring& extension : m_extensions)
        if (!sink(extension.c_str()))
            return;
}

bool FdoFileDataProvider::isCloudDataProvider() const
{
    return false;
}

bool FdoFileDataProvider::isEnabled() const
{
    return !m_extensions.empty();
}

const char* FdoFileDataProvider::getTrScope() const
{
    return "FdoFileDataProvider";
}

bool FdoFileDataProvider::fileConnect(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& path,
                                      const TextSink& errors)
{
    auto report = [&errors](const std::wstring& text) {
        if (errors)
            errors(text.c_str());
        return false;
    };
    if (!isEnabled())
        return report(L"The provider '" + m_name + L"' is not available.");
    if (m_raster)
        return rasterConnect(model, sink, path, errors);
    if (m_name != SQLiteProviderName()) {
        // A Shapefile's attributes and index are side files GDAL may read
        // without: refuse rather than import features without attributes.
        if (m_name == L"ESRI Shapefile") {
            if (!fdoFileHasSideFile(path, QStringLiteral("dbf")))
                return report(L"The attribute file (.dbf) of '" + path + L"' is missing.");
            if (!fdoFileHasSideFile(path, QStringLiteral("shx")))
                return report(L"The index file (.shx) of '" + path + L"' is missing.");
        }
        fdo::DatabaseFdo file;
        if (!file.Connect(path, nullptr, nullptr, false, true))
            return report(file.LastError());
        if (file.Count() == 0)
            return report(L"'" + path + L"' holds no feature data.");
        const std::wstring baseName = File::BaseName(path);
        for (int i = 0; i < file.Count(); ++i) {
            const std::shared_ptr<const fdo::TableDef> def = file.GetTableDef(i);
            auto config = std::make_shared<FdoDataImportConfig>(model);
            config->name = file.Count() == 1 ? baseName : baseName + L" - " + def->Name();
            config->connectionString = FdoDataImportConfig::MakeConnectionString(path, def->Name());
            config->providerName = m_name;
            const std::string wkt = file.CoordSysWkt(i);
            config->setSrcTable(def, !file.GeometryColumn(i).empty() && wkt.empty());
            if (!wkt.empty())
                config->srcCS = SRSCoordSys::Create(QString::fromStdString(wkt).toStdWString());
            if (sink && !sink(config))
                break;
        }
        return true;
    }

    std::wstring error;
    const std::unique_ptr<fdo::Database> db = fdo::Database::Open(path, fdo::Database::Open_ReadOnly, &error);
    std::vector<std::wstring> stores;
    if (!db)
        return report(L"Cannot open '" + path + L"': " + error);
    if (!db->ListDataStores(stores))
        return report(L"Cannot read the data stores of '" + path + L"': " + db->LastError());
    if (stores.empty())
        return report(L"'" + path + L"' holds no feature data.");

    const std::wstring baseName = File::BaseName(path);
    for (const std::wstring& store : stores) {
        auto config = std::make_shared<DataImportConfig>(model);
        config->name = stores.size() == 1 ? baseName : baseName + L" - " + store;
        config->connectionString = L"File=" + path + L";DataStore=" + store;
        if (sink && !sink(config))
            break;
    }
    return true;
}

std::shared_ptr<DataImportConfig> FdoFileDataProvider::ConfigForStoredSource(const DataImportConfig& record)
{
    const std::wstring& source = record.connectionString;
    if (source == RasterDataImportConfig::BingConnectionString()) {
        auto config = std::make_shared<RasterDataImportConfig>(nullptr);
        static_cast<DataImportConfig&>(*config) = record;
        config->providerId = RasterDataImportConfig::PROVIDER_GUID;
        return config;
    }
    if (source.compare(0, 5, L"File=") != 0)
        return nullptr;
    const bool table = source.rfind(L";DataStore=") != std::wstring::npos;
    FdoDataImportConfig probe(nullptr);
    probe.connectionString = source;
    const std::wstring path = table ? probe.sourceFile() : source.substr(5);
    const std::wstring extension = File::GetExtensionName(path, true);
    const QString wanted = QString::fromStdWString(extension);
    const auto reads = [&wanted](const std::vector<std::wstring>& extensions) {
        for (const std::wstring& e : extensions)
            if (wanted.compare(QString::fromStdWString(e), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    bool featureFile = table && reads({L".sqlite", L".db"});
    for (const FdoFileDriver& driver : fdoFileDrivers())
        featureFile = featureFile || (table && !driver.raster && reads(driver.extensions));
    if (featureFile) {
        auto config = std::make_shared<FdoDataImportConfig>(nullptr);
        static_cast<DataImportConfig&>(*config) = record;
        return config;
    }
    if (!table)
        for (const FdoFileDriver& driver : fdoFileDrivers())
            if (driver.raster && reads(driver.extensions)) {
                auto config = std::make_shared<RasterDataImportConfig>(nullptr);
                static_cast<DataImportConfig&>(*config) = record;
                config->providerId = RasterDataImportConfig::PROVIDER_GUID;
                config->sourcePath = path;
                return config;
            }
    return nullptr;
}

bool FdoFileDataProvider::rasterConnect(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& path,
                                        const TextSink& errors)
{
    RasterDataImportConfig::Info info;
    std::wstring error;
    if (!RasterDataImportConfig::ReadInfo(path, info, error)) {
        if (errors)
            errors(error.c_str());
        return false;
    }
    auto config = std::make_shared<RasterDataImportConfig>(model);
    config->name = File::BaseName(path);
    config->connectionString = L"File=" + path;
    config->sourcePath = path;
    config->terrain = info.heights;
    config->bandNames = info.bandNames;
    // What the file declares as no data is not ground.
    if (info.heights)
        config->noDataValue = info.noData;
    // An image's bands as they come: grey, grey and alpha, RGB, RGB and alpha.
    if (!info.heights)
        config->colorChannels = std::min(info.bands, 4);
    if (!info.wkt.empty())
        config->srcCS = SRSCoordSys::Create(QString::fromStdString(info.wkt).toStdWString());
    // An image that says nowhere where it lies is placed by hand, its pixels
    // in metres (an overlay, such as a scanned plan).
    else if (!info.georeferenced && !info.heights)
        config->srcCS = SRSCoordSys::Create(L"XY-M");
    if (sink)
        sink(config);
    return true;
}

} // namespace api
} // namespace kvon
