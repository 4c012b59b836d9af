#include "BrivoViewSceneImage.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

namespace kvon {

bool BrivoViewSceneImage::Key::operator==(const Key& other) const
{
    return scene == other.scene && highlights == other.highlights && viewPoint == other.viewPoint
           && horizontalFov == other.horizontalFov && verticalFov == other.verticalFov
           && nearDistance == other.nearDistance && farDistance == other.farDistance && width == other.width
           && height == other.height && background == other.background;
}

BrivoViewSceneImage::BrivoViewSceneImage() = default;

BrivoViewSceneImage::~BrivoViewSceneImage() = default;

bool BrivoViewSceneImage::holds(const Key& key) const
{
    return m_valid && m_image && m_key == key;
}

bool BrivoViewSceneImage::keep(unsigned int framebuffer, const Key& key)
{
    m_valid = false;
    QOpenGLContext* gl = QOpenGLContext::currentContext();
    if (m_broken || !gl || key.width <= 0 || key.height <= 0)
        return false;
    QOpenGLExtraFunctions* f = gl->extraFunctions();
    // A multisampled framebuffer cannot take a single-sampled copy back.
    f->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLint samples = 0;
    f->glGetIntegerv(GL_SAMPLES, &samples);
    if (samples > 0) {
        m_broken = true;
        return false;
    }
    if (!m_image || m_image->width() != key.width || m_image->height() != key.height) {
        m_image.reset();
        // The view's own framebuffer's formats (QOpenGLWidget's), so the
        // depth and stencil blit between them.
        auto image = std::make_unique<QOpenGLFramebufferObject>(
            key.width, key.height, QOpenGLFramebufferObject::CombinedDepthStencil, GL_TEXTURE_2D, GL_RGBA8);
        if (!image->isValid()) {
            f->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            return false;
        }
        m_image = std::move(image);
    }
    if (!blit(framebuffer, m_image->handle()))
        return false;
    m_key = key;
    m_valid = true;
    return true;
}

bool BrivoViewSceneImage::restore(unsigned int framebuffer)
{
    return m_valid && m_image && blit(m_image->handle(), framebuffer);
}

bool BrivoViewSceneImage::blit(unsigned int from, unsigned int to)
{
    QOpenGLContext* gl = QOpenGLContext::currentContext();
    if (!gl || !m_image)
        return false;
    QOpenGLExtraFunctions* f = gl->extraFunctions();
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const int w = m_image->width(), h = m_image->height();
    f->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                         GL_NEAREST);
    // What draws next draws into the view's framebuffer again.
    const unsigned int view = from == m_image->handle() ? to : from;
    f->glBindFramebuffer(GL_FRAMEBUFFER, view);
    return true;
}

void BrivoViewSceneImage::release()
{
    m_valid = false;
    m_image.reset();
}

} // namespace kvon
