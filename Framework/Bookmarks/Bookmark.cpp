/*
 * Keeps name, panorama flag and preview in properties and turns a change of any of them into a
 * `changed` signal. The setters write only on a difference, so setting an equal value stays
 * silent. Assignment blocks signalling during its three writes and then fires once; updateImage()
 * renders a preview and stores it through setImage(), so it takes the same path.
 */
#include "Bookmark.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>

#include <Oriv_Image/IImage.h>
#include <Oriv_Json/Dom.h>
#include <UIPlatform/Qt/ImageConversion.h>

#include <QImage>

namespace kvon {

Bookmark::Bookmark(const std::string& name, const ViewPoint& viewPoint, const std::string& id,
                   const std::string& version)
    : m_id(id), m_version(version), m_viewPoint(viewPoint)
{
    m_nameProperty = createProperty("Bookmark.name", Dom(name));
    m_panoramaProperty = createProperty("Bookmark.panorama", Dom(true));
    m_thumbnailProperty = createProperty("Bookmark.thumbnail", Dom());
}

// The handlers capture this, so they are disconnected before the properties and `changed` are
// destroyed.
Bookmark::~Bookmark()
{
    signals::disconnect_all(m_connections, false);
}

std::unique_ptr<Bookmark::Property> Bookmark::createProperty(const std::string& name, const Dom& value)
{
    // The starting value is given before the handler is connected, so construction does not fire
    // `changed`.
    auto property = std::make_unique<Property>(nullptr, name, value, Property::ReadWrite);
    m_connections += property->valueChanged.connect([this](const Property*, const Dom&) {
        changed.emit(!m_signalingBlocked, this);
    });
    return property;
}

Bookmark& Bookmark::operator=(const Bookmark& other)
{
    if (this == &other)
        return *this;
    // The earlier state is kept and put back below, so a block set by the holder outlasts the
    // assignment.
    const bool wasBlocked = m_signalingBlocked.exchange(true);
    setImage(other.getImage());
    setName(other.getName());
    setPanorama(other.isPanorama());
    m_signalingBlocked = wasBlocked;
    // Fires, unless blocked, even if the three writes changed nothing.
    changed.emit(!m_signalingBlocked, this);
    return *this;
}

std::string Bookmark::getName() const
{
    const Dom& value = m_nameProperty->getValue();
    return value.isString() ? value.asString() : std::string();
}

void Bookmark::setName(const std::string& name)
{
    if (name != getName())
        m_nameProperty->setValue(Dom(name));
}

bool Bookmark::isPanorama() const
{
    const Dom& value = m_panoramaProperty->getValue();
    // A value that is not a bool counts as false.
    return value.isBool() && value.asBool();
}

void Bookmark::setPanorama(bool panorama)
{
    if (panorama != isPanorama())
        m_panoramaProperty->setValue(Dom(panorama));
}

const Dom& Bookmark::getImage() const
{
    return m_thumbnailProperty->getValue();
}

void Bookmark::setImage(const Dom& image)
{
    if (!(image == getImage()))
        m_thumbnailProperty->setValue(image);
}

std::string Bookmark::getThumbnail() const
{
    const Dom& value = getImage();
    return value.isString() ? value.asString() : std::string();
}

void Bookmark::setThumbnail(const std::string& base64Png)
{
    // Empty text is stored as null, the form that means no preview.
    setImage(base64Png.empty() ? Dom() : Dom(base64Png));
}

bool Bookmark::updateImage()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!view) {
        // Fires `changed` only if there was a preview to clear.
        setImage(Dom());
        return false;
    }
    const std::shared_ptr<IImage> shot = view->snapShot(PreviewWidth, PreviewHeight, m_viewPoint);
    QImage image = ImageConversion::ConvertToQImage(shot.get());
    if (image.isNull())
        return false;
    // The view's clear colour may be translucent; a preview is opaque.
    image = image.convertToFormat(QImage::Format_RGB32);
    Dom encoded;
    if (!ImageConversion::toDom(encoded, image) || !encoded.isString())
        return false;
    setImage(encoded);
    // True also when the new picture equals the old one and setImage() wrote nothing.
    return true;
}

} // namespace kvon
