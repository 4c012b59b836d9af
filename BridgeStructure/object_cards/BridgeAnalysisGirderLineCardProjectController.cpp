#include "BridgeAnalysisGirderLineCardProjectController.h"

#include "BridgeAnalysisGirderLineCardController.h"

#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

namespace {

using Settings = ModelCore::BridgeAnalysisSettings;
using Defaults = ModelCore::BridgeAnalysisUserDefaults;
using ProjectView = IBridgeAnalysisGirderLineCardProjectView;

void projectUpdate(const BridgeAnalysisGirderLineCardController& owner, ProjectView* view, const std::wstring& text,
                   std::wstring Settings::*setting, std::wstring Defaults::*remembered,
                   void (ProjectView::*show)(const std::wstring&))
{
    const bool taken = owner.changeRemembered(
        [&](Settings& s) {
            s.*setting = text;
            return true;
        },
        [&](Defaults& d) { d.*remembered = text; });
    if (taken && view)
        (view->*show)(text);
}

} // namespace

BridgeAnalysisGirderLineCardProjectController::BridgeAnalysisGirderLineCardProjectController(
    long long modelContext, const ClassFeatureID& bridge, BridgeAnalysisGirderLineCardController* owner)
    : BridgeObjectCardBaseController(modelContext, bridge), m_owner(owner)
{
}

BridgeAnalysisGirderLineCardProjectController::~BridgeAnalysisGirderLineCardProjectController() = default;

void BridgeAnalysisGirderLineCardProjectController::initialize(ProjectView* view)
{
    m_view = view;
    const auto bridge = m_owner->bridgeModel();
    const auto services = BridgeAnalysisGirderLineCardController::extendedServices();
    if (!m_view || !bridge || !services)
        return;
    const Settings analysis = bridge->settings().analysis;
    const Defaults defaults = services->analysisUserDefaults();
    const auto either = [](const std::wstring& own, const std::wstring& remembered) {
        return own.empty() ? remembered : own;
    };
    m_view->setProjectName(either(analysis.projectName, defaults.projectName));
    m_view->setCompanyName(either(analysis.companyName, defaults.companyName));
    m_view->setCompanyAddress(either(analysis.companyAddress, defaults.companyAddress));
    m_view->setCompanyLogo(either(analysis.companyLogo, defaults.companyLogo));
    m_view->setUserName(either(analysis.userName, defaults.userName));
    m_view->setUserInitials(either(analysis.userInitials, defaults.userInitials));
}

void BridgeAnalysisGirderLineCardProjectController::updateProjectName(const std::wstring& text)
{
    projectUpdate(*m_owner, m_view, text, &Settings::projectName, &Defaults::projectName, &ProjectView::setProjectName);
}

void BridgeAnalysisGirderLineCardProjectController::updateUserName(const std::wstring& text)
{
    projectUpdate(*m_owner, m_view, text, &Settings::userName, &Defaults::userName, &ProjectView::setUserName);
}

void BridgeAnalysisGirderLineCardProjectController::updateUserInitials(const std::wstring& text)
{
    projectUpdate(*m_owner, m_view, text, &Settings::userInitials, &Defaults::userInitials,
                  &ProjectView::setUserInitials);
}

void BridgeAnalysisGirderLineCardProjectController::updateCompanyName(const std::wstring& text)
{
    projectUpdate(*m_owner, m_view, text, &Settings::companyName, &Defaults::companyName, &ProjectView::setCompanyName);
}

void BridgeAnalysisGirderLineCardProjectController::updateCompanyAddress(const std::wstring& text)
{
    projectUpdate(*m_owner, m_view, text, &Settings::companyAddress, &Defaults::companyAddress,
                  &ProjectView::setCompanyAddress);
}

void BridgeAnalysisGirderLineCardProjectController::updateCompanyLogo(const std::wstring& path)
{
    projectUpdate(*m_owner, m_view, path, &Settings::companyLogo, &Defaults::companyLogo, &ProjectView::setCompanyLogo);
}

void BridgeAnalysisGirderLineCardProjectController::clearCompanyLogo()
{
    updateCompanyLogo(std::wstring());
}

bool BridgeAnalysisGirderLineCardProjectController::commit()
{
    return m_owner->commit();
}

} // namespace kvon
