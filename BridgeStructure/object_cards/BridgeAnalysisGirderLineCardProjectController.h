#pragma once

// The girder-line card's project part: project, company and user details of
// the bridge's analysis, each remembered in the user's defaults.

#include "BridgeObjectCardBaseController.h"

#include <string>

namespace kvon {

class BridgeAnalysisGirderLineCardController;
class IBridgeAnalysisGirderLineCardProjectView;

class BridgeAnalysisGirderLineCardProjectController : public BridgeObjectCardBaseController {
public:
    BridgeAnalysisGirderLineCardProjectController(long long modelContext, const ClassFeatureID& bridge,
                                                  BridgeAnalysisGirderLineCardController* owner);
    ~BridgeAnalysisGirderLineCardProjectController() override;

    // Each value the settings', else the defaults'; null view: kept only.
    void initialize(IBridgeAnalysisGirderLineCardProjectView* view);
    void updateProjectName(const std::wstring& text);
    void updateUserName(const std::wstring& text);
    void updateUserInitials(const std::wstring& text);
    void updateCompanyName(const std::wstring& text);
    void updateCompanyAddress(const std::wstring& text);
    void updateCompanyLogo(const std::wstring& path);
    void clearCompanyLogo();
    bool commit();

private:
    BridgeAnalysisGirderLineCardController* m_owner = nullptr;
    IBridgeAnalysisGirderLineCardProjectView* m_view = nullptr;
};

} // namespace kvon
