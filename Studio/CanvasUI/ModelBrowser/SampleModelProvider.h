#pragma once

// The sample models that the cloud service offers to every user, cached in
// "SampleModels.json". Samples are never connected to local copies and the
// provider ignores the service's model notifications. The samples ship with
// the program, so their list is at hand offline too; a sample record
// carries the cloud type and no local path, and opening it opens a copy
// (OpenSample).

#include <Studio/CanvasUI/ModelBrowser/ACloudProvider.h>

#include <mutex>

namespace kvon {

class SampleModelProvider : public ACloudProvider {
public:
    explicit SampleModelProvider(const std::wstring& folder);
    ~SampleModelProvider() override;

    std::string id() const override;
    void tryToConnectModel(const std::shared_ptr<ModelData>& record) const override;
    bool canHandleData(const ModelData& record) const override;

    // The sample's file that a copy is made from; false when the service
    // lists no sample of that id.
    static bool GetSampleSource(int32_t modelId, std::wstring& path);

protected:
    bool serviceAvailable() const override;
    std::shared_ptr<ModelData> getModelDataFromCloud(const ModelData& record) override;
    Records getModelDataFromCloud() override;

private:
    // Samples do not follow the service's model notifications.
    void handleNotification(const ModelNotificationInfo& info) override;

    std::mutex m_queryMutex;
};

} // namespace kvon
