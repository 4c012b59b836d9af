// Recording real files with every encoder of the catalogue and reading them
// back with libavformat; the failures and what they leave on disk.

#include <Framework/Widgets/Video/VideoExporter.h>

#include <Oriv_Image/ImageUtil.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

using kvon::IImage;
using kvon::ImageUtil;
using kvon::VideoExporter;

namespace {

// The defaults describe a file that could not be opened. `opened` with AV_CODEC_ID_NONE is a file
// that opens but has no video stream.
struct VideoReadBack {
    bool opened = false;
    int frames = 0;
    int shown = 0; // frames a player shows: not cut by the container's edit list
    int width = 0;
    int height = 0;
    AVCodecID codec = AV_CODEC_ID_NONE;
    // The first frame's pixel at the centre and at the top-left corner, RGB.
    uint8_t centre[3] = {0, 0, 0};
    uint8_t corner[3] = {0, 0, 0};
};

// Reads the whole file to count the packets of the video stream, but decodes only until the first
// picture is out, whose colours stand for the recording.
VideoReadBack readVideo(const QString& path)
{
    VideoReadBack result;
    AVFormatContext* format = nullptr;
    // On failure avformat_open_input frees the context itself, so there is nothing to close on
    // this path.
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return result;
    result.opened = true;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        avformat_close_input(&format);
        return result;
    }
    const AVCodecParameters* parameters = format->streams[index]->codecpar;
    result.codec = parameters->codec_id;
    result.width = parameters->width;
    result.height = parameters->height;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(context, parameters);
    avcodec_open2(context, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool decoded = false;
    // A decoder may hold back its first picture until it has seen several packets, so this is
    // tried after each one. `decoded` ends the loop, so later pictures do not overwrite the first
    // one's colours.
    auto takeFrame = [&]() {
        while (!decoded && avcodec_receive_frame(context, frame) >= 0) {
            decoded = true;
            // Three bytes per pixel and rows without padding, which the stride of width * 3 and
            // the offset below both rely on.
            std::vector<uint8_t> rgb(std::size_t(frame->width) * frame->height * 3);
            uint8_t* planes[1] = {rgb.data()};
            const int strides[1] = {frame->width * 3};
            // Source and target have the same size, so only the pixel format is converted.
            SwsContext* scaler = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format),
                                                frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_POINT,
                                                nullptr, nullptr, nullptr);
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
            sws_freeContext(scaler);
            // Byte offset of the centre pixel: for 64 x 48 it is (24 * 64 + 32) * 3 = 4704.
            const std::size_t middle = (std::size_t(frame->height / 2) * frame->width + frame->width / 2) * 3;
            std::copy(rgb.begin() + long(middle), rgb.begin() + long(middle) + 3, result.centre);
            std::copy(rgb.begin(), rgb.begin() + 3, result.corner);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) {
            // Each packet of the stream counts as one frame, also after decoding has stopped.
            ++result.frames;
            // The demuxer sets the discard flag on packets that are read but not to be presented,
            // such as those outside an MP4 edit list.
            if (!(packet->flags & AV_PKT_FLAG_DISCARD))
                ++result.shown;
            if (!decoded && avcodec_send_packet(context, packet) >= 0)
                takeFrame();
        }
        // av_read_frame hands over a reference with each packet, which must be given back before
        // the packet is used again, also for packets of other streams.
        av_packet_unref(packet);
    }
    // In a short clip the decoder may still hold every picture at the end of the file. A null
    // packet starts draining, which makes it give them out.
    if (!decoded) {
        avcodec_send_packet(context, nullptr);
        takeFrame();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return result;
}

// Red inside, a one-pixel blue border around a frame of (width + 2) x
// (height + 2): a recording of width x height must show red only.
std::unique_ptr<IImage> borderedFrame(int width, int height)
{
    auto image = ImageUtil::CreateImage(uint32_t(width + 2), uint32_t(height + 2), IImage::RGBA8);
    for (uint32_t row = 0; row < image->height(); ++row) {
        // The row's address is asked for each time, so nothing is assumed about padding between
        // rows.
        uint8_t* pixel = image->lineData(row);
        for (uint32_t column = 0; column < image->width(); ++column, pixel += 4) {
            const bool border = row == 0 || column == 0 || row + 1 == image->height() || column + 1 == image->width();
            // A crop that is off by one pixel brings blue into the corner of the recording, while
            // the centre stays red.
            pixel[0] = border ? 0 : 220;
            pixel[2] = border ? 220 : 0;
            pixel[3] = 255;
        }
    }
    return image;
}

QStringList folderEntries(const QString& folder)
{
    // Hidden files are listed too, so a leftover temporary file with a leading dot is noticed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray readText(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, so a comparison with the expected text fails
    // for it as well.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pointer belongs to the exporter's catalogue and must not be used after the exporter is gone;
// null when the codec is not offered.
const VideoExporter::Encoder* encoderFor(const VideoExporter& exporter, const std::string& codec)
{
    for (const VideoExporter::Encoder& encoder : exporter.getAvailableEncoders())
        if (encoder.getDetails()->codec() == codec)
            return &encoder;
    return nullptr;
}

} // namespace

