// How many strips the view draws its frame in, by renderer, cores and
// llvmpipe's threads.

#include <Oriv_Visualization/SceneParts.h>

#include <gtest/gtest.h>

using namespace kvon;

TEST(ScenePartsCount, StripsOnlyWhereLlvmpipesDrawingThreadIsTheLimit)
{
    const char* const llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    struct Case {
        const char* renderer;
        int cores, threads, strips;
    } cases[] = {
        {llvmpipe, 15, 8, 3},
        {llvmpipe, 8, 8, 3},   // no core spare: llvmpipe's threads wait on the drawing thread
        {llvmpipe, 15, 0, 3},  // its default, a thread a core
        {llvmpipe, 4, 4, 3},
        {llvmpipe, 15, 3, 1},  // rasterising is the limit
        {llvmpipe, 8, 2, 1},
        {llvmpipe, 2, 0, 1},
        {llvmpipe, 3, 8, 1},   // too few cores for 3 strips beside the rasteriser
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
