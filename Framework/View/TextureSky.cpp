#include "TextureSky.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Image/ImageIO.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kvon {

namespace {

constexpr double kTextureSkyPi = 3.14159265358979323846;

// Bilinear sample at continuous pixel coordinates (pixel centres at .5),
// wrapping across when `wrapX`, clamped at the edges otherwise.
QRgb textureSkySample(const QImage& image, double x, double y, bool wrapX)
{
    const int w = image.width(), h = image.height();
    x -= 0.5;
    y = std::clamp(y - 0.5, 0.0, double(h - 1));
    if (!wrapX)
        x = std::clamp(x, 0.0, double(w - 1));
    const double fx = std::floor(x), fy = std::floor(y);
    const double tx = x - fx, ty = y - fy;
    auto column = [&](double c) {
        int i = int(c);
        return wrapX ? ((i % w) + w) % w : std::clamp(i, 0, w - 1);
    };
    const int x0 = column(fx), x1 = column(fx + 1.0);
    const int y0 = int(fy), y1 = std::min(h - 1, y0 + 1);
    const auto* r0 = reinterpret_cast<const QRgb*>(image.constScanLine(y0));
    const auto* r1 = reinterpret_cast<const QRgb*>(image.constScanLine(y1));
    auto mix = [&](int (*channel)(QRgb)) {
        const double top = channel(r0[x0]) * (1.0 - tx) + channel(r0[x1]) * tx;
        const double bottom = channel(r1[x0]) * (1.0 - tx) + channel(r1[x1]) * tx;
        return int(std::lround(top * (1.0 - ty) + bottom * ty));
    };
    return qRgb(mix(qRed), mix(qGreen), mix(qBlue));
}

} // namespace

bool TextureSky::load(int type, const QString& path, QString* error)
{
    clear();
    std::string bytes, why;
    const SideFile::Status status = SideFile::Read(path.toStdWString(), SideFile::AssetCap, bytes, &why);
    if (status != SideFile::Status::Ok) {
        if (error)
            *error = status == SideFile::Status::Missing ? QStringLiteral("the file is missing")
                                                         : QString::fromStdString(why);
        return false;
    }
    if (type == api::SkyType_CubeMap) {
        DDSFileUtil::CubeFaces faces;
        if (!DDSFileUtil::ReadCubeMap(bytes, faces, &why)) {
            if (error)
                *error = QString::fromStdString(why);
            return false;
        }
        for (QImage& face : faces)
            face = face.convertToFormat(QImage::Format_RGB32);
        m_faces = std::move(faces);
    } else if (type == api::SkyType_Texture) {
        std::wstring refused;
        const QImage dome = ImageIO::ReadCheckedBytes(QByteArray::fromStdString(bytes), &refused);
        if (dome.isNull()) {
            if (error)
                *error = QStringLiteral("the picture ") + QString::fromStdWString(refused);
            return false;
        }
        m_dome = dome.convertToFormat(QImage::Format_RGB32);
    } else {
        if (error)
            *error = QStringLiteral("the sky type takes no file");
        return false;
    }
    m_type = type;
    return true;
}

void TextureSky::clear()
{
    m_type = 0;
    m_dome = QImage();
    m_faces = DDSFileUtil::CubeFaces();
}

bool TextureSky::isLoaded() const
{
    return m_type != 0;
}

QRgb TextureSky::colorAt(const Vec3d& direction) const
{
    const double length = direction.length();
    if (!(length > 0.0))
        return qRgb(0, 0, 0);
    const Vec3d d = direction * (1.0 / length);
    if (m_type == api::SkyType_Texture) {
        const double azimuth = std::atan2(d.x, d.y); // from north, clockwise
        const double elevation = std::asin(std::clamp(d.z, -1.0, 1.0));
        const double u = azimuth / (2.0 * kTextureSkyPi);
        const double v = 1.0 - std::max(0.0, elevation) / (kTextureSkyPi / 2.0);
        return textureSkySample(m_dome, u * m_dome.width(), v * m_dome.height(), true);
    }
    if (m_type == api::SkyType_CubeMap) {
        // The file's axes: x east, y up, z north.
        const double cx = d.x, cy = d.z, cz = d.y;
        const double ax = std::abs(cx), ay = std::abs(cy), az = std::abs(cz);
        int face;
        double sc, tc, ma;
        if (ax >= ay && ax >= az) {
            face = cx > 0 ? 0 : 1;
            sc = cx > 0 ? -cz : cz;
            tc = -cy;
            ma = ax;
        } else if (ay >= az) {
            face = cy > 0 ? 2 : 3;
            sc = cx;
            tc = cy > 0 ? cz : -cz;
            ma = ay;
        } else {
            face = cz > 0 ? 4 : 5;
            sc = cz > 0 ? cx : -cx;
            tc = -cy;
            ma = az;
        }
        const QImage& image = m_faces[size_t(face)];
        const double u = (sc / ma + 1.0) / 2.0, v = (tc / ma + 1.0) / 2.0;
        return textureSkySample(image, u * image.width(), v * image.height(), false);
    }
    return qRgb(0, 0, 0);
}

QImage TextureSky::image(const ICamera& camera, const QSize& size) const
{
    if (!isLoaded() || size.isEmpty())
        return QImage();
    const int width = size.width(), height = size.height();
    const ViewPoint& vp = camera.viewPoint();
    const Vec3d forward = (vp.target - vp.eye).normalized();
    // Directions scaled to depth 1 lie on a plane: linear across the picture,
    // so three rays give every pixel's.
    auto atDepthOne = [&](double x, double y) {
        const Ray ray = camera.screen2WorldRay(x, y, width, height);
        const double depth = ray.direction.dot(forward);
        return ray.isValid() && depth > 1e-9 ? ray.direction * (1.0 / depth) : forward;
    };
    const Vec3d origin = atDepthOne(0.0, 0.0);
    const Vec3d across = (atDepthOne(width, 0.0) - origin) * (1.0 / width);
    const Vec3d down = (atDepthOne(0.0, height) - origin) * (1.0 / height);
    QImage picture(size, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
        const Vec3d start = origin + down * (row + 0.5);
        for (int column = 0; column < width; ++column)
            line[column] = colorAt(start + across * (column + 0.5));
    }
    return picture;
}

} // namespace kvon
