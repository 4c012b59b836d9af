#pragma once

// BC1 to BC3 (DXT1, DXT3, DXT5) blocks decoded by libsquish, which lives in
// the block decoder library (libOriv_SquishImages.so), loaded with the first
// block-compressed image so that start-up does not map libsquish.

namespace kvon {
namespace ImageBlocks {

enum Format { BC1 = 1, BC2 = 2, BC3 = 3 };

// Whether the decoder can be loaded (the reason logged once when not).
bool Available();

// Decodes `width` x `height` pixels of packed `blocks` into RGBA8 rows
// `pitch` bytes apart. False, writing nothing, when the decoder cannot be
// loaded or the format is not one of the three.
bool Decompress(unsigned char* rgba, int width, int height, int pitch, const void* blocks, int format);

} // namespace ImageBlocks
} // namespace kvon