TEST(VideoExporter, CatalogueStartsWithUncompressedVideo)
{
    VideoExporter exporter;
    const auto& encoders = exporter.getAvailableEncoders();
    ASSERT_FALSE(encoders.empty());
    // Other tests use row 0 as the encoder without settings and with the avi extension, so its
    // place in the list matters.
    EXPECT_EQ(encoders[0].getName(), L"uncompressed video");
    EXPECT_EQ(encoders[0].getDefaultExtension(), L"avi");
    EXPECT_FALSE(encoders[0].hasPropertyPage());
    const std::map<std::string, std::wstring> extensions = {
        {"rawvideo", L"avi"}, {"libx264", L"mp4"}, {"mpeg4", L"mp4"}, {"mjpeg", L"avi"}, {"libvpx-vp9", L"webm"}};
    for (const auto& encoder : encoders) {
        const auto found = extensions.find(encoder.getDetails()->codec());
        // Stops the test here, because the next line reads through the iterator. A codec added to
        // the catalogue needs its entry in the map above.
        ASSERT_NE(found, extensions.end()) << encoder.getDetails()->codec();
        EXPECT_EQ(encoder.getDefaultExtension(), found->second);
    }
    // Debian's FFmpeg has all of them.
    EXPECT_EQ(encoders.size(), extensions.size());
    // Durations count in units of 100 ns, 10000000 to the second: divided by 25 that is 400000,
    // and by 29.97 it is 333667 after rounding.
    EXPECT_EQ(VideoExporter::FrameDuration100ns(25), 400000);
    EXPECT_EQ(VideoExporter::FrameDuration100ns(29.97), 333667);
}

