// The two-slot handover between the frame producer and the encoding thread:
// order, drops, gaps, and the time-outs of a full or an empty queue.

#include <Framework/Widgets/Video/FramePushSource.h>

#include <Oriv_Image/ImageUtil.h>

#include <gtest/gtest.h>

using kvon::FramePushSource;
using kvon::IImage;
using kvon::ImageUtil;
using kvon::VideoExporter;

namespace {

std::unique_ptr<IImage> pushSourceFrame(uint8_t red, uint32_t width = 8, uint32_t height = 6)
{
    auto image = ImageUtil::CreateImage(width, height, IImage::RGBA8);
    image->lineData(0)[0] = red;
    return image;
}

} // namespace

TEST(FramePushSource, FramesArriveInOrderThenEndOfStream)
{
    FramePushSource source(400000, false);
    source.setSize(8, 6);
    auto first = pushSourceFrame(1);
    source.deliverImage(first.get(), 0);
    FramePushSource::Frame frame;
    ASSERT_TRUE(source.takeFrame(frame));
    EXPECT_EQ(frame.image->lineData(0)[0], 1);
    // The taken frame is a copy: the producer may reuse its image at once.
    first->lineData(0)[0] = 9;
    auto second = pushSourceFrame(2);
    source.deliverImage(second.get(), 400000);
    EXPECT_EQ(frame.image->lineData(0)[0], 1);
    source.endOfStream();
    ASSERT_TRUE(source.takeFrame(frame));
    EXPECT_FALSE(frame.endOfStream);
    EXPECT_EQ(frame.image->lineData(0)[0], 2);
    EXPECT_EQ(frame.timestamp, 400000);
    ASSERT_TRUE(source.takeFrame(frame));
    EXPECT_TRUE(frame.endOfStream);
    EXPECT_EQ(source.getError(), VideoExporter::NoError);
    EXPECT_EQ(source.received(), 2u);
    EXPECT_EQ(source.written(), 2u);
}

TEST(FramePushSource, GapsAreCountedAsMissingFrames)
{
    FramePushSource source(333333, false);
    source.setSize(8, 6);
    auto image = pushSourceFrame(0);
    FramePushSource::Frame frame;
    source.deliverImage(image.get(), 0);
    ASSERT_TRUE(source.takeFrame(frame));
    source.deliverImage(image.get(), 1333332);
    ASSERT_TRUE(source.takeFrame(frame));
    EXPECT_EQ(source.missing(), 3u);
}

TEST(FramePushSource, WithoutBlockingAFullQueueDropsFrames)
{
    FramePushSource source(400000, true);
    source.setSize(8, 6);
    auto image = pushSourceFrame(0);
    for (int i = 0; i < 3; ++i)
        source.deliverImage(image.get(), i * 400000);
    EXPECT_EQ(source.dropped(), 2u);
    EXPECT_EQ(source.getError(), VideoExporter::NoError);
}

TEST(FramePushSource, SizeAndTimeoutLimits)
{
    FramePushSource source(400000, false);
    EXPECT_EQ(source.setTimeout(2), 5);
    EXPECT_EQ(source.setTimeout(7), 7);
    source.setSize(8, 6);
    // A frame smaller than the recording cannot give its centre.
    auto small = pushSourceFrame(0, 7, 6);
    source.deliverImage(small.get(), 0);
    EXPECT_EQ(source.getError(), VideoExporter::InternalError);
    // Once frames flow the size stays.
    FramePushSource flowing(400000, false);
    flowing.setSize(8, 6);
    auto image = pushSourceFrame(0);
    flowing.deliverImage(image.get(), 0);
    flowing.setSize(4, 4);
    EXPECT_EQ(flowing.width(), 8);

    int x = -1;
    int y = -1;
    FramePushSource::CropOrigin(1366, 768, 1364, 768, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    FramePushSource::CropOrigin(801, 603, 800, 600, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
}

// Each of these waits the shortest handover time-out (5 s).
TEST(FramePushSource, AFullQueueTimesOutOnSending)
{
    FramePushSource source(400000, false);
    source.setSize(8, 6);
    source.setTimeout(5);
    auto image = pushSourceFrame(0);
    source.deliverImage(image.get(), 0);
    EXPECT_EQ(source.getError(), VideoExporter::NoError);
    // Nobody takes the first frame: the second cannot be handed over.
    source.deliverImage(image.get(), 400000);
    EXPECT_EQ(source.getError(), VideoExporter::SendTimeout);
}

TEST(FramePushSource, AnEmptyQueueTimesOutOnReceiving)
{
    FramePushSource source(400000, false);
    source.setSize(8, 6);
    source.setTimeout(5);
    auto image = pushSourceFrame(0);
    source.deliverImage(image.get(), 0);
    FramePushSource::Frame frame;
    ASSERT_TRUE(source.takeFrame(frame));
    EXPECT_FALSE(source.takeFrame(frame));
    EXPECT_EQ(source.getError(), VideoExporter::ReceiveTimeout);
}
