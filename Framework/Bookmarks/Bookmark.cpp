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
    : m_name(name), m_viewPoint(viewPoint), m_id(id), m_version(version)
{
}

bool Bookmark::updateImage()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!view) {
        m_thumbnail.clear();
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
    m_thumbnail = encoded.asString();
    return true;
}

} // namespace kvon
