#include "VideoThread.h"

#include "FramePushSource.h"

#include <Oriv_Image/IImage.h>

#include <QDebug>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <chrono>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace kvon {

struct VideoExporter::VideoThread::Private {
    QSaveFile file;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int width = 0;
    int height = 0;
    bool headerWritten = false;
    bool trailerFailed = false;

    ~Private()
    {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format)
            avformat_free_context(format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        file.cancelWriting(); // no-op once committed
    }
};

namespace {

int videoThreadWrite(void* opaque, uint8_t* buffer, int size)
{
    auto* file = static_cast<QSaveFile*>(opaque);
    const qint64 written = file->write(reinterpret_cast<const char*>(buffer), size);
    return written == size ? size : AVERROR(EIO);
}

int64_t videoThreadSeek(void* opaque, int64_t offset, int whence)
{
    auto* file = static_cast<QSaveFile*>(opaque);
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return file->size();
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += file->pos();
        break;
    case SEEK_END:
        offset += file->size();
        break;
    default:
        return AVERROR(EINVAL);
    }
    return file->seek(offset) ? offset : AVERROR(EIO);
}

void videoThreadLog(const char* call, int result)
{
    qDebug().noquote() << QString::fromLatin1(call) << " returned 0x" << QString::number(uint32_t(result), 16);
}

// Opens the codec for a size; the caller frees the context on failure.
AVCodecContext* videoThreadOpenCodec(const VideoExporter::Encoder::EncoderDetails& details, int width,
                                     int height, int64_t frameDuration100ns, bool globalHeader)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(details.codec().c_str());
    if (!codec)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    context->width = width;
    context->height = height;
    context->pix_fmt = static_cast<AVPixelFormat>(details.pixelFormat());
    // Some codecs (MPEG-4 Part 2) take no time base denominator above 65535:
    // 29.97 frames per second become 1001/30000 s.
    av_reduce(&context->time_base.num, &context->time_base.den, frameDuration100ns, 10000000, 65535);
    context->framerate = AVRational{context->time_base.den, context->time_base.num};
    context->gop_size = 50;
    if (details.bitRate > 0)
        context->bit_rate = details.bitRate;
    if (details.quality >= 0) {
        if (details.codec() == "mjpeg") {
            context->flags |= AV_CODEC_FLAG_QSCALE;
            context->global_quality = FF_QP2LAMBDA * details.quality;
        } else {
            av_opt_set_int(context->priv_data, "crf", details.quality, 0);
            if (details.codec() == "libvpx-vp9")
                context->bit_rate = 0;
        }
    }
    if (!details.preset.empty()) {
        const char* option = details.codec() == "libvpx-vp9" ? "deadline" : "preset";
        av_opt_set(context->priv_data, option, details.preset.c_str(), 0);
    }
    if (details.codec() == "libvpx-vp9")
        av_opt_set_int(context->priv_data, "cpu-used", 4, 0);
    if (globalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

} // namespace

bool VideoExporter::VideoThread::ProbeEncoder(const Encoder::EncoderDetails& details)
{
    if (!av_guess_format(details.format().c_str(), nullptr, nullptr))
        return false;
    AVCodecContext* context = videoThreadOpenCodec(details, 320, 240, 400000, false);
    if (!context) {
        qDebug().noquote() << "avcodec_open2(" << details.codec().c_str() << ") failed";
        return false;
    }
    avcodec_free_context(&context);
    return true;
}

VideoExporter::VideoThread::VideoThread(VideoExporter* owner, const Encoder* encoder, int width, int height,
                                        int64_t frameDuration100ns, std::wstring fileName, int timeoutSeconds)
    : m_owner(owner), m_frameDuration100ns(frameDuration100ns), d(std::make_unique<Private>())
{
    m_source = std::make_unique<FramePushSource>(frameDuration100ns, false);
    m_source->setTimeout(timeoutSeconds);
    setupGraph(encoder, width, height, fileName);
}

VideoExporter::VideoThread::~VideoThread()
{
    if (m_worker.joinable()) {
        m_source->endOfStream();
        m_worker.join();
    }
}

int VideoExporter::VideoThread::settledWidth() const
{
    return d->width;
}

int VideoExporter::VideoThread::settledHeight() const
{
    return d->height;
}

