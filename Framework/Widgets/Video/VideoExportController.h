#pragma once

#include <QObject>
#include <QString>

namespace kvon {

// Records storyboards into video files. An instance exists only as the
// application-wide event filter of a recording; everything else is static.
class VideoExportController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Releases the shared exporter.
    static void Cleanup();
    // The user text of a VideoExporter::ErrorCode; empty for any other value.
    static QString DecodeVideoExporterErrorCode(int errorCode);
    // The next free "video.<ext>" / "video (n).<ext>" in the folder; gaps
    // are not reused.
    static QString ProposeFileName(const QString& folder, const QString& extension);

protected:
    // Swallows every resize, so no widget changes size while frames are made.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kvon
