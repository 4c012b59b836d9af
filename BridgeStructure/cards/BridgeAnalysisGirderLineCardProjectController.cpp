#include "BridgeAnalysisGirderLineCardProjectController.h"

#include "BridgeAnalysisGirderLineCardController.h"
#include "IBridgeAnalysisGirderLineCardProjectView.h"

#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

BridgeAnalysisGirderLineCardProjectController::BridgeAnalysisGirderLineCardProjectController(
    int64_t context, const ClassFeatureID& bridge, BridgeAnalysisGirderLineCardController* owner)
    : m_context(context)
    , m_bridge(bridge)
    , m_owner(owner)
{
}

void BridgeAnalysisGirderLineCardProjectController::initialize(IBridgeAnalysisGirderLineCardProjectView* view)
{
    m_view = view;
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    const auto bridge = m_owner ? m_owner->bridgeModel() : nullptr;
    if (!m_view || !services || !bridge)
        return;
    const ModelCore::BridgeAnalysisSettings analysis = bridge->settings().analysis;
    const ModelCore::BridgeAnalysisUserDefaults defaults = services->analysisUserDefaults();
    const auto shown = [](const std::wstring& own, const std::wstring& remembered) {
        return own.empty() ? remembered : own;
    };
    m_view->setProjectName(shown(analysis.projectName, defaults.projectName));
    m_view->setCompanyName(shown(analysis.companyName, defaults.companyName));
    m_view->setCompanyAddress(shown(analysis.companyAddress, defaults.companyAddress));
    m_view->setCompanyLogo(shown(analysis.companyLogo, defaults.companyLogo));
    m_view->setUserName(shown(analysis.userName, defaults.userName));
    m_view->setUserInitials(shown(analysis.userInitials, defaults.userInitials));
}

void BridgeAnalysisGirderLineCardProjectController::update(SettingsText field, DefaultsText remembered,
                                                           ViewSetter show, const std::wstring& text)
{
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    const auto bridge = m_owner ? m_owner->bridgeModel() : nullptr;
    if (!services || !bridge)
        return;
    ModelCore::BridgeAnalysisUserDefaults defaults = services->analysisUserDefaults();
    ModelCore::BridgeModelSettings settings = bridge->settings();
    settings.analysis.*field = text;
    if (!bridge->setSettings(settings)) {
        KVON_LOG(Log::Error, "The project details of bridge " << m_bridge.featureID << " could not be kept");
        return;
    }
    defaults.*remembered = text;
    if (m_view)
        (m_view->*show)(text);
    services->setAnalysisUserDefaults(defaults);
}

void BridgeAnalysisGirderLineCardProjectController::updateProjectName(const std::wstring& text)
{
    update(&ModelCore::BridgeAnalysisSettings::projectName, &ModelCore::BridgeAnalysisUserDefaults::projectName,
           &IBridgeAnalysisGirderLineCardProjectView::setProjectName, text);
}

void BridgeAnalysisGirderLineCardProjectController::updateUserName(const std::wstring& text)
{
    update(&ModelCore::BridgeAnalysisSettings::userName, &ModelCore::BridgeAnalysisUserDefaults::userName,
           &IBridgeAnalysisGirderLineCardProjectView::setUserName, text);
}

void BridgeAnalysisGirderLineCardProjectController::updateUserInitials(const std::wstring& text)
{
    update(&ModelCore::BridgeAnalysisSettings::userInitials, &ModelCore::BridgeAnalysisUserDefaults::userInitials,
           &IBridgeAnalysisGirderLineCardProjectView::setUserInitials, text);
}

void BridgeAnalysisGirderLineCardProjectController::updateCompanyName(const std::wstring& text)
{
    update(&ModelCore::BridgeAnalysisSettings::companyName, &ModelCore::BridgeAnalysisUserDefaults::companyName,
           &IBridgeAnalysisGirderLineCardProjectView::setCompanyName, text);
}

void BridgeAnalysisGirderLineCardProjectController::updateCompanyAddress(const std::wstring& text)
{
    update(&ModelCore::BridgeAnalysisSettings::companyAddress, &ModelCore::BridgeAnalysisUserDefaults::companyAddress,
           &IBridgeAnalysisGirderLineCardProjectView::setCompanyAddress, text);
}

void BridgeAnalysisGirderLineCardProjectController::updateCompanyLogo(const std::wstring& path)
{
    update(&ModelCore::BridgeAnalysisSettings::companyLogo, &ModelCore::BridgeAnalysisUserDefaults::companyLogo,
           &IBridgeAnalysisGirderLineCardProjectView::setCompanyLogo, path);
}

void BridgeAnalysisGirderLineCardProjectController::clearCompanyLogo()
{
    updateCompanyLogo(std::wstring());
}

bool BridgeAnalysisGirderLineCardProjectController::commit()
{
    return m_owner && m_owner->commit();
}

} // namespace kvon
