/*
 * Builds the list of encoders a user can pick from and drives at most one recording at a time. The
 * constructor fills the list once: raw video first, then each candidate that passes a trial open.
 * A recording lives in a VideoThread object from startOfflineRecording until stopRecording, which
 * copies its error and frame size here before destroying it. The exporter's own error takes
 * precedence over the recording's, so getError still has an answer once the recording is gone.
 */
#include "VideoExporter.h"

#include "EncoderPropertiesDialog.h"

#include "VideoThread.h"

#include <QCoreApplication>

#include <algorithm>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace kvon {

VideoExporter::Encoder::EncoderDetails::EncoderDetails(std::string codec, std::string format, int pixelFormat)
    : m_codec(std::move(codec)), m_format(std::move(format)), m_pixelFormat(pixelFormat)
{
}

VideoExporter::Encoder::EncoderDetails::~EncoderDetails() = default;

bool VideoExporter::Encoder::EncoderDetails::prepareEncoder(int, int, int64_t)
{
    return true;
}

bool VideoExporter::Encoder::EncoderDetails::hasPropertyPage()
{
    // Raw frames have nothing to set.
    return EncoderPropertiesDialog::HasSettings({bitRate, quality, preset});
}

void VideoExporter::Encoder::EncoderDetails::doPropertyPage(QWidget* parent)
{
    if (!hasPropertyPage())
        return;
    EncoderPropertiesDialog dialog(m_codec, {bitRate, quality, preset}, parent);
    // A cancelled dialog leaves all three settings as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const EncoderPropertiesDialog::Settings chosen = dialog.settings();
    bitRate = chosen.bitRate;
    quality = chosen.quality;
    preset = chosen.preset;
}

VideoExporter::Encoder::Encoder(std::wstring name, std::wstring defaultExtension,
                                std::shared_ptr<EncoderDetails> details)
    : m_name(std::move(name)), m_defaultExtension(std::move(defaultExtension)), m_details(std::move(details))
{
}

bool VideoExporter::Encoder::hasPropertyPage() const
{
    // An encoder without details has no properties; doPropertyPage makes the same check.
    return m_details && m_details->hasPropertyPage();
}

void VideoExporter::Encoder::doPropertyPage(QWidget* parent) const
{
    if (m_details)
        m_details->doPropertyPage(parent);
}

VideoExporter::VideoExporter()
{
    // Raw video is added without a trial open and keeps the default settings, so the list is never
    // empty and index 0 can serve as a fallback.
    auto raw = std::make_shared<Encoder::EncoderDetails>("rawvideo", "avi", AV_PIX_FMT_BGRA);
    availableEncoders.emplace_back(
        QCoreApplication::translate("VideoExporter", "uncompressed video").toStdWString(), L"avi", raw);

    struct Candidate {
        const char* name;
        const wchar_t* extension;
        const char* codec;
        const char* format;
        AVPixelFormat pixelFormat;
        int bitRate;
        int quality;
        const char* preset;
    };
    // Each row is steered by bit rate or by quality, not both: H.264 has bit rate 0 and quality
    // 23, MPEG-4 has 4000000 and -1. A codec without a preset needs an empty string, because a
    // null pointer must not be assigned to a std::string.
    static const Candidate candidates[] = {
        {QT_TRANSLATE_NOOP("VideoExporter", "H.264 (MP4)"), L"mp4", "libx264", "mp4", AV_PIX_FMT_YUV420P, 0, 23, "medium"},
        {QT_TRANSLATE_NOOP("VideoExporter", "MPEG-4 Part 2 (MP4)"), L"mp4", "mpeg4", "mp4", AV_PIX_FMT_YUV420P, 4000000, -1, ""},
        {QT_TRANSLATE_NOOP("VideoExporter", "Motion JPEG (AVI)"), L"avi", "mjpeg", "avi", AV_PIX_FMT_YUVJ420P, 0, 3, ""},
        {QT_TRANSLATE_NOOP("VideoExporter", "VP9 (WebM)"), L"webm", "libvpx-vp9", "webm", AV_PIX_FMT_YUV420P, 0, 31, "good"},
    };
    for (const Candidate& candidate : candidates) {
        auto details = std::make_shared<Encoder::EncoderDetails>(candidate.codec, candidate.format,
                                                                 candidate.pixelFormat);
        details->bitRate = candidate.bitRate;
        details->quality = candidate.quality;
        details->preset = candidate.preset;
        // A fresh catalogue starts from what the user last accepted.
        EncoderPropertiesDialog::Settings remembered;
        // Looked up by codec name and applied before the probe, which therefore receives the
        // settings in effect.
        if (EncoderPropertiesDialog::Remembered(candidate.codec, remembered)) {
            details->bitRate = remembered.bitRate;
            details->quality = remembered.quality;
            details->preset = remembered.preset;
        }
        // A candidate that fails is left out and the later ones move up: if only H.264 fails,
        // MPEG-4 gets index 1 instead of 2.
        if (VideoThread::ProbeEncoder(*details))
            availableEncoders.emplace_back(
                QCoreApplication::translate("VideoExporter", candidate.name).toStdWString(),
                candidate.extension, details);
    }
}

VideoExporter::~VideoExporter()
{
    // A recording still running is discarded: its file never takes its name.
    if (recording)
        recording->stop(false);
}

const std::vector<VideoExporter::Encoder>& VideoExporter::getAvailableEncoders() const
{
    return availableEncoders;
}

int64_t VideoExporter::FrameDuration100ns(double frameRate)
{
    // 30 frames per second gives 333333. Zero, negative and NaN rates fail the comparison and give
    // 0.
    return frameRate > 0 ? static_cast<int64_t>(10000000.0 / frameRate) : 0;
}

bool VideoExporter::startOfflineRecording(int width, int height, const Encoder* encoder, std::wstring fileName,
                                          double frameRate)
{
    // A recording that failed to start still counts, so stopRecording has to come before another
    // attempt.
    if (recording)
        return false;
    recording = std::make_unique<VideoThread>(this, encoder, width, height, FrameDuration100ns(frameRate),
                                              std::move(fileName), timeoutSeconds);
    return recording->graphReady() && recording->run();
}

bool VideoExporter::sendImage(IImage* frame)
{
    if (!recording || recording->getError() != NoError)
        return false;
    recording->sendImage(frame);
    // Checked again because handing over the frame can fail, or bring up an error from the
    // encoding thread.
    return recording->getError() == NoError;
}

bool VideoExporter::stopRecording(bool keepFile)
{
    if (!recording)
        return false;
    // A graphics failure makes the frames incomplete: the file is not kept.
    const bool stopped = recording->stop(keepFile && error == NoError);
    // An error noted earlier is kept; the recording's own only fills an empty place.
    if (error == NoError)
        error = recording->getError();
    // The sizes come from the recording's writer, so they are read before the reset destroys it.
    m_recordedWidth = recording->settledWidth();
    m_recordedHeight = recording->settledHeight();
    recording.reset();
    return stopped && error == NoError;
}

VideoExporter::ErrorCode VideoExporter::getError() const
{
    if (error != NoError || !recording)
        return error;
    return recording->getError();
}

void VideoExporter::graphicsErrorOccured()
{
    // Nothing is stopped here. getError reports the failure at once, and stopRecording then
    // discards the file.
    error = InternalError;
}

int VideoExporter::setTimeout(int seconds)
{
    timeoutSeconds = std::max(seconds, 5);
    return timeoutSeconds;
}

} // namespace kvon
