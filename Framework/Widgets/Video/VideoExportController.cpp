#include "VideoExportController.h"

#include "VideoExporter.h"

#include <Framework/Widgets/VideoExportChoices.h>

#include <QDir>
#include <QEvent>
#include <QRegularExpression>

#include <algorithm>

namespace kvon {

void VideoExportController::Cleanup()
{
    VideoExportChoices::Exporter().reset();
}

QString VideoExportController::DecodeVideoExporterErrorCode(int errorCode)
{
    switch (errorCode) {
    case VideoExporter::NoError:
        return tr("No error", "VideoExporter");
    case VideoExporter::SetupFailed:
        return tr("Cannot setup video encoding. Check encoder settings or try a different encoder.", "VideoExporter");
    case VideoExporter::FileOpenFailed:
    case VideoExporter::FileAccessDenied:
        return tr("Cannot open video file for writing.", "VideoExporter");
    case VideoExporter::EncoderIncompatible:
        return tr("Encoder is incompatible. Check encoder settings or try a different encoder.", "VideoExporter");
    case VideoExporter::OutOfGraphicsMemory:
        return tr("Internal error: out of graphics memory.", "VideoExporter");
    case VideoExporter::SendTimeout:
        return tr("Internal error: timeout while sending video frame to encoder. Is the disk full?", "VideoExporter");
    case VideoExporter::ReceiveTimeout:
        return tr("Internal error: timeout while receiving video frame for encoding", "VideoExporter");
    case VideoExporter::InternalError:
        return tr("Internal error", "VideoExporter");
    case VideoExporter::StartFailed:
        return tr("Internal error: cannot start video encoding.", "VideoExporter");
    case VideoExporter::StopFailed:
    case VideoExporter::StopTimeout:
        return tr("Internal error during stopping video encoding.", "VideoExporter");
    default:
        return QString();
    }
}

QString VideoExportController::ProposeFileName(const QString& folder, const QString& extension)
{
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("video*.") + extension}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    int highest = -1;
    const QRegularExpression numbered(QStringLiteral("^video \\((\\d+)\\)\\.") + QRegularExpression::escape(extension)
                                          + QStringLiteral("$"),
                                      QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : names) {
        if (name.compare(QStringLiteral("video.") + extension, Qt::CaseInsensitive) == 0)
            highest = std::max(highest, 0);
        const QRegularExpressionMatch match = numbered.match(name);
        bool ok = false;
        const int number = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
        if (ok && number > highest)
            highest = number;
    }
    const QString name = highest < 0 ? QStringLiteral("video.") + extension
                                     : QStringLiteral("video (%1).").arg(highest + 1) + extension;
    return QDir(folder).filePath(name);
}

bool VideoExportController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace kvon
