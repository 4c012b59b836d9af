/*
 * Creates, shrinks, blends, converts and resizes in-memory pixel images. New images are allocated
 * through CreateImage, whose null result the other functions check and pass on, so a refused size
 * or failed allocation surfaces as null. QImage is the bridge to Qt: resizing wraps the pixels in
 * one, lets Qt scale them and copies the outcome back through CreateImageFromQImage. Pixels are
 * reached row by row through lineData. No state is kept between calls.
 */
#include <Oriv_Image/ImageUtil.h>

#include <Oriv_Image/Image.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace kvon {

namespace {

// Enough room for one more level than any 32-bit size needs.
constexpr std::uint32_t kImageUtilMaxMipLevels = 33;

// Counts the levels from the longer side down to 1, halving and rounding down: 5 x 3 gives sides
// 5, 2, 1, so 3 levels.
std::uint32_t imageUtilFullChainLength(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t levels = 1;
    for (std::uint32_t side = std::max(width, height); side > 1; side >>= 1)
        ++levels;
    return levels;
}

} // namespace

std::unique_ptr<IImage> ImageUtil::CreateImage(std::uint32_t width, std::uint32_t height,
                                               IImage::Format format, std::uint32_t mipLevels,
                                               bool fullMipChain)
{
    if (width == 0 || height == 0 || IImage::IsCompressed(format) || IImage::BitsPerPixel(format) == 0)
        return nullptr;
    const std::uint32_t longest = imageUtilFullChainLength(width, height);
    // A request beyond the full chain is cut to it: 20 levels asked for 256 x 256 become 9.
    const std::uint32_t levels = fullMipChain ? longest : std::min(std::max(mipLevels, 1u), longest);
    // The first level is the largest; the whole chain is under 4/3 of it.
    // width x height always fits 64 bits; the bytes per pixel might not.
    const std::uint64_t pixels = std::uint64_t(width) * height;
    const std::uint64_t bytesPerPixel = IImage::BitsPerPixel(format) / 8;
    // Dividing the limit avoids a product that could overflow. The spare factor of 2 leaves room
    // for the smaller levels: in an image one pixel wide each level is about half the one before,
    // so the chain can near twice the first level.
    if (pixels > std::numeric_limits<std::size_t>::max() / 2 / bytesPerPixel || levels > kImageUtilMaxMipLevels)
        return nullptr;
    // Both ways an allocation can fail, no memory or a container asked for too much, become null;
    // other exceptions still reach the caller.
    try {
        return std::unique_ptr<IImage>(new Image(width, height, format, levels));
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

std::unique_ptr<IImage> ImageUtil::CreateDownscaledImage(const IImage& image, std::uint32_t factorX,
                                                         std::uint32_t factorY)
{
    const IImage::Format format = image.format();
    if (IImage::IsCompressed(format))
        return nullptr;
    factorX = std::max(factorX, 1u);
    factorY = std::max(factorY, 1u);
    // Rounds up without adding factorX - 1 first, which could wrap in 32 bits. Width 10 with
    // factor 4 gives 2 + 1 = 3 columns, the last averaging 2 source columns.
    const std::uint32_t width = image.width() / factorX + (image.width() % factorX ? 1 : 0);
    const std::uint32_t height = image.height() / factorY + (image.height() % factorY ? 1 : 0);
    std::unique_ptr<IImage> result = CreateImage(width, height, format);
    if (!result)
        return nullptr;

    const bool hasAlpha = format == IImage::RGBA8 || format == IImage::BGRA8;
    const std::uint32_t channels = image.bitsPerPixel() / 8;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* out = result->lineData(y);
        const std::uint32_t rowEnd = std::min(image.height(), (y + 1) * factorY);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t columnEnd = std::min(image.width(), (x + 1) * factorX);
            std::uint64_t sums[4] = {0, 0, 0, 0};
            // Ends above 0 for each block, because the rounded-up size gives no output pixel
            // without a source pixel; the divisions by count below rely on this.
            std::uint64_t count = 0;
            for (std::uint32_t sy = y * factorY; sy < rowEnd; ++sy) {
                const std::uint8_t* in = image.lineData(sy);
                for (std::uint32_t sx = x * factorX; sx < columnEnd; ++sx, ++count) {
                    const std::uint8_t* pixel = in + std::size_t(sx) * channels;
                    if (hasAlpha) {
                        const std::uint32_t alpha = pixel[3];
                        for (int c = 0; c < 3; ++c)
                            sums[c] += std::uint64_t(pixel[c]) * alpha;
                        sums[3] += alpha;
                    } else {
                        for (std::uint32_t c = 0; c < channels; ++c)
                            sums[c] += pixel[c];
                    }
                }
            }
            std::uint8_t* target = out + std::size_t(x) * channels;
            // An opaque pixel of value 255 beside a transparent 0 gives colour (65025 + 127) / 255
            // = 255 and alpha (255 + 1) / 2 = 128, so the edge fades without darkening. A fully
            // transparent block has no weight to divide by and gets colour 0.
            if (hasAlpha) {
                // Rounded means: colour over the summed alpha, alpha over the count.
                for (int c = 0; c < 3; ++c)
                    target[c] = sums[3] ? std::uint8_t((sums[c] + sums[3] / 2) / sums[3]) : 0;
                target[3] = std::uint8_t((sums[3] + count / 2) / count);
            } else {
                for (std::uint32_t c = 0; c < channels; ++c)
                    target[c] = std::uint8_t((sums[c] + count / 2) / count);
            }
        }
    }
    return result;
}