TEST(VideoExporter, EveryEncoderWritesAFileThatReadsBack)
{
    const std::map<std::string, AVCodecID> codecIds = {{"rawvideo", AV_CODEC_ID_RAWVIDEO},
                                                       {"libx264", AV_CODEC_ID_H264},
                                                       {"mpeg4", AV_CODEC_ID_MPEG4},
                                                       {"mjpeg", AV_CODEC_ID_MJPEG},
                                                       {"libvpx-vp9", AV_CODEC_ID_VP9}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One exporter serves all encoders in turn, so stopRecording also has to leave it ready for
    // the next start.
    VideoExporter exporter;
    const int width = 64;
    const int height = 48;
    // The image is 66 x 50 for a recording of 64 x 48, so the exporter must cut one pixel from
    // every side.
    auto frame = borderedFrame(width, height);
    for (const auto& encoder : exporter.getAvailableEncoders()) {
        const std::string codec = encoder.getDetails()->codec();
        SCOPED_TRACE(codec);
        const QString path = dir.filePath(QString::fromStdString(codec) + "."
                                          + QString::fromStdWString(encoder.getDefaultExtension()));
        // A rate that is no whole number: every codec must take its time base.
        ASSERT_TRUE(exporter.startOfflineRecording(width, height, &encoder, path.toStdWString(), 29.97));
        // Enough frames for the encoders to reorder them.
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(exporter.sendImage(frame.get()));
        // The file is read back only after this: stopping is what completes it.
        ASSERT_TRUE(exporter.stopRecording());
        EXPECT_EQ(exporter.getError(), VideoExporter::NoError);

        const VideoReadBack video = readVideo(path);
        ASSERT_TRUE(video.opened);
        EXPECT_EQ(video.frames, 30);
        EXPECT_EQ(video.shown, 30) << "the last frame is played too";
        EXPECT_EQ(video.width, width);
        EXPECT_EQ(video.height, height);
        EXPECT_EQ(video.codec, codecIds.at(codec));
        // Red stays red and the border outside the centre is cut away.
        EXPECT_GT(video.centre[0], 170);
        // The frame has red 220 and blue 0; the bounds leave room for lossy coding, yet swapped
        // colour channels would fail both.
        EXPECT_LT(video.centre[2], 60);
        // The corner is where a shifted crop shows first, as the blue border would lie right
        // there.
        EXPECT_GT(video.corner[0], 150);
        EXPECT_LT(video.corner[2], 80);
    }
    // Nothing but the finished files.
    EXPECT_EQ(folderEntries(dir.path()).size(), exporter.getAvailableEncoders().size());
}

TEST(VideoExporter, OddSizesSettleWhereTheEncoderNeedsIt)
{
    QTemporaryDir dir;
    VideoExporter exporter;
    const VideoExporter::Encoder* h264 = encoderFor(exporter, "libx264");
    ASSERT_TRUE(h264);
    const QString path = dir.filePath("odd.mp4");
    // borderedFrame adds two pixels each way, so the image is 67 x 51, exactly the size asked for
    // below.
    auto frame = borderedFrame(65, 49);
    ASSERT_TRUE(exporter.startOfflineRecording(67, 51, h264, path.toStdWString(), 10.0));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(exporter.sendImage(frame.get()));
    ASSERT_TRUE(exporter.stopRecording());
    const VideoReadBack video = readVideo(path);
    EXPECT_EQ(video.frames, 3);
    // The sides settle on even numbers, downwards: 67 becomes 66 and 51 becomes 50. Rounding up
    // would need pixels the image does not have.
    EXPECT_EQ(video.width, 66);
    EXPECT_EQ(video.height, 50);
}

TEST(VideoExporter, AnUnavailableEncoderIsRefusedWithoutAFile)
{
    QTemporaryDir dir;
    VideoExporter exporter;
    // An encoder made by hand with a codec name that FFmpeg does not know, since the catalogue
    // itself offers no such entry.
    const VideoExporter::Encoder missing(
        L"missing", L"mp4", std::make_shared<VideoExporter::Encoder::EncoderDetails>("no-such-encoder", "mp4", 0));
    const QString path = dir.filePath("missing.mp4");
    EXPECT_FALSE(exporter.startOfflineRecording(64, 48, &missing, path.toStdWString(), 25.0));
    EXPECT_EQ(exporter.getError(), VideoExporter::EncoderIncompatible);
    // A second start while the failed one is held is refused.
    EXPECT_FALSE(exporter.startOfflineRecording(64, 48, &exporter.getAvailableEncoders()[0],
                                                path.toStdWString(), 25.0));
    auto frame = borderedFrame(64, 48);
    EXPECT_FALSE(exporter.sendImage(frame.get()));
    // Stopping reports false because no recording came about, and the first error stays readable
    // afterwards.
    EXPECT_FALSE(exporter.stopRecording());
    // The exporter keeps the error.
    EXPECT_EQ(exporter.getError(), VideoExporter::EncoderIncompatible);
    // Not even an empty or temporary file may remain from the refused start.
    EXPECT_TRUE(folderEntries(dir.path()).isEmpty());
}

TEST(VideoExporter, AFolderThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    VideoExporter exporter;
    // The folder "absent" does not exist, and the exporter is expected to report that and not to
    // create it.
    const QString path = dir.filePath("absent/video.avi");
    EXPECT_FALSE(exporter.startOfflineRecording(64, 48, &exporter.getAvailableEncoders()[0],
                                                path.toStdWString(), 25.0));
    EXPECT_EQ(exporter.getError(), VideoExporter::FileOpenFailed);
    EXPECT_FALSE(exporter.stopRecording());
    EXPECT_TRUE(folderEntries(dir.path()).isEmpty());
}

TEST(VideoExporter, AReplacedFileChangesOnlyWhenTheRecordingSucceeds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("video.avi");
    // The old content is the marker: while it reads "old", the recording has not touched the file.
    writeText(path, "old");
    auto frame = borderedFrame(32, 24);
    const struct {
        const char* what;
        bool cancel;
        bool smallFrame;
        bool graphicsError;
    } cases[] = {
        {"cancelled", true, false, false},
        {"frame too small", false, true, false},
        {"graphics failure", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new exporter for each row, so that an error from the row before cannot be mistaken for
        // this one's.
        VideoExporter exporter;
        ASSERT_TRUE(exporter.startOfflineRecording(32, 24, &exporter.getAvailableEncoders()[0],
                                                   path.toStdWString(), 25.0));
        // One good frame goes in first, so each failure hits a recording that is already under
        // way.
        ASSERT_TRUE(exporter.sendImage(frame.get()));
        if (c.smallFrame) {
            // 16 x 16 cannot fill a recording of 32 x 24, so the frame is refused and the
            // recording is marked as failed.
            auto small = ImageUtil::CreateImage(16, 16, IImage::RGBA8);
            EXPECT_FALSE(exporter.sendImage(small.get()));
            EXPECT_EQ(exporter.getError(), VideoExporter::InternalError);
        }
        if (c.graphicsError)
            exporter.graphicsErrorOccured();
        // Stopping with false cancels. That also returns false, but without an error, so only
        // getError tells a cancel from a failure.
        EXPECT_FALSE(exporter.stopRecording(!c.cancel));
        EXPECT_EQ(exporter.getError(), c.cancel ? VideoExporter::NoError : VideoExporter::InternalError);
        EXPECT_EQ(readText(path), QByteArray("old"));
        // The unfinished recording must be gone as well, leaving just the file that was there
        // before.
        EXPECT_EQ(folderEntries(dir.path()), QStringList{"video.avi"});
    }
    VideoExporter exporter;
    ASSERT_TRUE(exporter.startOfflineRecording(32, 24, &exporter.getAvailableEncoders()[0],
                                               path.toStdWString(), 25.0));
    ASSERT_TRUE(exporter.sendImage(frame.get()));
    ASSERT_TRUE(exporter.stopRecording());
    // "old" is no video, so one readable frame proves that the successful recording has taken the
    // file's place.
    EXPECT_EQ(readVideo(path).frames, 1);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"video.avi"});
}
