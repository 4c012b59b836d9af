/*
 * Keeps the levels of one picture in memory, picks the level for a requested detail and frees the
 * OpenGL copies together with the object.
 */
#include "NavigationTexture.h"

#include <GyrantUI/GyrantOriv/Core/NavigationGL.h>

#include <algorithm>

namespace Gyrant {

NavigationTexture::NavigationTexture(const QImage& image)
{
    AddLOD(image);
}

NavigationTexture::~NavigationTexture()
{
    // Names belong to the context in m_owner; once that is gone, lock() yields null and no delete
    // is issued.
    if (const std::shared_ptr<NavigationGL> gl = m_owner.lock())
        for (const Lod& level : m_levels)
            if (level.name)
                gl->DeleteTexture(level.name);
}

void NavigationTexture::AddRef()
{
    ++m_refs;
}

void NavigationTexture::ReleaseRef()
{
    if (--m_refs <= 0)
        delete this;
}

int NavigationTexture::Width() const
{
    return m_levels.empty() ? 0 : m_levels.front().image.width();
}

int NavigationTexture::Height() const
{
    return m_levels.empty() ? 0 : m_levels.front().image.height();
}

void NavigationTexture::AddLOD(const QImage& image)
{
    if (image.isNull())
        return;
    Lod level;
    level.image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    level.lod = SizeToLOD(std::max(image.width(), image.height()));
    m_levels.push_back(level);
}

// With levels of lod 7, 6 and 5, a request for 4 picks 5 and a request for 8 falls through to 7.
// Equal levels keep the earlier one; without levels the result is -1, which is no index for Level.
int NavigationTexture::LevelFor(int lod) const
{
    int best = -1;
    for (int i = 0; i < LODCount(); ++i) {
        const int l = m_levels[size_t(i)].lod;
        if (l >= lod && (best < 0 || l < m_levels[size_t(best)].lod))
            best = i;
    }
    if (best >= 0)
        return best;
    for (int i = 0; i < LODCount(); ++i)
        if (best < 0 || m_levels[size_t(i)].lod > m_levels[size_t(best)].lod)
            best = i;
    return best;
}

int NavigationTexture::SizeToLOD(int size)
{
    int lod = 0;
    // Size 100 gives 6, as 64 fits and 128 does not. The bound of 30 keeps the shift within int.
    while (lod < 30 && (2 << lod) <= size)
        ++lod;
    return lod;
}

} // namespace Gyrant
