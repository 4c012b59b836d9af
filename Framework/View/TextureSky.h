#pragma once

// A sky made from a picture file: a picture wrapped over the dome
// (azimuth from north clockwise across, horizon to zenith up; below the
// horizon the horizon's row) or a DDS cube map sampled by direction (the
// file's y is the scene's up, its z north, its x east). It paints the sky
// seen through a camera as a picture the renderer stretches behind the
// scene. Scene directions: x east, y north, z up.
//
// Any thread once loaded; not shared while loading.

#include <Oriv_Image/DDSFileUtil.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QImage>
#include <QSize>
#include <QString>

namespace kvon {

class ICamera;

class TextureSky {
public:
    // Reads the sky of that type (api::SkyType_Texture or _CubeMap) from
    // the file through the side-file checks. False, with the reason in
    // `error` and nothing loaded, when it cannot be read.
    bool load(int type, const QString& path, QString* error);
    void clear();
    bool isLoaded() const;

    // The sky's colour in a scene direction (any length but 0).
    QRgb colorAt(const Vec3d& direction) const;
    // The sky seen through the camera, `size` pixels; null when nothing is
    // loaded or the size is empty.
    QImage image(const ICamera& camera, const QSize& size) const;

private:
    int m_type = 0;
    QImage m_dome;
    DDSFileUtil::CubeFaces m_faces;
};

} // namespace kvon
