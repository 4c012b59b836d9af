// How many strips the view draws its frame in, by renderer, cores and
// llvmpipe's threads.

#include <Oriv_Visualization/SceneParts.h>

#include <gtest/gtest.h>

using namespace kvon;

TEST(ScenePartsCount, StripsUseOnlyTheCoresLlvmpipeLeavesAndOnlyWhereItsDrawingThreadIsTheLimit)
{
    const char* const llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    struct Case {
        const char* renderer;
        int cores, threads, strips;
    } cases[] = {
        {llvmpipe, 15, 8, 3},  // seven cores spare: up to 3
        {llvmpipe, 10, 8, 3},
        {llvmpipe, 9, 8, 2},   // one spare core and the waiting caller's
        {llvmpipe, 8, 8, 1},   // none spare
        {llvmpipe, 15, 0, 1},  // its default takes every core
        {llvmpipe, 32, 0, 3},  // ... but at most 16
        {llvmpipe, 15, 4, 3},
        {llvmpipe, 15, 3, 1},  // rasterising is the limit
        {llvmpipe, 2, 0, 1},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 15, 8, 1},
        {nullptr, 15, 8, 1},
        {llvmpipe, 0, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.renderer ? c.renderer : "(none)") << ", " << c.cores << " cores, "
                                        << c.threads << " threads");
        EXPECT_EQ(SceneParts::countFor(c.renderer, c.cores, c.threads), c.strips);
    }
}
