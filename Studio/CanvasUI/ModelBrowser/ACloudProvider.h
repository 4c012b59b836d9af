#pragma once

// Base of the providers whose models live in the cloud service. It owns the
// provider's cache, so that a reset first shows the models known from the
// last run and then reports what the service removed, added or changed
// since; it connects cloud records to local copies on disk and turns a
// connected record whose copy is gone back into a cloud record.
//
// While the service cannot be reached (always, in this build: the cloud
// foundation is offline) a reset publishes only the cached records that
// are not cloud-only, asks the service nothing and downloads nothing.
// The service's model notifications reach the subclass through
// handleNotification, from the handler the cloud library registers.

#include <Studio/CanvasUI/ModelBrowser/AModelProvider.h>
#include <Studio/CanvasUI/ModelBrowser/ModelProviderCache.h>

#include <memory>
#include <string>

namespace kvon {

class ModelNotificationInfo;

class ACloudProvider : public AModelProvider {
public:
    // Takes the cache and loads it.
    explicit ACloudProvider(std::unique_ptr<ModelProviderCache> cache);
    ~ACloudProvider() override;

    void initialize() override;

    // Connects the record to its local copy when one exists on disk.
    virtual void tryToConnectModel(const std::shared_ptr<ModelData>& record) const;
    // Whether the record belongs to this provider.
    virtual bool canHandleData(const ModelData& record) const = 0;

    ModelProviderCache& getCache() const;
    std::wstring getChacheFileUri() const;
    void tryToConnectModels(const Records& records) const;

protected:
    void resetImpl() override;

    // The record of the local copy of a cloud model, or empty.
    virtual std::shared_ptr<ModelData> getCachedModel(const std::shared_ptr<ModelData>& record) const;
    virtual bool serviceAvailable() const;
    virtual void updatePreviewsForCloudModels(const Records& records) const;
    // Points each record's preview at an image that exists.
    virtual void fixModelPreviews(const Records& records) const;
    virtual std::wstring getImageFilePathCachedModel(const ModelData& record) const;
    // The service's record of one model / the whole list; empty when it
    // cannot be had.
    virtual std::shared_ptr<ModelData> getModelDataFromCloud(const ModelData& record) = 0;
    virtual Records getModelDataFromCloud() = 0;
    virtual std::wstring getPreviewImgUri(const ModelData& record) const;
    // Deletes cached previews that are not newer than their model.
    virtual void removeOutdatedImagesFromCache(const Records& records) const;
    // A connected record whose file is gone becomes a cloud record again.
    virtual void disconnectModelIfNeeded(const std::shared_ptr<ModelData>& record) const;

    void onDataAdded(const Records& records) const;
    void onDataUpdated(const Records& records) const;
    void onDataRemoved(const Records& records) const;
    // A local model file was deleted (main thread).
    void onLocalModelDeleted(const std::wstring& path);

private:
    // One model notification of the cloud service, on the thread that
    // fires the handler.
    virtual void handleNotification(const ModelNotificationInfo& info) = 0;

    // Signals are emitted from const steps; they are the provider's own.
    ACloudProvider& self() const { return const_cast<ACloudProvider&>(*this); }

    std::unique_ptr<ModelProviderCache> m_cache;
};

} // namespace kvon
