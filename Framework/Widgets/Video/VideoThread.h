#pragma once

#include <Framework/Widgets/Video/VideoExporter.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace kvon {

class FramePushSource;
class VideoStreamWriter;

// One recording: the stream writer (codec, container, file) opened on the
// caller's thread, and an encoding thread that takes frames from the push
// source, cuts out their centre at the settled size and hands them to it.
class VideoExporter::VideoThread {
public:
    VideoThread(VideoExporter* owner, const Encoder* encoder, int width, int height,
                int64_t frameDuration100ns, std::wstring fileName, int timeoutSeconds);
    ~VideoThread();

    VideoThread(const VideoThread&) = delete;
    VideoThread& operator=(const VideoThread&) = delete;

    // A trial open at 320 x 240 through the encoding library: the encoder
    // exists in this FFmpeg build and takes its pixel format, and its
    // container can be written. False when the library is not available.
    static bool ProbeEncoder(const Encoder::EncoderDetails& details);

    bool graphReady() const { return m_graphReady; }
    // Writes the header and starts the encoding thread.
    bool run();
    void sendImage(IImage* image);
    // Ends the stream, waits for the encoding thread and ends the file; the
    // file takes its name only when keepFile is set and all went well.
    bool stop(bool keepFile);
    ErrorCode getError() const { return m_error; }
    int settledWidth() const;
    int settledHeight() const;

private:
    void setupGraph(const Encoder* encoder, int width, int height, const std::wstring& fileName);
    void encodeLoop();

    ErrorCode m_error = NoError;
    VideoExporter* m_owner;
    const int64_t m_frameDuration100ns;
    int64_t m_nextTimestamp = 0;
    bool m_graphReady = false;
    bool m_running = false;
    std::atomic<bool> m_finished{false};
    std::unique_ptr<FramePushSource> m_source;
    std::unique_ptr<VideoStreamWriter> m_writer;
    std::thread m_worker;
};

} // namespace kvon
