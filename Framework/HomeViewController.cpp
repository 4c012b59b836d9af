#include "HomeViewController.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>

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
    loadVisOptions();
    loadHomeViewPoint();
}

HomeViewController::~HomeViewController() = default;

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
    if (m_view)
        m_view->setBirdsEyeView();
    setCurrentAsHome();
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
