#pragma once

// What video export needs of the encoders, made by the library
// Oriv_VideoEncoding (FFmpeg). It is loaded the first time video export is
// used, so that start-up does not map FFmpeg and its many codec libraries.
// Nothing links against it.

#include <Framework/Widgets/Video/VideoExporter.h>

#include <memory>

namespace kvon {

class VideoStreamWriter;

class VideoEncodingLibrary {
public:
    virtual ~VideoEncodingLibrary() = default;

    // A trial open at 320 x 240: the encoder exists in this FFmpeg build and
    // takes its pixel format, and its container can be written.
    virtual bool probeEncoder(const VideoExporter::Encoder::EncoderDetails& details) = 0;
    virtual std::unique_ptr<VideoStreamWriter> newWriter() = 0;

    // Loads the library on the first call; null, with an error in the log,
    // when it cannot be loaded (tried once only). Main thread.
    static VideoEncodingLibrary* Get();
    // Whether Get has loaded the library; loads nothing.
    static bool IsLoaded();
};

} // namespace kvon

// The library's entry point, resolved by name.
#define ORIV_VIDEO_ENCODING_ENTRY "oriv_video_encoding_library"
