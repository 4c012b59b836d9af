#pragma once

// The preview image of one cloud model, as encoded image bytes. There is no
// cloud service here, so no preview can be had: Execute fails, says why in
// the log and leaves the bytes empty.

#include <Oriv_ServiceFoundation/HttpOperationBase.h>
#include <Oriv_ServiceFoundation/Service.h>

#include <QByteArray>

namespace kvon {

class OpGetModelPreview : public HttpOperationBase {
    Q_OBJECT

public:
    explicit OpGetModelPreview(QObject* parent = nullptr);
    ~OpGetModelPreview() override;

    // Synchronous: the bytes are there when Execute returns; otherwise
    // OperationFinished announces them.
    void Initialize(const AccessInfo& access, bool synchronous, const ModelInfo& info);
    bool Execute() override;
    const QByteArray& GetImageData() const { return m_image; }

private:
    AccessInfo m_access;
    ModelInfo m_info;
    bool m_synchronous = true;
    QByteArray m_image;
};

} // namespace kvon
