#pragma once

#include <Framework/Widgets/Video/VideoExporter.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace kvon {

class IImage;

// The handover between whoever renders frames (the producer) and the
// recording's encoding thread (the consumer): a back slot that the producer
// fills and a front slot that the consumer encodes from. The two slots swap
// their images at each handover, so only two images ever exist. Each side
// waits for the other at most timeoutSeconds, so a stalled encoder or a
// producer that stops sending ends the recording with an error, not a hang.
class FramePushSource {
public:
    struct Frame {
        const IImage* image = nullptr;
        int64_t timestamp = 0;
        bool endOfStream = false;
    };

    FramePushSource(int64_t frameDuration100ns, bool doNotBlock);
    ~FramePushSource();

    FramePushSource(const FramePushSource&) = delete;
    FramePushSource& operator=(const FramePushSource&) = delete;

    // Producer side. A frame smaller than the settled size is refused
    // (InternalError): its centre could not be cut out.
    void deliverImage(const IImage* image, int64_t timestamp);
    void endOfStream();

    // Consumer side: waits for the next frame (the first one twice as long)
    // and takes it into the front slot; the frame stays valid until the next
    // call. False on a time-out (ReceiveTimeout).
    bool takeFrame(Frame& frame);

    // The consumer has stopped taking frames: the producer waits no longer.
    void close();

    VideoExporter::ErrorCode getError() const;
    // The first failure is kept: it is the one the user should read.
    void setError(VideoExporter::ErrorCode error);

    void setSize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    // At least 5 seconds; returns the value set.
    int setTimeout(int seconds);
    int64_t timeoutSeconds() const { return m_timeoutSeconds; }

    // Where the settled width x height region starts in a frame of
    // frameWidth x frameHeight: its centre, divisions truncating.
    static void CropOrigin(int frameWidth, int frameHeight, int width, int height, int& x, int& y);

    uint64_t received() const { return m_received; }
    uint64_t written() const { return m_written; }
    uint64_t dropped() const { return m_dropped; }
    uint64_t missing() const { return m_missing; }

private:
    struct Slot {
        std::unique_ptr<IImage> image;
        int64_t timestamp = 0;
    };

    std::chrono::seconds timeout() const { return std::chrono::seconds(m_timeoutSeconds.load()); }

    int m_width = 320;
    int m_height = 240;
    std::atomic<int> m_error{VideoExporter::NoError};
    std::atomic<int64_t> m_timeoutSeconds{60};
    const int64_t m_frameDuration100ns;
    const bool m_doNotBlock;
    uint64_t m_dropped = 0;
    uint64_t m_missing = 0;
    uint64_t m_received = 0;
    uint64_t m_written = 0;

    std::timed_mutex m_slotMutex;
    std::condition_variable_any m_framePending;
    std::condition_variable_any m_frameTaken;
    Slot m_frontSlot;
    Slot m_backSlot;
    bool m_pending = false;
    bool m_started = false;
    bool m_hasFront = false;
    bool m_closed = false;
    bool m_endOfStream = false;
};

} // namespace kvon
