#include "ViewSky.h"

#include <Framework/DynamicSky/SkyImage.h>
#include <Framework/DynamicSky/SunShadow.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/View/TextureSky.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Image/DDSFileUtil.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <string>

namespace kvon {

namespace {

// A DDS file whose header says it holds the six faces of a cube.
bool viewSkyIsCubeMap(const QString& path)
{
    // The header only: a sky may be hundreds of megabytes.
    std::string bytes;
    if (SideFile::ReadHead(path.toStdWString(), SideFile::AssetCap, 128, bytes) != SideFile::Status::Ok)
        return false;
    return DDSFileUtil::IsCubeMap(bytes);
}

// Pictures of texture skies: the renderer stretches them over the view, so
// a few hundred columns give a sharp enough sky at a small cost per camera
// move.
QSize viewSkyTextureSize(int width, int height, int maxWidth)
{
    const int w = std::max(1, std::min(width, maxWidth));
    return QSize(w, std::max(1, int(int64_t(w) * std::max(1, height) / std::max(1, width))));
}

} // namespace

ViewSky::ViewSky(KvonView& view)
    : m_view(view)
    , m_type(api::SkyType_None)
    , m_texture(std::make_unique<TextureSky>())
{
}

ViewSky::~ViewSky() = default;

void ViewSky::setSky(const QString& fileName, bool user, bool dynamic)
{
    KvonModel* model = m_view.Model();
    if (!model)
        return;
    if (dynamic) {
        model->setSkyType(api::SkyType_Dynamic);
        model->SetSkyTex(QString(""));
    } else {
        auto clear = [&] {
            changeSkyType(api::SkyType_None, QString());
            model->setSkyType(api::SkyType_None);
            model->SetSkyTex(QString(""));
        };
        if (fileName.isEmpty()) {
            clear();
            return;
        }
        const QString folder = user ? model->GetSkiesDataFolder() : model->SkyDirPathDefault();
        const QString path = QFileInfo(folder + "/" + fileName).absoluteFilePath();
        // A name is a file of the folder, never a way out of it.
        const bool inside = !folder.isEmpty() && QFileInfo(fileName).fileName() == fileName && fileName != ".."
                            && fileName != ".";
        // A sky of the model is its own regular file, never a link out of it.
        const bool present = user ? SideFile::IsFile(path.toStdWString()) : QFileInfo(path).isFile();
        if (!inside || !present) {
            KVON_LOG(Log::Warning, QString("Sky is not available. Sky will be disabled. File: %1").arg(path).toStdWString());
            clear();
            return;
        }
        model->SetSkyTex((user ? ":/User/" : ":/Resources/") + QFileInfo(path).fileName());
        model->setSkyType(viewSkyIsCubeMap(path) ? api::SkyType_CubeMap : api::SkyType_Texture);
    }
    Analytics::LogUsage(32);
    onSkyHasChanged();
}

void ViewSky::onSkyHasChanged()
{
    KvonModel* model = m_view.Model();
    if (!model)
        return;
    int type = model->getSkyType();
    QString path;
    if (type == api::SkyType_Texture || type == api::SkyType_CubeMap) {
        path = absoluteSkyPath();
        const bool user = model->GetSkyTex().startsWith(":/User/");
        if (user ? !SideFile::IsFile(path.toStdWString()) : !QFileInfo(path).isFile()) {
            KVON_LOG(Log::Warning, "Texture file for sky doesn't exist. The sky will be removed");
            model->SetSkyTex(QString(""));
            model->setSkyType(api::SkyType_None);
            type = api::SkyType_None;
            path.clear();
        }
    }
    changeSkyType(type, path);
}

QString ViewSky::absoluteSkyPath() const
{
    const KvonModel* model = m_view.Model();
    const QString texture = model ? model->GetSkyTex() : QString();
    QString folder, name;
    if (texture.startsWith(":/Resources/")) {
        folder = model->SkyDirPathDefault();
        name = texture.mid(int(qstrlen(":/Resources/")));
    } else if (texture.startsWith(":/User/")) {
        folder = model->GetSkiesDataFolder();
        name = texture.mid(int(qstrlen(":/User/")));
    }
    // The stored name stays inside its folder.
    if (QFileInfo(name).fileName() != name || name == "..")
        name.clear();
    return QFileInfo(folder + "/" + name).absoluteFilePath();
}

void ViewSky::activateDynamicSky(bool on)
{
    if (on == (m_type == api::SkyType_Dynamic) && isDynamicSkyType())
        return;
    changeSkyType(on ? api::SkyType_Dynamic : api::SkyType_None, QString());
}

bool ViewSky::dynamicSkyActive() const
{
    return m_type == api::SkyType_Dynamic;
}

bool ViewSky::isDynamicSkyType() const
{
    return m_type == api::SkyType_None || m_type == api::SkyType_Dynamic;
}

int ViewSky::skyType() const
{
    return m_type;
}

QString ViewSky::skyTexturePath() const
{
    return m_path;
}

const QImage& ViewSky::skyImage() const
{
    static const QImage none;
    return m_image ? *m_image : none;
}

void ViewSky::changeSkyType(int type, const QString& path)
{
    m_texture->clear();
    if (type == api::SkyType_Texture || type == api::SkyType_CubeMap) {
        QString why;
        if (!m_texture->load(type, path, &why)) {
            KVON_LOG(Log::Warning, QString("The sky cannot be shown, the default sky is used: %1. File: %2")
                                       .arg(why, path)
                                       .toStdWString());
            type = api::SkyType_None;
        }
    }
    m_type = type;
    m_path = m_texture->isLoaded() ? path : QString();
    updateSkyImage();
    m_view.Update();
}

// Where the sun stands in the sky the view draws: the canvas's options,
// which every sun writes (the view's own, and a playing storyboard's).
Vec3d ViewSky::sunOfCanvas(const SunShadow& sun, const Vec3d& zenith) const
{
    const BrivoGraphicsContext* gc = m_view.GetGC();
    if (!gc)
        return sunDirection(sun.altitude(), sun.azimuth(), zenith);
    const VisOptions& options = gc->getVisOptions();
    return sunDirection(options.sunAltitude, options.sunAzimuth, zenith);
}

void ViewSky::updateSkyImage()
{
    SunShadow* sun = m_view.getSunParams();
    const BrivoGraphicsContext* gc = m_view.GetGC();
    const ICamera* camera = gc ? gc->getCamera() : nullptr;
    const bool textured = m_texture->isLoaded();
    if (!camera || !(textured || (m_type == api::SkyType_Dynamic && sun))) {
        if (m_image)
            m_view.RenderLater(); // the sky goes
        m_image.reset();
        m_imageKey.clear();
        return;
    }
    const ViewPoint& vp = camera->viewPoint();
    std::vector<double> key = {double(m_type), vp.eye.x, vp.eye.y, vp.eye.z, vp.target.x, vp.target.y, vp.target.z,
                               vp.up.x, vp.up.y, vp.up.z, double(m_view.width()), double(m_view.height())};
    if (!textured) {
        const Vec3d toSun = sunOfCanvas(*sun, Vec3d(0.0, 0.0, 1.0));
        key.insert(key.end(), {toSun.x, toSun.y, toSun.z});
    }
    if (m_image && key == m_imageKey)
        return;
    if (textured) {
        m_image = std::make_unique<QImage>(
            m_texture->image(*camera, viewSkyTextureSize(m_view.width(), m_view.height(), 320)));
    } else {
        // The scene's up is z. A few dozen rows suffice: the renderer stretches
        // the picture over the view and the sky changes slowly across it.
        const Vec3d zenith(0.0, 0.0, 1.0);
        const QSize size(64, std::max(1, 64 * std::max(1, m_view.height()) / std::max(1, m_view.width())));
        m_image = std::make_unique<QImage>(
            kvon::skyImage(*camera, zenith, sunOfCanvas(*sun, zenith), size));
    }
    m_imageKey = std::move(key);
    // A new sun (the time of day, the date, the place) changes no tile and
    // no camera: the new sky must ask for its frame itself.
    m_view.RenderLater();
}

QImage ViewSky::screenShotBackground(const BrivoCamera& camera, int width, int height) const
{
    if (width <= 0 || height <= 0)
        return QImage();
    if (m_texture->isLoaded())
        return m_texture->image(camera, viewSkyTextureSize(width, height, 1024));
    SunShadow* sun = m_view.getSunParams();
    if (m_type != api::SkyType_Dynamic || !sun)
        return QImage();
    // As the live sky: a few dozen rows, stretched over the picture.
    const Vec3d zenith(0.0, 0.0, 1.0);
    const QSize size(64, std::max(1, int(64LL * height / width)));
    return kvon::skyImage(camera, zenith, sunOfCanvas(*sun, zenith), size);
}

QImage ViewSky::dynamicSkyDome(int width, int height) const
{
    SunShadow* sun = m_view.getSunParams();
    if (width <= 0 || height <= 0 || !sun)
        return QImage();
    const Vec3d zenith(0.0, 0.0, 1.0); // the scene's up
    return kvon::skyDomeImage(zenith, sunOfCanvas(*sun, zenith), QSize(width, height));
}

} // namespace kvon
