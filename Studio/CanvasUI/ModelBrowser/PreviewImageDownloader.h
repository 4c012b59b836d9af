#pragma once

// Fetches the preview image of one cloud model from the service and keeps
// it as an image file of the image cache, unless the file is there already
// (replacing an outdated file is the provider's task). One model at a time:
// a second request while a download runs is refused.

#include <Framework/ModelData/ModelData.h>

#include <signals.h>

#include <atomic>
#include <memory>
#include <string>

namespace kvon {

class OpGetModelPreview;

class PreviewImageDownloader {
public:
    explicit PreviewImageDownloader(bool synchronous = true);
    ~PreviewImageDownloader();
    PreviewImageDownloader(const PreviewImageDownloader&) = delete;
    PreviewImageDownloader& operator=(const PreviewImageDownloader&) = delete;

    // Whether the target file holds the model's preview afterwards, or a
    // download was started.
    bool updateCloudImage(const std::shared_ptr<ModelData>& record, const std::wstring& targetFile);
    bool download(const std::shared_ptr<ModelData>& record);

    // The image file was saved.
    signals::signal<void(const std::wstring&, std::shared_ptr<ModelData>)> previewDownloaded;

private:
    void onOperationFinished();

    bool m_synchronous;
    std::shared_ptr<ModelData> m_record;
    std::shared_ptr<OpGetModelPreview> m_operation;
    std::wstring m_targetFile;
    std::atomic<bool> m_locked{false};
};

} // namespace kvon
