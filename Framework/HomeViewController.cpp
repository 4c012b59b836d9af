/*
 * Keeps the model's home camera in m_home and carries it between the model settings, the
 * navigation cube and the camera navigation of the view. On construction it connects to the cube's
 * signals, imports a legacy home into the settings and then loads the home from there. Later
 * changes touch m_home alone until saveHomeViewPoint() writes or removes the stored value. The
 * navigation home is a separate value held by the view, which is why some methods set both.
 */
#include "HomeViewController.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>

#include <GyrantUI/KvonGyrantManager.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/ModelReach.h>

#include <QFileInfo>
#include <QString>

#include <cmath>

namespace kvon {

namespace {

// Null if the view, its database or the settings are absent, so callers need a single test.
ModelSettings* homeViewModelSettings(const KvonView* view)
{
    const Database* db = view ? view->Db() : nullptr;
    return db ? db->GetModelSettings() : nullptr;
}

// A stored home the camera can stand at: three finite points within reach,
// the eye off the target and up not along the view.
bool homeViewRead(const Dom& stored, ViewPoint& home)
{
    // Read into a local, so a rejected camera leaves the caller's value untouched.
    ViewPoint read;
    if (!ViewPoint::fromDom(stored, read))
        return false;
    // The finite test is needed beside the limit: a NaN compares false with any limit and would
    // pass.
    for (const Vec3d& v : {read.eye, read.target, read.up})
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(v[i]) || std::abs(v[i]) > kModelCoordinateReach)
                return false;
    // With the eye straight above the target and up along z, the view direction and up are
    // parallel, the right vector has length 0 and the camera is refused.
    if (!read.isValid() || read.right(false).lengthSquared() <= 0.0)
        return false;
    home = read;
    return true;
}

} // namespace

HomeViewController::HomeViewController(KvonView* view) : m_view(view)
{
    if (KvonGyrantManager* manager = m_view ? m_view->gyrantManager() : nullptr) {
        // The lambdas capture this, but the context object is the manager, since the controller is
        // not a QObject. Qt therefore does not cut the connections when the controller goes; the
        // destructor does, through the stored handles.
        m_connections.push_back(QObject::connect(
            manager, &KvonGyrantManager::setCurrentViewAsHome, manager,
            [this](const Gyrant::CameraParameters& camera) {
                onSetCurrentViewAsHome(ViewPoint(Vec3d(camera.eye.x, camera.eye.y, camera.eye.z),
                                                 Vec3d(camera.target.x, camera.target.y, camera.target.z),
                                                 Vec3d(camera.up.x, camera.up.y, camera.up.z)));
            },
            Qt::DirectConnection));
        m_connections.push_back(QObject::connect(manager, &KvonGyrantManager::resetHome, manager,
                                                 [this] { onResetHome(); }, Qt::DirectConnection));
    }
    // The import writes to the model settings and the load reads from them, so this order makes an
    // imported home effective at once.
    loadVisOptions();
    loadHomeViewPoint();
}

HomeViewController::~HomeViewController()
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
}

const ViewPoint& HomeViewController::homeViewPoint() const
{
    return m_home;
}

bool HomeViewController::isHomeViewPointValid() const
{
    return m_home.isValid();
}

void HomeViewController::setHomeViewPoint(const ViewPoint& viewPoint)
{
    m_home = viewPoint;
}

void HomeViewController::loadHomeViewPoint()
{
    m_home = ViewPoint();
    if (ModelSettings* settings = homeViewModelSettings(m_view)) {
        // A model without a stored home is normal and stays silent; a stored value that fails the
        // checks is logged.
        const Dom stored = settings->getHomeCameraViewPoint();
        if (!stored.isNull() && !homeViewRead(stored, m_home))
            KVON_LOG(Log::Warning, L"The model's home view (HomeCameraViewPoint) is not a usable camera: the default "
                                   L"home is used");
    }
}

void HomeViewController::saveHomeViewPoint()
{
    ModelSettings* settings = homeViewModelSettings(m_view);
    if (!settings)
        return;
    if (m_home.isValid())
        settings->setHomeCameraViewPoint(m_home.toDom());
    else
        settings->unsetHomeCameraViewPoint();
}

void HomeViewController::setCurrentAsHome()
{
    if (m_view && m_view->cameraNavigationEnabled())
        m_view->setNavigationHome(m_view->getCurrentView());
}

void HomeViewController::setCurrentViewAsHome()
{
    // Tested here as well as in setCurrentAsHome(), so that with navigation off the model's home
    // does not change either.
    if (!m_view || !m_view->cameraNavigationEnabled())
        return;
    setCurrentAsHome();
    onSetCurrentViewAsHome(m_view->getCurrentView());
}

void HomeViewController::onSetCurrentViewAsHome(const ViewPoint& camera)
{
    m_home = camera;
}

void HomeViewController::onResetHome()
{
    if (m_view) {
        // The move there is animated: the home is where it ends, not where
        // the camera stands now.
        const ViewPoint birdsEye = m_view->getBirdsEyeView();
        m_view->setBirdsEyeView();
        if (m_view->cameraNavigationEnabled() && birdsEye.isValid())
            m_view->setNavigationHome(birdsEye);
    }
    // Cleared even without a view or a valid bird's-eye view; the invalid home makes the next save
    // remove the stored one.
    m_home = ViewPoint();
}

void HomeViewController::loadVisOptions()
{
    ModelSettings* settings = homeViewModelSettings(m_view);
    const KvonDocument* document = m_view ? m_view->Document() : nullptr;
    if (!settings || !document)
        return;
    const std::wstring path = document->GetUnverPath() + L"VisOptions.json";
    Dom options;
    if (SideFile::ReadJson(path, SideFile::SettingsCap, options) != SideFile::Status::Ok)
        return;
    // Refers into options, which has to live as long as this reference is used.
    const Dom& home = options["VisOptions"]["HomeCameraViewPoint"];
    if (home.isNull())
        return;
    ViewPoint read;
    if (homeViewRead(home, read))
        settings->setHomeCameraViewPoint(read.toDom());
    else
        KVON_LOG(Log::Warning, L"The file " << path << L" was not used: VisOptions/HomeCameraViewPoint is not a "
                                                       L"usable camera");
}

} // namespace kvon
