// A point cloud's placement is kept as text: it reads back exactly, and a
// text that is not 16 finite numbers is refused rather than half read.

#include <Oriv_Data/PointCloud.h>

#include <gtest/gtest.h>

#include <string>

using kvon::Mat4d;
using kvon::PointCloud;

TEST(PointCloudPlacement, TheTextReadsBackExactlyAndBadTextIsRefused)
{
    Mat4d turned = Mat4d::identity();
    turned(0, 0) = 0.1;
    turned(0, 1) = -1.0 / 3.0;
    turned(1, 3) = 5500250.125;
    turned(2, 3) = -7.5;
    Mat4d read;
    ASSERT_TRUE(PointCloud::ParseBaseXForm(PointCloud::FormatBaseXForm(turned), read));
    EXPECT_EQ(read, turned);

    const std::wstring sixteen = L"1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";
    for (const std::wstring& bad : {std::wstring(), std::wstring(L"1 0 0"), sixteen + L" 1", sixteen + L" x",
                                    std::wstring(L"nan 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"),
                                    std::wstring(L"1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 inf")}) {
        Mat4d kept = turned;
        EXPECT_FALSE(PointCloud::ParseBaseXForm(bad, kept)) << std::string(bad.begin(), bad.end());
        EXPECT_EQ(kept, turned) << "a refused text leaves the matrix";
    }
}
