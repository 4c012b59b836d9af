/*
 * Turns image directives into url tokens that point at PNG files written to a render folder.
 * replaceTokens collects the arguments, settles the resource name and the request text, and asks
 * the factory's data for a file. That data looks in its cache, parses the parameters, renders or
 * loads the image, tints it if asked and saves it. Handlers made by one factory share the cache
 * and its lock, while each has a pixel budget of its own. An empty path means failure and ends as
 * the handler's error.
 */
#include "ResourceRendererCommandHandler.h"

#include <UIPlatform/API/styles/StyleSheetReaderOptions.h>
#include <UIPlatform/API/styles/StyleSheetTokenizer.h>

#include <UIPlatform/Qt/ImageConversion.h>
#include <UIPlatform/Resources/IResourceRenderer.h>

#include <Oriv_Image/IImage.h>
#include <Oriv_Image/ImageIO.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/HexDigit.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>
#include <utility>

namespace kvon {
namespace uiplatform {
namespace styles {
namespace {

using ImgSettings = IResourceRenderer::Settings;
using ImgColour = IResourceRenderer::Color;
using ImgRgba = std::array<uint8_t, 4>;

// These fixed colours, not a renderer's defaults, mean "no colour effect".
bool imgHasColourEffect(const ImgSettings& s)
{
    const ImgSettings neutral;
    return s.background != neutral.background || s.multiply != neutral.multiply || s.add != neutral.add
        || s.subtract != neutral.subtract;
}

// Accepts plain decimal digits, so a sign, a space or an empty text is refused. The value is
// written on success alone.
bool imgParseUnsigned(const std::wstring& text, uint32_t max, uint32_t& value)
{
    if (text.empty())
        return false;
    uint64_t v = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        v = v * 10 + static_cast<uint64_t>(c - L'0');
        // Tested after each digit, so v is at most max before the next multiplication and the
        // 64-bit sum can't overflow, however long the text is.
        if (v > max)
            return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

// "N" (both N) or "AxB" with A not 0.
bool imgParsePair(const std::wstring& text, uint32_t max, uint32_t& a, uint32_t& b)
{
    // "32" gives 32 and 32, "16x0" gives 16 and 0, while "0x16" and "16x" are refused. A lone "0"
    // passes as 0 and 0, because the rule against 0 applies to the form with an "x".
    const size_t x = text.find(L'x');
    if (x == std::wstring::npos) {
        if (!imgParseUnsigned(text, max, a))
            return false;
        b = a;
        return true;
    }
    return imgParseUnsigned(text.substr(0, x), max, a) && a != 0
        && imgParseUnsigned(text.substr(x + 1), max, b);
}

// An unsigned integer up to `max`, or a percentage 0..100 of `max`.
bool imgParseComponent(const std::wstring& text, int max, int& value)
{
    if (text.empty())
        return false;
    if (text.back() != L'%') {
        uint32_t v = 0;
        if (!imgParseUnsigned(text, static_cast<uint32_t>(max), v))
            return false;
        value = static_cast<int>(v);
        return true;
    }
    const std::wstring number = text.substr(0, text.size() - 1);
    bool digits = false;
    bool point = false;
    for (wchar_t c : number) {
        if (c >= L'0' && c <= L'9')
            digits = true;
        else if (c == L'.' && !point)
            point = true;
        else
            return false;
    }
    if (!digits)
        return false;
    const double percent = StringUtils::String2Double(number, -1.0);
    if (percent < 0.0 || percent > 100.0)
        return false;
    // Adding 0.5 before the cast rounds to the nearest integer: 50% of 255 is 127.5 and becomes
    // 128, and 50% of 359 is 179.5 and becomes 180.
    value = static_cast<int>(percent * max / 100.0 + 0.5);
    return true;
}

// rgb(r,g,b), rgba(r,g,b,a), hsv(h,s,v), hsva(h,s,v,a); spaces allowed
// around the parts.
bool imgParseColourFunction(const std::wstring& text, int defaultAlpha, ImgRgba& colour, bool& isFunction)
{
    using T = StyleSheetTokenizer;
    const T::Tokens tokens = T::Tokenize(text, L",");
    auto cursor = tokens.cbegin();
    const auto end = tokens.cend();
    // Advance moves on to the next significant token, so it is called here only if the first token
    // is white space or a comment; otherwise it would skip the function name.
    if (cursor != end && T::IsWhitespaceComment(cursor) && !T::Advance(cursor, end))
        return false;
    if (cursor == end)
        return false;
    const std::wstring name = *cursor;
    const bool hsv = name == L"hsv" || name == L"hsva";
    const bool rgb = name == L"rgb" || name == L"rgba";
    // Set before the arguments are checked, so the caller can tell a malformed function such as
    // "rgb(1,2)", which it refuses, from a word such as "red", which it still tries as a colour
    // name.
    isFunction = hsv || rgb;
    if (!isFunction)
        return false;
    // The names with an alpha part are the ones with four letters. For the others the fourth value
    // keeps the default alpha.
    const size_t wanted = name.size() == 4 ? 4 : 3;
    if (!T::AdvanceAndTest(cursor, end, L"("))
        return false;
    std::array<int, 4> values{{0, 0, 0, defaultAlpha}};
    size_t count = 0;
    for (;;) {
        // The count is tested before a value is stored, so a surplus argument is refused and never
        // written past the expected parts.
        if (!T::Advance(cursor, end) || count == wanted)
            return false;
        // Hue, the first part of the hsv forms, is an angle from 0 to 359; the other parts run to
        // 255. A percentage is therefore relative to a different maximum there.
        const int max = hsv && count == 0 ? 359 : 255;
        if (!imgParseComponent(*cursor, max, values[count]))
            return false;
        ++count;
        if (!T::Advance(cursor, end))
            return false;
        if (T::Test(cursor, L")"))
            break;
        if (!T::Test(cursor, L","))
            return false;
    }
    // Both too few arguments and significant text after the closing parenthesis make the colour
    // invalid.
    if (count != wanted || T::Advance(cursor, end))
        return false;
    if (hsv) {
        const QColor c = QColor::fromHsv(values[0], values[1], values[2]);
        values[0] = c.red();
        values[1] = c.green();
        values[2] = c.blue();
    }
    for (size_t i = 0; i < 4; ++i)
        colour[i] = static_cast<uint8_t>(values[i]);
    return true;
}

bool imgParseColour(const std::wstring& text, int defaultAlpha, ImgRgba& colour)
{
    if (!text.empty() && text.front() == L'#') {
        // Either "#rrggbb" or "#rrggbbaa", with alpha last, whereas QColor reads eight digits with
        // alpha first. "#ff800040" gives 255, 128, 0 and 64.
        if (text.size() != 7 && text.size() != 9)
            return false;
        ImgRgba parsed{{0, 0, 0, static_cast<uint8_t>(defaultAlpha)}};
        // i steps over digit pairs that start at text[1], so i / 2 is the channel: i = 2 reads
        // text[3] and text[4] into channel 1. With seven characters the loop ends before channel
        // 3, which keeps the default alpha.
        for (size_t i = 0; i + 1 < text.size(); i += 2) {
            const int hi = StringUtils::HexDigit(text[i + 1]);
            const int lo = i + 2 < text.size() ? StringUtils::HexDigit(text[i + 2]) : -1;
            if (hi < 0 || lo < 0)
                return false;
            parsed[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
        }
        colour = parsed;
        return true;
    }
    bool isFunction = false;
    if (imgParseColourFunction(text, defaultAlpha, colour, isFunction))
        return true;
    if (isFunction)
        return false;
    const QString name = QString::fromStdWString(text);
    if (!QColor::isValidColor(name))
        return false;
    // A named colour brings its own alpha and ignores defaultAlpha: "red" has alpha 255 even where
    // "#ff0000" would get 0.
    const QColor c(name);
    colour = ImgRgba{{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                      static_cast<uint8_t>(c.blue()), static_cast<uint8_t>(c.alpha())}};
    return true;
}

bool imgParseColourInto(const std::wstring& text, int defaultAlpha, ImgColour& colour)
{
    ImgRgba parsed{{0, 0, 0, 0}};
    if (!imgParseColour(text, defaultAlpha, parsed))
        return false;
    colour = ImgColour{parsed[0], parsed[1], parsed[2], parsed[3]};
    return true;
}

// Applies one "key=value" part to the settings. The key is matched without regard to ASCII case
// and the value is passed on unchanged. An unknown key or a missing "=" returns false, which makes
// the whole request invalid.
bool imgApplyParameter(const std::wstring& parameter, ImgSettings& settings)
{
    const size_t eq = parameter.find(L'=');
    if (eq == std::wstring::npos)
        return false;
    std::wstring key = parameter.substr(0, eq);
    for (wchar_t& c : key)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    const std::wstring value = parameter.substr(eq + 1);

    uint32_t a = 0;
    uint32_t b = 0;
    if (key == L"size") {
        // The limit is the largest int32_t, so the casts below can't turn a size negative. The
        // limit of 255 for supersampling does the same for its uint8_t fields.
        if (!imgParsePair(value, 0x7fffffffu, a, b))
            return false;
        settings.width = static_cast<int32_t>(a);
        settings.height = static_cast<int32_t>(b);
        return true;
    }
    if (key == L"supersampling") {
        if (!imgParsePair(value, 255, a, b))
            return false;
        settings.supersampleX = static_cast<uint8_t>(a);
        settings.supersampleY = static_cast<uint8_t>(b);
        return true;
    }
    // The default alphas here, 255 for background and multiply and 0 for add and subtract, must
    // match those in imgCanonicalText. Otherwise a canonical text that leaves the alpha out would
    // be read back as another colour.
    if (key == L"background")
        return imgParseColourInto(value, 255, settings.background);
    if (key == L"multiplycolor")
        return imgParseColourInto(value, 255, settings.multiply);
    if (key == L"addcolor")
        return imgParseColourInto(value, 0, settings.add);
    if (key == L"subcolor")
        return imgParseColourInto(value, 0, settings.subtract);
    return false;
}

std::wstring imgColourText(const ImgColour& c, int defaultAlpha)
{
    wchar_t buffer[32];
    // The short form drops an alpha that the parser would fill in by itself. With a default of
    // 255, (255, 128, 0, 255) becomes "#ff8000" and (255, 128, 0, 64) becomes
    // "rgba(255,128,0,64)".
    if (c.a == defaultAlpha)
        std::swprintf(buffer, 32, L"#%02x%02x%02x", c.r, c.g, c.b);
    else
        std::swprintf(buffer, 32, L"rgba(%d,%d,%d,%d)", c.r, c.g, c.b, c.a);
    return buffer;
}

// Only what differs from the defaults, in a fixed order, so different ways
// of writing the same parameters meet in one cache entry.
std::wstring imgCanonicalText(const ImgSettings& s, const ImgSettings& d)
{
    std::wstring text;
    const auto part = [&text](const std::wstring& p) {
        if (!text.empty())
            text += L'&';
        text += p;
    };
    // Width and height are written together even if one of them equals its default, so the text
    // doesn't depend on whether "size=32" or "size=32x32" was given.
    if (s.width != d.width || s.height != d.height)
        part(L"size=" + std::to_wstring(s.width) + L"x" + std::to_wstring(s.height));
    if (s.supersampleX != d.supersampleX || s.supersampleY != d.supersampleY)
        part(L"supersampling=" + std::to_wstring(s.supersampleX) + L"x" + std::to_wstring(s.supersampleY));
    if (s.background != d.background)
        part(L"background=" + imgColourText(s.background, 255));
    if (s.multiply != d.multiply)
        part(L"multiplycolor=" + imgColourText(s.multiply, 255));
    if (s.add != d.add)
        part(L"addcolor=" + imgColourText(s.add, 0));
    if (s.subtract != d.subtract)
        part(L"subcolor=" + imgColourText(s.subtract, 0));
    return text;
}

// Pixels one reading may render afresh (supersampling included; cached
// images are free): twice the largest image, hundreds of icons.
constexpr int64_t kImgMaxPixelsPerReading = 2 * IResourceRenderer::MaxImagePixels;

int64_t imgArea(const IImage& image)
{
    // Widened before multiplying: 60000 x 60000 is 3.6 billion, more than a 32-bit int holds.
    return int64_t(image.width()) * int64_t(image.height());
}

bool imgSizeAllowed(const std::wstring& path, int64_t width, int64_t height)
{
    if (IResourceRenderer::IsImageSizeAllowed(width, height))
        return true;
    KVON_LOG(Log::Warning, "Refused style sheet image " << path << " at " << width << " x " << height
                                                        << " pixels: more than " << IResourceRenderer::MaxImagePixels);
    return false;
}

// An image file named directly: scaled to the requested size (each side
// that is not 0) times the supersampling, keeping its aspect ratio.
std::unique_ptr<IImage> imgLoadFile(const std::wstring& path, const ImgSettings& s)
{
    // A small file may hold a huge image: its size is known before decoding.
    QImageReader reader(QString::fromStdWString(path));
    const QSize own = reader.size();
    if (own.isValid() && !imgSizeAllowed(path, own.width(), own.height()))
        return nullptr;
    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    // A side of 0 takes the file's own side, and a supersampling of 0 counts as 1. For a 100 x 50
    // file, "size=32" with "supersampling=2" asks for a 64 x 64 box, and keeping the aspect ratio
    // makes the result 64 x 32.
    const int64_t width = (s.width ? s.width : image.width()) * int64_t(s.supersampleX ? s.supersampleX : 1);
    const int64_t height = (s.height ? s.height : image.height()) * int64_t(s.supersampleY ? s.supersampleY : 1);
    if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
        return nullptr;
    // The size QImage::scaled gives.
    QSize scaled = image.size().scaled(int(width), int(height), Qt::KeepAspectRatio);
    // A very flat image can round to a side of 0: 1000 x 1 fitted into 10 x 10 gives 10 x 0.
    // QImage::scaled raises such a side to 1, so the size tested here has to do the same.
    scaled = scaled.expandedTo(QSize(1, 1));
    if (!imgSizeAllowed(path, scaled.width(), scaled.height()))
        return nullptr;
    return ImageConversion::ConvertToKvonImage(
        image.scaled(int(width), int(height), Qt::KeepAspectRatio, Qt::FastTransformation), IImage::RGBA8);
}

} // namespace

// Held through a shared_ptr by the factory and its handlers, so it lives as long as the last of
// them. The mutex guards the cache and stays locked during a render, except while a nested one
// runs.
struct ResourceRendererCommandHandler::Factory::Data {
    using Key = std::pair<std::wstring, std::wstring>; // renderer key, image request (name and parameters)

    std::wstring renderFolder;
    std::mutex mutex;
    std::map<Key, std::wstring> cache; // an empty path marks a request that can't be rendered

    // The file rendered for `request` with the resource `name` (which differs
    // from the name in the request for an alias), or an empty path. With
    // `image` the rendered image is handed back too. Fresh renders take
    // their pixels from `pixelBudget`; once it is spent, nothing is rendered.
    std::wstring render(const std::wstring& rendererKey, const std::wstring& request, const std::wstring& name,
                        int64_t& pixelBudget, std::unique_ptr<IImage>* image = nullptr)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return renderLocked(rendererKey, request, name, pixelBudget, lock, image);
    }

    std::wstring cached(const std::wstring& path, std::unique_ptr<IImage>* image)
    {
        // The file is read back only for a caller that wants the pixels. For a request marked as
        // failed, the caller's image pointer is left as it was.
        if (image && !path.empty())
            *image = ImageIO::Load(path);
        return path;
    }

    // A new PNG file in the render folder, or an empty path.
    std::wstring save(const IImage& image)
    {
        const std::wstring path = File::TempFileName(renderFolder.c_str(), nullptr, L".png");
        if (!ImageIO::Save(path, image)) {
            KVON_LOG(Log::Warning, "Unable to write rendered style sheet image " << path);
            return std::wstring();
        }
        return path;
    }

    // Nested renders release the lock meanwhile: they take it themselves.
    std::wstring renderUnlocked(const std::wstring& rendererKey, const std::wstring& request,
                                const std::wstring& name, int64_t& pixelBudget,
                                std::unique_lock<std::mutex>& lock, std::unique_ptr<IImage>* image)
    {
        // std::mutex is not recursive, so calling render with the lock held would lock it twice in
        // one thread. Other threads may add cache entries in the gap, which is why results are
        // stored with emplace afterwards.
        lock.unlock();
        std::wstring path = render(rendererKey, request, name, pixelBudget, image);
        lock.lock();
        return path;
    }

    std::wstring renderLocked(const std::wstring& rendererKey, const std::wstring& request,
                              const std::wstring& name, int64_t& pixelBudget,
                              std::unique_lock<std::mutex>& lock, std::unique_ptr<IImage>* imageOut)
    {
        // First lookup, by the request exactly as written. It comes before any parsing, so a
        // repeated directive costs one search and no pixels.
        const auto known = cache.find(Key(rendererKey, request));
        if (known != cache.end())
            return cached(known->second, imageOut);

        const std::string rendererType = ToUtf8(rendererKey);
        const ImgSettings defaults = IResourceRenderer::GetDefaultSettings(rendererType);
        ImgSettings settings = defaults;
        std::wstring canonicalSpec;
        const size_t query = request.find(L'?');
        const std::wstring parameters = query == std::wstring::npos ? std::wstring() : request.substr(query + 1);
        if (!parameters.empty()) {
            std::vector<std::wstring> parts;
            StringUtils::Split(parameters, L"&", parts);
            for (const std::wstring& part : parts) {
                // One bad parameter spoils the request. Its empty path is cached, so the same text
                // fails at the first lookup next time.
                if (!imgApplyParameter(part, settings))
                    return cache.emplace(Key(rendererKey, request), std::wstring()).first->second;
            }
            const std::wstring canonical = imgCanonicalText(settings, defaults);
            // A second key is needed only if the request isn't in canonical form already.
            // "star?size=16" gets the canonical "star?size=16x16"; if that is cached, its path is
            // also stored under the first spelling, and later lookups of either one hit at once.
            if (!canonical.empty() && name + L"?" + canonical != request) {
                canonicalSpec = name + L"?" + canonical;
                const auto same = cache.find(Key(rendererKey, canonicalSpec));
                if (same != cache.end())
                    return cached(cache.emplace(Key(rendererKey, request), same->second).first->second, imageOut);
            }
        }

        // Placed after both lookups, so cached images stay available once the budget is spent. A
        // render's cost is subtracted when it is done, so the last one may take the budget below
        // 0.
        if (pixelBudget <= 0) {
            KVON_LOG(Log::Warning, "Maximum rendered image area exceeded while processing style sheet file");
            return std::wstring();
        }
        std::unique_ptr<IImage> image;
        std::wstring path;
        if (!imgHasColourEffect(settings)) {
            // replaceTokens gave image files their full path; a relative name
            // is never looked up in the working folder.
            if (File::IsAbsolute(name) && File::Exists(name)) {
                image = imgLoadFile(name, settings);
                // No supersampling factor here: imgLoadFile has already multiplied it into the
                // image's size.
                if (image)
                    pixelBudget -= imgArea(*image);
            } else {
                image = IResourceRenderer::Render(rendererType, ToUtf8(name), settings, name.empty());
                // The cost counts the samples behind the returned image: 32 x 32 at a
                // supersampling of 4 x 4 costs 16384, not 1024.
                if (image)
                    pixelBudget -= imgArea(*image) * std::max<int64_t>(settings.supersampleX, 1)
                        * std::max<int64_t>(settings.supersampleY, 1);
            }
            if (image) {
                path = save(*image);
            } else if (!name.empty()) {
                // The empty name stands for the renderer's fallback image.
                const std::wstring canonical = imgCanonicalText(settings, defaults);
                // The parameters are kept, so the fallback has the size that was asked for: a
                // failed "star?size=32" falls back to "?size=32x32". The nested call has an empty
                // name and can't come here again, which ends the recursion. It fills imageOut
                // itself, as the local image stays null.
                const std::wstring fallbackSpec = canonical.empty() ? std::wstring() : L"?" + canonical;
                path = renderUnlocked(rendererKey, fallbackSpec, std::wstring(), pixelBudget, lock, imageOut);
            }
        } else {
            // The untinted image of the same size, rendered (or found) once
            // for every tint of it.
            ImgSettings base = settings;
            // Neutral colours, not the renderer's defaults, so the nested request has no colour
            // effect and takes the other branch. Where a default isn't neutral, the base's
            // canonical text spells the neutral colour out.
            const ImgSettings neutral;
            base.background = neutral.background;
            base.multiply = neutral.multiply;
            base.add = neutral.add;
            base.subtract = neutral.subtract;
            const std::wstring baseCanonical = imgCanonicalText(base, defaults);
            const std::wstring baseSpec = baseCanonical.empty() ? name : name + L"?" + baseCanonical;
            // The returned path is ignored, as only the pixels are needed. If the named resource
            // can't be rendered, this yields the fallback image, which is then tinted like any
            // other.
            renderUnlocked(rendererKey, baseSpec, name, pixelBudget, lock, &image);
            if (image) {
                // The tint pays for its own pixels, even if the base image came from the cache at
                // no cost.
                pixelBudget -= imgArea(*image);
                IResourceRenderer::TintAndBlendImage(*image, settings);
                path = save(*image);
            }
        }
        // Comes after the save, because the move empties the local pointer. The image is handed
        // back only if its file was written, so a caller doesn't get pixels for a request that
        // failed.
        if (imageOut && image && !path.empty())
            *imageOut = std::move(image);

        // A failure may be the spent budget of this reading, not the request's.
        if (path.empty() && pixelBudget <= 0)
            return path;
        // From here on a failure belongs to the request itself, so its empty path is cached like a
        // result, under both spellings.
        if (!canonicalSpec.empty())
            cache.emplace(Key(rendererKey, canonicalSpec), path);
        // Another thread may have stored this request meanwhile: the first wins.
        return cache.emplace(Key(rendererKey, request), path).first->second;
    }
};

ResourceRendererCommandHandler::Factory::Factory(const std::wstring& renderFolder)
    : m_data(std::make_shared<Data>())
{
    m_data->renderFolder = renderFolder;
    // The empty test comes first, because back() is undefined on an empty string.
    if (m_data->renderFolder.empty() || m_data->renderFolder.back() != L'/')
        m_data->renderFolder += L'/';
}

ResourceRendererCommandHandler::Factory::~Factory() = default;

std::unique_ptr<TokenHandler> ResourceRendererCommandHandler::Factory::create(const std::wstring&)
{
    // Each handler shares the cache but starts with a full pixel budget.
    return std::unique_ptr<TokenHandler>(new ResourceRendererCommandHandler(m_data));
}

ResourceRendererCommandHandler::ResourceRendererCommandHandler(std::shared_ptr<Factory::Data> data)
    : m_data(std::move(data))
    , m_pixelBudget(kImgMaxPixelsPerReading)
{
}

std::vector<std::wstring> ResourceRendererCommandHandler::handledTokens() const
{
    return {L"@image", L"@imagealias"};
}

bool ResourceRendererCommandHandler::hasError() const
{
    return m_error;
}

void ResourceRendererCommandHandler::setOptions(std::shared_ptr<StyleSheetReaderOptions> options)
{
    m_options = std::move(options);
}

TokenHandler::Tokens ResourceRendererCommandHandler::fail()
{
    KVON_LOG(Log::Warning, "Failed to tokenize style sheet @image or @imagealias definition");
    m_error = true;
    return {};
}

TokenHandler::Tokens ResourceRendererCommandHandler::replaceTokens(Cursor& cursor, Cursor end)
{
    using T = StyleSheetTokenizer;
    // Read before the cursor moves off the directive's name.
    const bool alias = T::Test(cursor, L"@imagealias");
    if (!T::AdvanceAndTest(cursor, end, L"("))
        return fail();

    // Significant tokens up to the ")" that closes the "(", spaces dropped.
    std::wstring arguments;
    // Nested parentheses are kept as part of the arguments. "(icons, star?background=rgb(1, 2,
    // 3))" gives "icons,star?background=rgb(1,2,3)"; the split at the first comma then leaves the
    // commas of the colour in the request.
    for (int nesting = 0;;) {
        if (!T::Advance(cursor, end))
            return fail();
        if (T::Test(cursor, L"(")) {
            ++nesting;
        } else if (T::Test(cursor, L")")) {
            if (nesting == 0)
                break;
            --nesting;
        }
        arguments += *cursor;
    }
    const size_t comma = arguments.find(L',');
    if (comma == std::wstring::npos)
        return fail();
    const std::wstring rendererKey = arguments.substr(0, comma);
    std::wstring request = arguments.substr(comma + 1);
    if (!T::AdvanceAndTest(cursor, end, L";"))
        return fail();
    T::AdvanceOverNewline(cursor, end);

    const size_t query = request.find(L'?');
    // Keeps the "?" so that it can be appended to a new name as it is: "star?size=16" splits into
    // "star" and "?size=16". Without a "?" the name is the whole request.
    const std::wstring parameters = query == std::wstring::npos ? std::wstring() : request.substr(query);
    std::wstring name = request.substr(0, query);
    if (alias) {
        // The conditional yields a temporary, which the const reference keeps alive to the end of
        // the block. An alias for which there is no mapper renders as the fallback image.
        const auto& mapper = m_options ? m_options->imageMapper() : StyleSheetReaderOptions::ImageMapper();
        if (mapper) {
            name = Utf8ToW(mapper(ToUtf8(rendererKey), ToUtf8(name)));
            request = name + parameters;
        } else {
            name.clear();
        }
    }
    if (!name.empty()) {
        // Names come from data: they stay inside the sheet's folder (an
        // image file) or the renderer's (an icon). A refused name renders
        // as the empty one, the renderer's fallback.
        if (!IResourceRenderer::IsNameInsideFolder(name)) {
            KVON_LOG(Log::Warning, "Refused style sheet image outside its folder: " << name);
            name.clear();
        } else if (m_options && !m_options->topFileName().empty()) {
            // Image directives act in the last pass, where the sheet being
            // read is the one the reader was made for.
            const std::wstring file = File::ConcatPaths(File::AbsoluteDir(m_options->topFileName()), name);
            if (File::IsFile(file)) {
                // A file in the sheet's folder wins over a renderer resource of the same name. The
                // full path goes into the request too, so equal relative names in different
                // folders get separate cache entries.
                name = file;
                request = file + parameters;
            }
        }
    }

    std::wstring path = m_data->render(rendererKey, request, name, m_pixelBudget);
    if (path.empty())
        return fail();
    // The insertion moves the quote to at + 1, so the search resumes at at + 2 and doesn't find it
    // again. In "it's.png" the quote at 2 moves to 3 and the search goes on from 4.
    for (size_t at = path.find(L'\''); at != std::wstring::npos; at = path.find(L'\'', at + 2))
        path.insert(at, 1, L'\\');
    // The directive's own ";" has been consumed, so the replacement supplies one.
    return {L" ", L"url", L"('", path, L"')", L";"};
}

} // namespace styles
} // namespace uiplatform
} // namespace kvon
