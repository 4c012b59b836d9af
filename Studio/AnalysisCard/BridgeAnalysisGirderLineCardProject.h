#pragma once

// The "Project Information" card of a girder-line analysis: the project and
// company details and the user's name and initials the analysis report
// carries. The view of the bridge library's project controller, which fills
// it and keeps each edit in the bridge and in the user's defaults. A top
// card of its own, opened from the settings section's link.

#include "AnalysisCard.h"

#include <BridgeStructure/object_cards/IBridgeAnalysisGirderLineCardProjectView.h>

#include <QPointer>

#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class BridgeAnalysisGirderLineCard;
class BridgeAnalysisGirderLineCardProjectController;
class FlarexSimpleValueBinding;

class BridgeAnalysisGirderLineCardProject : public AnalysisCard, public IBridgeAnalysisGirderLineCardProjectView {
    Q_OBJECT
    Q_INTERFACES(kvon::IBridgeAnalysisGirderLineCardProjectView)

public:
    BridgeAnalysisGirderLineCardProject(AnalysisCardManager* manager, BridgeAnalysisGirderLineCard* card);
    ~BridgeAnalysisGirderLineCardProject() override;

    int cardType() const override;
    QString swfPath() const override;
    QString cardTitle() const override;
    QString sectionTitle() const override;
    QString flashInstanceOrClassName() const override;
    QString settingsKey() const override;
    IFeatureOpCheck* editableCheck() const override;

    // Binds the card to the controller, which fills it; without one the
    // card stays unbound and read only.
    void initializeController(BridgeAnalysisGirderLineCardProjectController* controller);
    void updateEditStates(bool enable);

    void setProjectName(const std::wstring& text) override { m_projectName = text; }
    void setCompanyName(const std::wstring& text) override { m_companyName = text; }
    void setCompanyAddress(const std::wstring& text) override { m_companyAddress = text; }
    void setCompanyLogo(const std::wstring& path) override { m_companyLogo = path; }
    void setUserName(const std::wstring& text) override { m_userName = text; }
    void setUserInitials(const std::wstring& text) override { m_userInitials = text; }

    // The logo file the user picks; tests answer in place of the dialog.
    using LogoQuestion = std::function<QString(QWidget* parent, const QString& title, const QString& start,
                                               const QString& filter)>;
    static void SetLogoQuestion(LogoQuestion question);

protected:
    void updateBindingStates() override;

private Q_SLOTS:
    void onOrganizationLogoClicked();
    void onOrganizationLogoClearClicked();
    void onOrganizationNameChanged(const std::string& flag, const kvon::Dom& v);
    void onOrganizationAddressChanged(const std::string& flag, const kvon::Dom& v);
    void onUserNameChanged(const std::string& flag, const kvon::Dom& v);
    void onUserInitialsChanged(const std::string& flag, const kvon::Dom& v);
    void onProjectNameChanged(const std::string& flag, const kvon::Dom& v);

private:
    std::shared_ptr<FlarexSimpleValueBinding> binding(const char* name) const;
    void set(const char* name, const char* flag, const Dom& value);
    void updateLogoText();
    bool editable() const;
    using ProjectUpdate = void (BridgeAnalysisGirderLineCardProjectController::*)(const std::wstring&);
    // One text written back through the controller as one undo step; an
    // unchanged text writes nothing.
    void edit(const std::string& flag, const Dom& v, const std::wstring& member, ProjectUpdate update);
    // The controller's change, then the card's commit, with the card's
    // edits off meanwhile.
    void store(const std::function<void()>& change);

    std::wstring m_projectName, m_companyName, m_companyAddress, m_companyLogo, m_userName, m_userInitials;
    QPointer<BridgeAnalysisGirderLineCard> m_card;
    BridgeAnalysisGirderLineCardProjectController* m_projectController = nullptr;
    std::vector<std::shared_ptr<FlarexSimpleValueBinding>> m_bindings;
};

} // namespace kvon
