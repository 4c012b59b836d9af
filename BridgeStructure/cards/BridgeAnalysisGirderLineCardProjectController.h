#pragma once

// The project details of a girder-line analysis (project, company, logo
// file, user): shown from the bridge's analysis settings, each empty one
// from the user's remembered defaults; an edit is written into the bridge's
// settings (pending until the owner commits) and remembered as the user's
// default.

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <string>

namespace kvon {

namespace ModelCore {
struct BridgeAnalysisSettings;
struct BridgeAnalysisUserDefaults;
}

class BridgeAnalysisGirderLineCardController;
class IBridgeAnalysisGirderLineCardProjectView;

class BridgeAnalysisGirderLineCardProjectController {
public:
    BridgeAnalysisGirderLineCardProjectController(int64_t context, const ClassFeatureID& bridge,
                                                  BridgeAnalysisGirderLineCardController* owner);

    // Keeps the view and fills it; nothing is shown without a view or
    // without the bridge extension service.
    void initialize(IBridgeAnalysisGirderLineCardProjectView* view);

    void updateProjectName(const std::wstring& text);
    void updateUserName(const std::wstring& text);
    void updateUserInitials(const std::wstring& text);
    void updateCompanyName(const std::wstring& text);
    void updateCompanyAddress(const std::wstring& text);
    // The logo file's path as chosen; the file is neither copied nor read.
    void updateCompanyLogo(const std::wstring& path);
    void clearCompanyLogo();
    // The owner's commit.
    bool commit();

private:
    using SettingsText = std::wstring ModelCore::BridgeAnalysisSettings::*;
    using DefaultsText = std::wstring ModelCore::BridgeAnalysisUserDefaults::*;
    using ViewSetter = void (IBridgeAnalysisGirderLineCardProjectView::*)(const std::wstring&);

    void update(SettingsText field, DefaultsText remembered, ViewSetter show, const std::wstring& text);

    int64_t m_context;
    ClassFeatureID m_bridge;
    BridgeAnalysisGirderLineCardController* m_owner;
    IBridgeAnalysisGirderLineCardProjectView* m_view = nullptr;
};

} // namespace kvon
