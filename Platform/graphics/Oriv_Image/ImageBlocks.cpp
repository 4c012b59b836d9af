/*
 * Forwards decoding to a function looked up in a separate library. Both public functions go
 * through the same lookup, so whichever runs first triggers the load and later calls reuse its
 * result.
 */
#include <Oriv_Image/ImageBlocks.h>

#include <Oriv_Platform/Files/DynamicLib.h>

namespace kvon {
namespace ImageBlocks {

namespace {

using BlockDecoder = bool (*)(unsigned char* rgba, int width, int height, int pitch, const void* blocks, int format);

BlockDecoder imageBlockDecoder()
{
    // Loaded once; a library that cannot be loaded is not tried again.
    static const BlockDecoder decoder = reinterpret_cast<BlockDecoder>(
        DynamicLib::LoadEntryBeside(reinterpret_cast<const void*>(&imageBlockDecoder), L"libOriv_SquishImages.so",
                                    "oriv_squish_decompress_image", L"Block-compressed images (libsquish)"));
    return decoder;
}

} // namespace

bool Available()
{
    return imageBlockDecoder() != nullptr;
}

bool Decompress(unsigned char* rgba, int width, int height, int pitch, const void* blocks, int format)
{
    // A null decoder ends the expression before the call, so rgba stays untouched.
    const BlockDecoder decode = imageBlockDecoder();
    return decode && decode(rgba, width, height, pitch, blocks, format);
}

} // namespace ImageBlocks
} // namespace kvon
