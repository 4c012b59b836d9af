#pragma once

// The sky a view shows: none, a texture or cube map from the model's user
// sky folder or the default one, or the dynamic sky, drawn as a picture
// behind the scene for the current camera (and, for the dynamic sky, the
// sun). Which sky it is and its file are the model's; the view's sky
// operations delegate here. A sky file that cannot be read is logged with
// its name and the view shows no sky (the renderer's plain background);
// the model keeps its setting. Main thread only.

#include <Oriv_Platform/Math/Vec.h>

#include <QString>

#include <memory>
#include <vector>

class QImage;

namespace kvon {

class BrivoCamera;
class KvonView;
class SunShadow;
class TextureSky;

class ViewSky {
public:
    explicit ViewSky(KvonView& view);
    ~ViewSky();
    ViewSky(const ViewSky&) = delete;
    ViewSky& operator=(const ViewSky&) = delete;

    // As KvonView's operations of the same names.
    void setSky(const QString& fileName, bool user, bool dynamic);
    void onSkyHasChanged();
    QString absoluteSkyPath() const;
    void activateDynamicSky(bool on);
    bool dynamicSkyActive() const;
    int skyType() const;
    QString skyTexturePath() const;
    const QImage& skyImage() const;
    QImage screenShotBackground(const BrivoCamera& camera, int width, int height) const;
    // The dynamic sky as a dome picture (see skyDomeImage); null without a
    // sun or for a size that is not positive.
    QImage dynamicSkyDome(int width, int height) const;

    // Makes the sky's picture anew when the camera, the sun (dynamic sky)
    // or the view's size changed since it was made.
    void updateSkyImage();

private:
    // The sky the canvas shows; the one place the sky picture is set.
    void changeSkyType(int type, const QString& path);
    bool isDynamicSkyType() const;
    Vec3d sunOfCanvas(const SunShadow& sun, const Vec3d& zenith) const;

    KvonView& m_view;
    int m_type;
    QString m_path;
    std::unique_ptr<TextureSky> m_texture; // the file of a texture or cube-map sky
    std::unique_ptr<QImage> m_image;
    // The camera, sun and size the sky image was made for.
    std::vector<double> m_imageKey;
};

} // namespace kvon
