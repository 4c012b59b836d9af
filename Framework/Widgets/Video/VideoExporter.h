#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace kvon {

class IImage;

// Writes video files through FFmpeg. The constructor builds the encoder
// catalogue by a trial open of each candidate; then at most one recording
// runs at a time: startOfflineRecording, sendImage per frame, stopRecording.
// The file is written under a temporary name and takes its real name only
// when the recording stopped cleanly, so a failed or cancelled recording
// leaves nothing half-written and keeps a file it would have replaced.
class VideoExporter {
public:
    enum ErrorCode : int32_t {
        NoError = 0,
        SetupFailed = 1,
        FileOpenFailed = 2,
        EncoderIncompatible = 3,
        OutOfGraphicsMemory = 4,
        SendTimeout = 5,
        ReceiveTimeout = 6,
        InternalError = 7,
        FileAccessDenied = 8,
        StartFailed = 9,
        StopFailed = 10,
        StopTimeout = 11,
    };

    class Encoder {
    public:
        // What an encoder is and the settings the user may change; copies of
        // one catalogue entry share one details object, so settings made on
        // one apply to all.
        class EncoderDetails {
        public:
            // codec: FFmpeg's encoder name; format: the container's muxer.
            EncoderDetails(std::string codec, std::string format, int pixelFormat);
            virtual ~EncoderDetails();

            // Called with the settled size before the codec opens.
            virtual bool prepareEncoder(int width, int height, int64_t frameDuration100ns);
            virtual bool hasPropertyPage();
            virtual void doPropertyPage(QWidget* parent);

            const std::string& codec() const { return m_codec; }
            const std::string& format() const { return m_format; }
            int pixelFormat() const { return m_pixelFormat; } // an AVPixelFormat

            // Bits per second, 0 when the encoder is steered by quality.
            int bitRate = 0;
            // The encoder's constant-quality value, -1 when it has none.
            int quality = -1;
            // The encoder's speed preset, empty when it has none.
            std::string preset;

        private:
            std::string m_codec;
            std::string m_format;
            int m_pixelFormat;
        };

        Encoder(std::wstring name, std::wstring defaultExtension, std::shared_ptr<EncoderDetails> details);

        const std::wstring& getName() const { return m_name; }
        const std::wstring& getDefaultExtension() const { return m_defaultExtension; }
        const std::shared_ptr<EncoderDetails>& getDetails() const { return m_details; }
        bool hasPropertyPage() const;
        void doPropertyPage(QWidget* parent) const;

    private:
        std::wstring m_name;
        std::wstring m_defaultExtension;
        std::shared_ptr<EncoderDetails> m_details;
    };

    class VideoThread;

    VideoExporter();
    virtual ~VideoExporter();

    VideoExporter(const VideoExporter&) = delete;
    VideoExporter& operator=(const VideoExporter&) = delete;

    // Entry 0 is always the uncompressed one.
    const std::vector<Encoder>& getAvailableEncoders() const;

    // False at once while a recording exists. Otherwise the recording is
    // created and kept even when it fails to start, so getError tells why.
    bool startOfflineRecording(int width, int height, const Encoder* encoder, std::wstring fileName,
                               double frameRate);
    // An RGBA image at least the recording's size; its centre is recorded.
    bool sendImage(IImage* frame);
    // Ends the file; keepFile false (a cancel) discards it. True only when
    // the stop succeeded and nothing failed.
    bool stopRecording(bool keepFile = true);
    ErrorCode getError() const;
    void graphicsErrorOccured();
    // The frame size the last recording settled with its encoder, which may
    // be below the one asked for (0 x 0 until a recording has stopped).
    int recordedWidth() const { return m_recordedWidth; }
    int recordedHeight() const { return m_recordedHeight; }

    // The handover time-out of later recordings, at least 5 s (60 s unless set).
    int setTimeout(int seconds);

    // 10000000 / frame rate, truncated.
    static int64_t FrameDuration100ns(double frameRate);

private:
    std::vector<Encoder> availableEncoders;
    std::unique_ptr<VideoThread> recording;
    ErrorCode error = NoError;
    int timeoutSeconds = 60;
    int m_recordedWidth = 0;
    int m_recordedHeight = 0;
};

} // namespace kvon
