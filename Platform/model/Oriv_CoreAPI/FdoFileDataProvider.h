#pragma once

// A file data provider over a feature-store driver, made from the driver's
// name: "OSGeo.SQLite" (feature databases in SQLite files, ".sqlite" and
// ".db"), the vector drivers of OGR ("ESRI Shapefile", "GPKG", "GeoJSON",
// "KML", "GML", "CSV", "DXF", "GPX") and the raster drivers of GDAL
// ("GTiff", "AAIGrid", "USGSDEM", "DTED", "JPEG", "PNG"). Connecting a
// feature file gives one data source per data store (table, layer) of the
// file; a raster gives one raster data source. A provider made from any
// other name reads no files and is not enabled.

#include <Oriv_CoreAPI/IDataProvider.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {
namespace api {

class FdoFileDataProvider : public IDataProvider {
public:
    static const wchar_t* SQLiteProviderName();
    // The OGR and GDAL drivers that have a provider, in registry order.
    static const std::vector<std::wstring>& FileDriverNames();

    explicit FdoFileDataProvider(std::wstring fdoProviderName);
    ~FdoFileDataProvider() override;

    std::wstring getName() const override;
    std::wstring getFriendlyName() const override;
    std::wstring getProviderGuid() const override;
    std::wstring getTooltip() const override;
    void getExtensions(const TextSink& sink) const override;
    bool isCloudDataProvider() const override;
    bool isEnabled() const override;
    const char* getTrScope() const override;

    // The stored record as the kind of data source its source names (a
    // feature file's table, a raster); null when no file provider reads it.
    static std::shared_ptr<DataImportConfig> ConfigForStoredSource(const DataImportConfig& record);

    // True for the raster drivers.
    bool isRasterProvider() const { return m_raster; }

    // The source of each data source is "File=<path>;DataStore=<table>".
    bool fileConnect(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& path,
                     const TextSink& errors) override;

private:
    bool rasterConnect(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& path,
                       const TextSink& errors);

    std::wstring m_name;
    std::wstring m_friendlyName;
    std::vector<std::wstring> m_extensions;
    bool m_raster = false;
};

} // namespace api
} // namespace kvon
