#pragma once

#include <Framework/Widgets/Video/VideoExporter.h>

#include <cstdint>
#include <string>

namespace kvon {

// One encoded video stream written to one file, made by the encoding
// library (VideoEncodingLibrary). Called from one thread at a time: set up
// and the header on the recording's thread, frames on its encoding thread.
class VideoStreamWriter {
public:
    virtual ~VideoStreamWriter() = default;

    // Opens the codec at the largest size at or below width x height that it
    // takes (coarser alignments in turn), then the container and, last, the
    // file under a temporary name, so nothing is created on disk when the
    // encoder is refused. NoError or why it failed.
    virtual VideoExporter::ErrorCode open(const VideoExporter::Encoder& encoder, int width, int height,
                                          int64_t frameDuration100ns, const std::wstring& fileName) = 0;
    // The size open settled on.
    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual VideoExporter::ErrorCode writeHeader() = 0;
    // One RGBA frame of the settled size; frameIndex counts frames from 0.
    virtual bool encode(const uint8_t* rgba, int stride, int64_t frameIndex) = 0;
    // The end of the stream: what the encoder still holds is written.
    virtual bool flush() = 0;
    // Ends the file: the trailer when the header was written, then the file
    // takes its name only when keepFile is set and error is NoError. The
    // error after the end (error itself, or why the end failed).
    virtual VideoExporter::ErrorCode finish(bool keepFile, VideoExporter::ErrorCode error) = 0;
};

} // namespace kvon
