/*
 * Supplies sample style names and renders an icon for each by name from the SVG resources. A name
 * from getStyles, such as "back_to_model", comes back to getIconForStyle, which adds ".svg" and
 * converts the rendered picture to a QIcon. An empty name or a failed rendering gives an empty
 * icon.
 */
#include <UIPlatform/API/impl/Widget/SampleCallback.h>

#include <UIPlatform/Resources/IResourceRenderer.h>

#include <Oriv_Image/IImage.h>

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <cstring>

namespace kvon {

SampleCallback::SampleCallback(
    bool tinted, std::function<void(uiplatform::controls::StylePreviewControl&)> onAttach)
    : m_tinted(tinted)
    , m_onAttach(std::move(onAttach))
{
}

// Offers no new style: the answer is false and the value passed in stays unchanged.
bool SampleCallback::selectNewStyle(const uiplatform::controls::StylePreviewControl&, std::string&)
{
    return false;
}

QIcon SampleCallback::getIconForStyle(const std::string& value)
{
    if (value.empty())
        return QIcon();
    IResourceRenderer::Settings settings = IResourceRenderer::GetDefaultSettings("svg");
    settings.width = 40;
    settings.height = 40;
    if (m_tinted) {
        // Each call moves the hue on by 67 degrees: 0, 67, 134 up to 335 for the sixth, then 402 %
        // 360 = 42. The counter belongs to the handler, so the same name gets a different colour
        // when drawn again.
        const QColor colour = QColor::fromHsv(static_cast<int>((m_drawn++ * 67) % 360), 160, 220);
        settings.multiply = {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                             static_cast<std::uint8_t>(colour.blue()), 255};
    }
    const std::unique_ptr<IImage> image = IResourceRenderer::Render("svg", value + ".svg", settings, true);
    // The copy below relies on four bytes per pixel in BGRA order, which is how Format_ARGB32 lies
    // in memory on a little-endian machine.
    if (!image || image->format() != IImage::BGRA8)
        return QIcon();
    QImage copy(static_cast<int>(image->width()), static_cast<int>(image->height()), QImage::Format_ARGB32);
    // Copied line by line because the two images may pad their lines differently; a 40-pixel line
    // takes 160 bytes.
    for (std::uint32_t row = 0; row < image->height(); ++row)
        std::memcpy(copy.scanLine(static_cast<int>(row)), image->lineData(row), size_t(image->width()) * 4);
    return QIcon(QPixmap::fromImage(copy));
}

void SampleCallback::setOnManagedButtonClicked(
    std::shared_ptr<uiplatform::controls::StylePreviewControl> control)
{
    if (control && m_onAttach)
        m_onAttach(*control);
}

kvon::Dom SampleCallback::getStyles()
{
    kvon::Dom styles = kvon::Dom::Array();
    for (const char* name : {"arterial_road", "avoidance_ares", "back_to_model", "bookmark_add"})
        styles.append(kvon::Dom(name));
    return styles;
}

kvon::Dom SampleCallback::getMruStyles()
{
    return kvon::Dom();
}

} // namespace kvon
