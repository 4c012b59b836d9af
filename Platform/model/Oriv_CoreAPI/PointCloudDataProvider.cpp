#include "PointCloudDataProvider.h"

#include <Oriv_CoreAPI/PointCloudDataImportConfig.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>

#include <QFileInfo>
#include <QString>

namespace kvon::api {

PointCloudDataProvider::PointCloudDataProvider() = default;

PointCloudDataProvider::~PointCloudDataProvider() = default;

std::wstring PointCloudDataProvider::getName() const
{
    return L"LAS";
}

std::wstring PointCloudDataProvider::getFriendlyName() const
{
    return L"LAS Point Cloud";
}

std::wstring PointCloudDataProvider::getProviderGuid() const
{
    return PointCloudDataImportConfig::PROVIDER_GUID;
}

std::wstring PointCloudDataProvider::getTooltip() const
{
    return L"Point clouds in LAS files";
}

void PointCloudDataProvider::getExtensions(const TextSink& sink) const
{
    if (sink && sink(L".las"))
        sink(L".laz");
}

bool PointCloudDataProvider::isCloudDataProvider() const
{
    return false;
}

bool PointCloudDataProvider::isEnabled() const
{
    return true;
}

const char* PointCloudDataProvider::getTrScope() const
{
    return "PointCloudDataProvider";
}

bool PointCloudDataProvider::fileConnect(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& path,
                                         const TextSink& errors)
{
    PointCloudDataImportConfig::Info info;
    std::wstring error;
    if (!PointCloudDataImportConfig::ReadInfo(path, info, error)) {
        if (errors)
            errors(error.c_str());
        return false;
    }
    auto config = std::make_shared<PointCloudDataImportConfig>(model);
    config->name = File::BaseName(path);
    config->connectionString = L"File=" + path;
    config->sourcePath = path;
    config->info = info;
    config->setExtent(info.bounds);
    if (!info.cs.empty())
        config->srcCS = SRSCoordSys::Create(info.cs);
    if (sink)
        sink(config);
    return true;
}

std::shared_ptr<DataImportConfig> PointCloudDataProvider::ConfigForStoredSource(const DataImportConfig& record)
{
    const std::wstring path = record.wholeSourceFile();
    if (path.empty() || QFileInfo(QString::fromStdWString(path)).suffix().compare(QLatin1String("las"), Qt::CaseInsensitive) != 0)
        return nullptr;
    auto config = std::make_shared<PointCloudDataImportConfig>(nullptr);
    static_cast<DataImportConfig&>(*config) = record;
    config->providerId = PointCloudDataImportConfig::PROVIDER_GUID;
    config->sourcePath = path;
    return config;
}

} // namespace kvon::api
