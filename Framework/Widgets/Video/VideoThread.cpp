/*
 * Runs one recording across two threads. The caller's thread opens the writer, writes the header
 * and pushes timestamped images into the source; the encoding thread takes them out, crops them
 * and encodes them. The encoding thread reports failures through the source, and the caller's
 * thread copies them into m_error. The writer passes from one thread to the other: the header is
 * written before the encoding thread starts, and the file is finished after it is joined.
 */
#include "VideoThread.h"

#include "FramePushSource.h"
#include "VideoEncodingLibrary.h"
#include "VideoStreamWriter.h"

#include <Oriv_Image/IImage.h>

#include <chrono>

namespace kvon {

bool VideoExporter::VideoThread::ProbeEncoder(const Encoder::EncoderDetails& details)
{
    VideoEncodingLibrary* library = VideoEncodingLibrary::Get();
    return library && library->probeEncoder(details);
}

VideoExporter::VideoThread::VideoThread(VideoExporter* owner, const Encoder* encoder, int width, int height,
                                        int64_t frameDuration100ns, std::wstring fileName, int timeoutSeconds)
    : m_owner(owner), m_frameDuration100ns(frameDuration100ns)
{
    // Created before setupGraph, which passes the settled size to it.
    m_source = std::make_unique<FramePushSource>(frameDuration100ns, false);
    m_source->setTimeout(timeoutSeconds);
    setupGraph(encoder, width, height, fileName);
}

VideoExporter::VideoThread::~VideoThread()
{
    // Reached with a live thread when stop was not called after run. Destroying a joinable
    // std::thread would terminate the program, so the stream is ended and the thread joined first.
    if (m_worker.joinable()) {
        m_source->endOfStream();
        m_worker.join();
    }
}

int VideoExporter::VideoThread::settledWidth() const
{
    return m_writer ? m_writer->width() : 0;
}

int VideoExporter::VideoThread::settledHeight() const
{
    return m_writer ? m_writer->height() : 0;
}

void VideoExporter::VideoThread::setupGraph(const Encoder* encoder, int width, int height,
                                           const std::wstring& fileName)
{
    m_graphReady = false;
    // Set in advance so that the early return below reports a failure.
    m_error = SetupFailed;
    VideoEncodingLibrary* library = VideoEncodingLibrary::Get();
    if (!encoder || !library)
        return;
    m_writer = library->newWriter();
    m_error = m_writer->open(*encoder, width, height, m_frameDuration100ns, fileName);
    if (m_error != NoError)
        return;
    // The source gets the size the writer settled on, which may be smaller than the one asked for.
    m_source->setSize(m_writer->width(), m_writer->height());
    m_graphReady = true;
}

bool VideoExporter::VideoThread::run()
{
    if (!m_graphReady)
        return false;
    m_nextTimestamp = 0;
    m_error = m_writer->writeHeader();
    if (m_error != NoError) {
        m_graphReady = false;
        return false;
    }
    m_running = true;
    // The thread works on this object through the captured pointer, so it must be joined before
    // the members go away.
    m_worker = std::thread([this] { encodeLoop(); });
    return true;
}

void VideoExporter::VideoThread::sendImage(IImage* image)
{
    if (!m_graphReady || !m_running || m_error != NoError)
        return;
    // Timestamps are whole multiples of the frame duration: 0, 333333, 666666 at 30 frames per
    // second. encodeLoop divides them back into the frame indexes 0, 1, 2.
    const int64_t timestamp = m_nextTimestamp;
    m_nextTimestamp += m_frameDuration100ns;
    m_source->deliverImage(image, timestamp);
    m_error = m_source->getError();
}

void VideoExporter::VideoThread::encodeLoop()
{
    const int width = m_writer->width();
    const int height = m_writer->height();
    FramePushSource::Frame frame;
    for (;;) {
        if (!m_source->takeFrame(frame))
            break; // the source holds ReceiveTimeout
        if (frame.endOfStream) {
            if (!m_writer->flush())
                m_source->setError(InternalError);
            break;
        }
        int x = 0;
        int y = 0;
        FramePushSource::CropOrigin(int(frame.image->width()), int(frame.image->height()), width, height, x, y);
        // Four bytes per pixel: an x of 1 starts 4 bytes into row y. The image's own row pitch
        // goes along as the stride, so the cropped part needs no copy.
        const uint8_t* origin = frame.image->lineData(uint32_t(y)) + std::size_t(x) * 4;
        if (!m_writer->encode(origin, int(frame.image->rowPitch()), frame.timestamp / m_frameDuration100ns)) {
            m_source->setError(InternalError);
            break;
        }
    }
    m_source->close();
    // Set last, after the final use of the writer, so stop can join without a long wait once it
    // sees this.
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
        // With a time-out of 60 s this waits up to 120 s, looking every 10 ms.
        while (!m_finished && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool timedOut = !m_finished;
        m_worker.join();
        m_running = false;
        if (timedOut)
            m_source->setError(StopTimeout);
    }
    // An error from the encoding thread is passed on here, so the file does not take its name
    // after a failed frame.
    m_error = m_writer->finish(keepFile, m_source->getError());
    return m_error == NoError && keepFile;
}

} // namespace kvon
