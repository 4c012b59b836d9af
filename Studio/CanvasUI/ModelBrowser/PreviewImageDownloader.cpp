#include "PreviewImageDownloader.h"

#include "ServiceAvailable.h"

#include <Oriv_Platform/CleanupGuard.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_ServiceFoundation/OpGetModelPreview.h>

#include <QImage>

namespace kvon {

namespace {

// The service's description of the record's model.
ModelInfo previewModelInfo(const ModelData& record)
{
    ModelInfo info;
    info.modelId = record.modelId;
    info.groupId = record.groupId;
    info.name = record.name;
    info.description = record.description;
    info.accountId = record.accountId;
    info.guid = record.guid;
    info.size = record.size;
    return info;
}

} // namespace

PreviewImageDownloader::PreviewImageDownloader(bool synchronous)
    : m_synchronous(synchronous)
    , m_operation(std::make_shared<OpGetModelPreview>())
{
    QObject::connect(m_operation.get(), &OpGetModelPreview::OperationFinished, m_operation.get(),
                     [this] { onOperationFinished(); }, Qt::DirectConnection);
}

PreviewImageDownloader::~PreviewImageDownloader()
{
    m_operation->disconnect();
}

bool PreviewImageDownloader::updateCloudImage(const std::shared_ptr<ModelData>& record, const std::wstring& targetFile)
{
    if (m_locked.load()) {
        KVON_LOG(Log::Warning, "PreviewImageDownloader is locked");
        return false;
    }
    m_targetFile = targetFile;
    if (!ServiceAvailable::IsTrue())
        return File::Exists(m_targetFile);
    if (File::Exists(m_targetFile))
        return true;
    return download(record);
}

bool PreviewImageDownloader::download(const std::shared_ptr<ModelData>& record)
{
    if (m_locked.exchange(true)) {
        KVON_LOG(Log::Warning, "PreviewImageDownloader is locked");
        return false;
    }
    m_record = record;
    const ModelInfo info = record ? previewModelInfo(*record) : ModelInfo();
    m_operation->Initialize(info.GetAccessInfo(), m_synchronous, info);
    if (!record || !m_operation->Execute()) {
        KVON_LOG(Log::Error, L"Download preview image for model " << (record ? record->name : std::wstring())
                                                                 << L" has failed");
        m_locked = false;
        return false;
    }
    if (m_synchronous)
        onOperationFinished();
    return true;
}

void PreviewImageDownloader::onOperationFinished()
{
    // A synchronous operation may also announce its end: handled once.
    if (!m_locked.load())
        return;
    cleanup_guard unlock([this] { m_locked = false; });
    const QByteArray& bytes = m_operation->GetImageData();
    if (bytes.isEmpty())
        return;
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return;
    if (image.save(QString::fromStdWString(m_targetFile)))
        previewDownloaded.emit(true, m_targetFile, m_record);
}

} // namespace kvon
