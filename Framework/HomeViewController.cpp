#include "HomeViewController.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>

#include <GyrantUI/KvonGyrantManager.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/SideFile.h>

#include <QFileInfo>
#include <QString>

namespace kvon {

namespace {

ModelSettings* homeViewModelSettings(const KvonView* view)
{
    const Database* db = view ? view->Db() : nullptr;
    return db ? db->GetModelSettings() : nullptr;
}

} // namespace

HomeViewController::HomeViewController(KvonView* view) : m_view(view)
{
    if (KvonGyrantManager* manager = m_view ? m_view->gyrantManager() : nullptr) {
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
        const Dom stored = settings->getHomeCameraViewPoint();
        if (!stored.isNull())
            ViewPoint::fromDom(stored, m_home);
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
    const Dom& home = options["VisOptions"]["HomeCameraViewPoint"];
    if (!home.isNull())
        settings->setHomeCameraViewPoint(home);
}

} // namespace kvon
