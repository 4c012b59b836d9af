#pragma once

// The sample models that the cloud service offers to every user, cached in
// "SampleModels.json". Samples are never connected to local copies and the
// provider ignores the service's model notifications. Sample records carry
// the cloud type, so offline none is shown.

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

protected:
    std::shared_ptr<ModelData> getModelDataFromCloud(const ModelData& record) override;
    Records getModelDataFromCloud() override;

private:
    std::mutex m_queryMutex;
};

} // namespace kvon