void VideoExporter::VideoThread::setupGraph(const Encoder* encoder, int width, int height,
                                           const std::wstring& fileName)
{
    m_graphReady = false;
    m_error = SetupFailed;
    if (!encoder || !encoder->getDetails() || width <= 0 || height <= 0 || m_frameDuration100ns <= 0)
        return;
    const Encoder::EncoderDetails& details = *encoder->getDetails();

    const AVOutputFormat* container = av_guess_format(details.format().c_str(), nullptr, nullptr);
    if (!container)
        return;
    const bool globalHeader = (container->flags & AVFMT_GLOBALHEADER) != 0;

    // Settle the size: the largest one below the request that the encoder
    // opens with, trying coarser alignments in turn.
    m_error = EncoderIncompatible;
    for (int alignment = 1; alignment <= 64 && !d->codec; alignment *= 2) {
        const int w = width - width % alignment;
        const int h = height - height % alignment;
        if (w <= 0 || h <= 0)
            break;
        if (!encoder->getDetails()->prepareEncoder(w, h, m_frameDuration100ns))
            return;
        d->codec = videoThreadOpenCodec(details, w, h, m_frameDuration100ns, globalHeader);
        if (d->codec) {
            d->width = w;
            d->height = h;
        }
    }
    if (!d->codec)
        return;
    m_source->setSize(d->width, d->height);

    m_error = SetupFailed;
    int result = avformat_alloc_output_context2(&d->format, container, nullptr, nullptr);
    if (result < 0 || !d->format) {
        videoThreadLog("avformat_alloc_output_context2", result);
        return;
    }
    d->stream = avformat_new_stream(d->format, nullptr);
    if (!d->stream)
        return;
    d->stream->time_base = d->codec->time_base;
    result = avcodec_parameters_from_context(d->stream->codecpar, d->codec);
    if (result < 0) {
        videoThreadLog("avcodec_parameters_from_context", result);
        return;
    }
    d->frame = av_frame_alloc();
    d->packet = av_packet_alloc();
    if (!d->frame || !d->packet)
        return;
    d->frame->format = d->codec->pix_fmt;
    d->frame->width = d->width;
    d->frame->height = d->height;
    if (av_frame_get_buffer(d->frame, 0) < 0)
        return;
    d->scaler = sws_getContext(d->width, d->height, AV_PIX_FMT_RGBA, d->width, d->height, d->codec->pix_fmt,
                               SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d->scaler)
        return;

    // The file last: nothing is created on disk when the encoder is refused.
    d->file.setFileName(QString::fromStdWString(fileName));
    if (!d->file.open(QIODevice::WriteOnly)) {
        const QFileInfo folder(QFileInfo(d->file.fileName()).absolutePath());
        m_error = folder.isDir() && !folder.isWritable() ? FileAccessDenied : FileOpenFailed;
        qDebug().noquote() << "Cannot open" << d->file.fileName() << ":" << d->file.errorString();
        return;
    }
    constexpr int bufferSize = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
    if (!buffer)
        return;
    d->io = avio_alloc_context(buffer, bufferSize, 1, &d->file, nullptr, videoThreadWrite, videoThreadSeek);
    if (!d->io) {
        av_free(buffer);
        return;
    }
    d->format->pb = d->io;
    d->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    m_error = NoError;
    m_graphReady = true;
}

bool VideoExporter::VideoThread::run()
{
    if (!m_graphReady)
        return false;
    m_nextTimestamp = 0;
    m_error = NoError;
    const int result = avformat_write_header(d->format, nullptr);
    if (result < 0) {
        videoThreadLog("avformat_write_header", result);
        m_error = result == AVERROR(EACCES) ? FileAccessDenied : StartFailed;
        m_graphReady = false;
        return false;
    }
    d->headerWritten = true;
    m_running = true;
    m_worker = std::thread([this] { encodeLoop(); });
    return true;
}

void VideoExporter::VideoThread::sendImage(IImage* image)
{
    if (!m_graphReady || !m_running || m_error != NoError)
        return;
    const int64_t timestamp = m_nextTimestamp;
    m_nextTimestamp += m_frameDuration100ns;
    m_source->deliverImage(image, timestamp);
    m_error = m_source->getError();
}

void VideoExporter::VideoThread::encodeLoop()
{
    auto drain = [this]() {
        for (;;) {
            int result = avcodec_receive_packet(d->codec, d->packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return false;
            // The codec's time base is one frame. Without a duration the
            // container's edit list ends at the last frame's start, and
            // players drop that frame.
            if (d->packet->duration <= 0)
                d->packet->duration = 1;
            av_packet_rescale_ts(d->packet, d->codec->time_base, d->stream->time_base);
            d->packet->stream_index = d->stream->index;
            result = av_interleaved_write_frame(d->format, d->packet);
            if (result < 0) {
                videoThreadLog("av_interleaved_write_frame", result);
                return false;
            }
        }
    };
    FramePushSource::Frame frame;
    for (;;) {
        if (!m_source->takeFrame(frame))
            break; // the source holds ReceiveTimeout
        if (frame.endOfStream) {
            if (avcodec_send_frame(d->codec, nullptr) < 0 || !drain())
                m_source->setError(InternalError);
            break;
        }
        int x = 0;
        int y = 0;
        FramePushSource::CropOrigin(int(frame.image->width()), int(frame.image->height()), d->width, d->height,
                                    x, y);
        const uint8_t* source[1] = {frame.image->lineData(uint32_t(y)) + std::size_t(x) * 4};
        const int stride[1] = {int(frame.image->rowPitch())};
        if (av_frame_make_writable(d->frame) < 0) {
            m_source->setError(InternalError);
            break;
        }
        sws_scale(d->scaler, source, stride, 0, d->height, d->frame->data, d->frame->linesize);
        d->frame->pts = frame.timestamp / m_frameDuration100ns;
        if (avcodec_send_frame(d->codec, d->frame) < 0 || !drain()) {
            m_source->setError(InternalError);
            break;
        }
    }
    m_source->close();
    m_finished = true;
}

bool VideoExporter::VideoThread::stop(bool keepFile)
{
    if (!m_graphReady)
        return false;
    if (m_running) {
        m_source->endOfStream();
        // The encoder may still hold frames to write; past that the file is
        // given up, though the thread is still waited for.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2 * m_source->timeoutSeconds());
        while (!m_finished && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool timedOut = !m_finished;
        m_worker.join();
        m_running = false;
        if (timedOut)
            m_source->setError(StopTimeout);
    }
    m_error = m_source->getError();
    if (d->headerWritten) {
        const int result = av_write_trailer(d->format);
        if (result < 0) {
            videoThreadLog("av_write_trailer", result);
            if (m_error == NoError)
                m_error = StopFailed;
        }
        avio_flush(d->io);
    }
    if (m_error != NoError || !keepFile) {
        d->file.cancelWriting();
        return false;
    }
    if (!d->file.commit()) {
        qDebug().noquote() << "Cannot save" << d->file.fileName() << ":" << d->file.errorString();
        m_error = StopFailed;
        return false;
    }
    return true;
}

} // namespace kvon
