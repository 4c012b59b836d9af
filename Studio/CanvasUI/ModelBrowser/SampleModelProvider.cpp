#include "SampleModelProvider.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_ServiceFoundation/Service.h>

namespace kvon {

namespace {

// What the service's description gives a sample record.
void sampleModelFill(FendraModelData& record, const ModelInfo& info)
{
    record.name = info.name;
    record.description = info.description;
    record.accountId = info.accountId;
    record.accountname = info.accountName;
    record.groupname = info.groupName;
    record.guid = info.guid;
    record.uri = info.uri;
    record.size = info.size;
    record.lastUpdate = info.lastUpdate.toLocalTime().toString(Qt::ISODate).toStdWString();
    record.dbVersion = info.dbVersion;
}

} // namespace

SampleModelProvider::SampleModelProvider(const std::wstring& folder)
    : ACloudProvider(std::make_unique<FendraModelProviderCache>(L"SampleModels.json", folder))
{
}

SampleModelProvider::~SampleModelProvider() = default;

std::string SampleModelProvider::id() const
{
    return "SampleModelProvider";
}

void SampleModelProvider::tryToConnectModel(const std::shared_ptr<ModelData>& /*record*/) const
{
    // Samples keep the cloud type.
}

bool SampleModelProvider::canHandleData(const ModelData& record) const
{
    return record.isSampleModel;
}

std::shared_ptr<ModelData> SampleModelProvider::getModelDataFromCloud(const ModelData& /*record*/)
{
    KVON_LOG(Log::Error, "SampleModelProvider::getModelDataFromCloud for a single model not implemented.");
    return nullptr;
}

AModelProvider::Records SampleModelProvider::getModelDataFromCloud()
{
    std::lock_guard<std::mutex> lock(m_queryMutex);
    Records records;
    try {
        nuvex::OpListSampleModels operation;
        operation.Initialize(Service::Instance()->accessInfo(), true, L"15.0.0");
        if (!operation.Execute()) {
            KVON_LOG(Log::Error, "Failed to query sample models");
            return {};
        }
        for (const ModelInfo& info : operation.result()) {
            auto record = std::make_shared<FendraModelData>(info.groupId, info.modelId, Cloud);
            sampleModelFill(*record, info);
            record->isSampleModel = true;
            records.push_back(std::move(record));
        }
    } catch (const ServiceException& error) {
        KVON_LOG(Log::Error, error.message());
        return {};
    }
    return records;
}

} // namespace kvon
