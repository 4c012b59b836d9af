/*
 * Draws a named icon as an RGBA8 image: the name becomes a path in the icon folder, the file is
 * loaded into one QSvgRenderer, the pixel size is settled and checked, and the picture is painted
 * on a transparent canvas. A step that fails returns null, so no half-drawn image comes out. Each
 * load replaces the document held in m_svg, so load, size query and painting must stay within one
 * hold of the registry's lock.
 */
#include <UIPlatform/Resources/SvgResourceRenderer.h>

#include <UIPlatform/Qt/ImageConversion.h>

#include <Oriv_Image/IImage.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <algorithm>
#include <limits>

namespace kvon {

SvgResourceRenderer::SvgResourceRenderer(const std::wstring& resourcePath)
    : m_iconFolder(File::ConcatPaths(resourcePath, L"ui/icons/svg"))
    , m_svg(std::make_unique<QSvgRenderer>())
{
    // Renders run on any thread: an animated icon must not start a timer.
    m_svg->setFramesPerSecond(0);
}

SvgResourceRenderer::~SvgResourceRenderer() = default;

std::unique_ptr<IImage> SvgResourceRenderer::render(const std::string& rendererData, const std::string& name,
                                                    const std::string& fallbackName, const Settings& settings,
                                                    bool useFallback)
{
    (void)rendererData;
    std::wstring path;
    if (!name.empty()) {
        const std::wstring icon = Utf8ToW(name);
        if (!IsNameInsideFolder(icon)) {
            KVON_LOG(Log::Warning, "Refused icon name outside the icon folder: " << icon);
        } else {
            path = File::ConcatPaths(m_iconFolder, icon);
            // "pipe" becomes "pipe.svg", while "pipe.svg" stays as it is. A file that is not there
            // clears the path, which leads into the fallback branch just as an empty or refused
            // name does.
            if (File::GetExtensionName(path).empty())
                path += L".svg";
            if (!File::IsFile(path))
                path.clear();
        }
    }
    if (path.empty()) {
        if (!useFallback || fallbackName.empty())
            return nullptr;
        const std::wstring fallback = Utf8ToW(fallbackName);
        if (!IsNameInsideFolder(fallback)) {
            KVON_LOG(Log::Warning, "Refused icon name outside the icon folder: " << fallback);
            return nullptr;
        }
        // Taken as written: no extension is added, so the registered fallback name must carry its
        // own.
        path = File::ConcatPaths(m_iconFolder, fallback);
    }

    if (!m_svg->load(QString::fromStdWString(path))) {
        KVON_LOG(Log::Error, "Failed to load svg resource: " << path);
        return nullptr;
    }

    // Each side on its own: the aspect ratio is not kept.
    QSize size = m_svg->defaultSize();
    if (settings.width != 0)
        size.setWidth(settings.width);
    if (settings.height != 0)
        size.setHeight(settings.height);
    // 64-bit, so a large side times a factor of up to 255 can't overflow before the range check.
    // Width 24 with factor 2 gives 48.
    const qint64 width = qint64(size.width()) * std::max<int>(settings.supersampleX, 1);
    const qint64 height = qint64(size.height()) * std::max<int>(settings.supersampleY, 1);
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max()
        || height > std::numeric_limits<int>::max()) {
        KVON_LOG(Log::Warning, "No image of size " << width << " x " << height << " for svg resource " << path);
        return nullptr;
    }
    if (!IsImageSizeAllowed(width, height)) {
        KVON_LOG(Log::Warning, "Refused svg resource " << path << " at " << width << " x " << height
                                                       << " pixels: more than " << MaxImagePixels);
        return nullptr;
    }
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull())
        return nullptr;
    // A new QImage holds uninitialised pixels, which would show wherever the icon paints nothing.
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is read for conversion.
        QPainter painter(&image);
        m_svg->render(&painter, QRectF(0, 0, double(width), double(height)));
    }
    return ImageConversion::ConvertToKvonImage(image, IImage::RGBA8);
}

} // namespace kvon
