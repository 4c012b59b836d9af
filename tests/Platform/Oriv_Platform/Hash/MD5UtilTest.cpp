#include <Oriv_Platform/Hash/MD5Util.h>

#include <gtest/gtest.h>

using namespace kvon;

TEST(MD5Util, KnownDigestsAndIncrementalFeeding)
{
    EXPECT_EQ(MD5Util::Of("").toString(), L"d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5Util::Of("abc").toString(), L"900150983cd24fb0d6963f7d28e17f72");
    MD5Util md5;
    md5.update(std::string("a"));
    md5.update(std::string("bc"));
    EXPECT_EQ(md5.digest(), MD5Util::Of("abc"));
    EXPECT_TRUE(MD5Digest().isNull());
    EXPECT_FALSE(md5.digest().isNull());
}