bool ImageUtil::BlendImage(IImage& target, const IImage& source, int x, int y, float opacity)
{
    if (target.format() != IImage::RGBA8 || source.format() != IImage::RGBA8)
        return false;
    const float o = opacity > 0.0f ? std::min(opacity, 1.0f) : 0.0f; // NaN too
    const std::int64_t tw = target.width(), th = target.height();
    // The overlap is worked out in 64 bits so that x plus the source width cannot overflow. A
    // source wholly outside leaves an empty range: nothing is painted, yet the result is true.
    const std::int64_t left = std::max<std::int64_t>(0, x), top = std::max<std::int64_t>(0, y);
    const std::int64_t right = std::min<std::int64_t>(tw, std::int64_t(x) + source.width());
    const std::int64_t bottom = std::min<std::int64_t>(th, std::int64_t(y) + source.height());
    for (std::int64_t row = top; row < bottom; ++row) {
        std::uint8_t* d = target.lineData(std::uint32_t(row)) + 4 * left;
        // With x = -3, left is 0 and reading starts at source column 3.
        const std::uint8_t* s = source.lineData(std::uint32_t(row - y)) + 4 * (left - x);
        for (std::int64_t col = left; col < right; ++col, d += 4, s += 4) {
            const float a = s[3] / 255.0f * o;
            const float da = d[3] / 255.0f;
            // Straight alpha needs the mixed colour divided by the resulting coverage, which is
            // skipped at 0. Source 200, opaque, at opacity 0.5 over an opaque 100: a = 0.5, outA =
            // 1, colour 150.
            const float outA = a + da * (1.0f - a);
            for (int c = 0; c < 3; ++c) {
                const float v = outA > 0.0f ? (s[c] * a + d[c] * da * (1.0f - a)) / outA : 0.0f;
                d[c] = std::uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f));
            }
            d[3] = std::uint8_t(std::clamp(outA * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
    return true;
}

std::unique_ptr<IImage> ImageUtil::CreateImageFromQImage(const QImage& picture)
{
    if (picture.isNull())
        return nullptr;
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    std::unique_ptr<IImage> image = CreateImage(std::uint32_t(rgba.width()), std::uint32_t(rgba.height()), IImage::RGBA8);
    if (!image)
        return nullptr;
    // Copied by rows, since the two images may pad their lines differently.
    for (int row = 0; row < rgba.height(); ++row)
        std::memcpy(image->lineData(std::uint32_t(row)), rgba.constScanLine(row), std::size_t(rgba.width()) * 4);
    return image;
}

QImage ImageUtil::CreateOpaqueQImage(const IImage& image, int width, int height)
{
    // The copy below reads width * 4 bytes from each of height rows, so a larger request would run
    // past the image.
    if (image.format() != IImage::RGBA8 || width <= 0 || height <= 0 || int(image.width()) < width ||
        int(image.height()) < height)
        return QImage();
    QImage picture(width, height, QImage::Format_RGBA8888);
    // QImage reports a failed allocation by being null, and then has no lines to write.
    if (picture.isNull())
        return picture;
    for (int row = 0; row < height; ++row) {
        uchar* line = picture.scanLine(row);
        std::memcpy(line, image.lineData(std::uint32_t(row)), std::size_t(width) * 4);
        for (int x = 0; x < width; ++x)
            line[4 * x + 3] = 255;
    }
    return picture;
}

// Alpha sits at byte 3 in both accepted formats, so one loop serves them. Smaller mip levels keep
// their alpha.
bool ImageUtil::ClearAlpha(IImage& image)
{
    if (image.format() != IImage::RGBA8 && image.format() != IImage::BGRA8)
        return false;
    for (std::uint32_t row = 0; row < image.height(); ++row) {
        std::uint8_t* line = image.lineData(row);
        for (std::uint32_t x = 0; x < image.width(); ++x)
            line[4 * x + 3] = 255;
    }
    return true;
}

std::unique_ptr<IImage> ImageUtil::CreateResizedImage(const IImage& image, std::uint32_t width, std::uint32_t height,
                                                      bool smooth)
{
    // Empty images are refused before lineData is asked for a row. The line stride is then
    // measured between the first two rows; a single row has no second, so its packed width is
    // used.
    if ((image.format() != IImage::RGBA8 && image.format() != IImage::BGRA8) || width == 0 || height == 0
        || image.width() == 0 || image.height() == 0)
        return nullptr;
    // Wrapped, not copied: the scaled picture is a new one.
    const QImage source(image.lineData(0), int(image.width()), int(image.height()),
                        int(image.height() > 1 ? image.lineData(1) - image.lineData(0) : image.width() * 4),
                        image.format() == IImage::RGBA8 ? QImage::Format_RGBA8888 : QImage::Format_ARGB32);
    const QImage scaled = source.scaled(int(width), int(height), Qt::IgnoreAspectRatio,
                                        smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    // The copy gives the result its own pixels, whatever QImage shares with the wrapped source,
    // and makes it RGBA8 even when the input was BGRA8.
    return scaled.isNull() ? nullptr : CreateImageFromQImage(scaled);
}

} // namespace kvon
