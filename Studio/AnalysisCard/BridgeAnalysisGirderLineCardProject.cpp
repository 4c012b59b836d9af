#include "BridgeAnalysisGirderLineCardProject.h"

#include "BridgeAnalysisGirderLineCard.h"
#include "GirderLineCardForms.h"

#include <BridgeStructure/object_cards/BridgeAnalysisGirderLineCardProjectController.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/Widgets/FileExtensionRegistry.h>
#include <Oriv_Flarex/FlarexBinding.h>
#include <Oriv_Json/Dom.h>

#include <QFileDialog>
#include <QFileInfo>

namespace kvon {

namespace {

constexpr const char* ProjectBindings[] = {
    "gline_analysis_project_name",  "gline_analysis_project_intro",   "gline_analysis_org_name",
    "gline_analysis_org_address",   "gline_analysis_org_logo",        "gline_analysis_org_user_name",
    "gline_analysis_org_user_initials", "gline_analysis_org_logo_clear",
};
constexpr const char* ProjectEditable[] = {
    "gline_analysis_project_name", "gline_analysis_org_name",      "gline_analysis_org_address",
    "gline_analysis_org_logo",     "gline_analysis_org_user_name", "gline_analysis_org_user_initials",
};

std::string projectUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

std::string projectUtf8(const std::wstring& text)
{
    return projectUtf8(QString::fromStdWString(text));
}

BridgeAnalysisGirderLineCardProject::LogoQuestion& projectLogoQuestion()
{
    static BridgeAnalysisGirderLineCardProject::LogoQuestion question;
    return question;
}

} // namespace

BridgeAnalysisGirderLineCardProject::BridgeAnalysisGirderLineCardProject(AnalysisCardManager* manager,
                                                                         BridgeAnalysisGirderLineCard* card)
    : AnalysisCard(manager, nullptr)
    , m_card(card)
{
    GirderLineCardForms::Register();
    for (const char* name : ProjectBindings) {
        m_bindings.push_back(std::make_shared<FlarexSimpleValueBinding>(name, Dom()));
        addBinding(m_bindings.back());
    }
    const auto onValue = [this](const char* name, void (BridgeAnalysisGirderLineCardProject::*slot)(const std::string&,
                                                                                                    const Dom&)) {
        connect(binding(name).get(), &FlarexBinding::valueChanged, this, slot);
    };
    onValue("gline_analysis_project_name", &BridgeAnalysisGirderLineCardProject::onProjectNameChanged);
    onValue("gline_analysis_org_name", &BridgeAnalysisGirderLineCardProject::onOrganizationNameChanged);
    onValue("gline_analysis_org_address", &BridgeAnalysisGirderLineCardProject::onOrganizationAddressChanged);
    onValue("gline_analysis_org_user_name", &BridgeAnalysisGirderLineCardProject::onUserNameChanged);
    onValue("gline_analysis_org_user_initials", &BridgeAnalysisGirderLineCardProject::onUserInitialsChanged);
    connect(binding("gline_analysis_org_logo").get(), &FlarexBinding::clicked, this,
            &BridgeAnalysisGirderLineCardProject::onOrganizationLogoClicked);
    connect(binding("gline_analysis_org_logo_clear").get(), &FlarexBinding::clicked, this,
            &BridgeAnalysisGirderLineCardProject::onOrganizationLogoClearClicked);
}

BridgeAnalysisGirderLineCardProject::~BridgeAnalysisGirderLineCardProject() = default;

int BridgeAnalysisGirderLineCardProject::cardType() const
{
    return 1;
}

QString BridgeAnalysisGirderLineCardProject::swfPath() const
{
    return QStringLiteral("BridgeGirderLineAnalysis.swf");
}

QString BridgeAnalysisGirderLineCardProject::cardTitle() const
{
    return tr("Project Information");
}

QString BridgeAnalysisGirderLineCardProject::sectionTitle() const
{
    return QString();
}

QString BridgeAnalysisGirderLineCardProject::flashInstanceOrClassName() const
{
    return QStringLiteral("gline_analysis_project_info");
}

QString BridgeAnalysisGirderLineCardProject::settingsKey() const
{
    return QStringLiteral("AnalysisCard/BridgeAnalysisGirderLineProjectCard");
}

void BridgeAnalysisGirderLineCardProject::SetLogoQuestion(LogoQuestion question)
{
    projectLogoQuestion() = std::move(question);
}

IFeatureOpCheck* BridgeAnalysisGirderLineCardProject::editableCheck() const
{
    return alwaysEditable();
}

void BridgeAnalysisGirderLineCardProject::initializeController(BridgeAnalysisGirderLineCardProjectController* controller)
{
    m_projectController = controller;
    if (m_projectController)
        m_projectController->initialize(this);
}

std::shared_ptr<FlarexSimpleValueBinding> BridgeAnalysisGirderLineCardProject::binding(const char* name) const
{
    for (const auto& b : m_bindings)
        if (b->name() == name)
            return b;
    return nullptr;
}

void BridgeAnalysisGirderLineCardProject::set(const char* name, const char* flag, const Dom& value)
{
    if (const auto b = binding(name))
        b->setValueAt(flag, value, this, false);
}

bool BridgeAnalysisGirderLineCardProject::editable() const
{
    return m_projectController && m_card && m_card->supportsEditMode();
}

void BridgeAnalysisGirderLineCardProject::updateLogoText()
{
    const QString path = QString::fromStdWString(m_companyLogo);
    QString shown = tr("Select file...");
    if (!path.isEmpty() && QFileInfo::exists(path))
        shown = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    set("gline_analysis_org_logo", FlarexBindingFlags::Value, Dom(projectUtf8(shown)));
}

void BridgeAnalysisGirderLineCardProject::updateBindingStates()
{
    AnalysisCard::updateBindingStates();
    set("gline_analysis_project_intro", FlarexBindingFlags::Value,
        Dom(projectUtf8(tr("This information is used in your analysis report. You can change it by clicking on the "
                           "'project information' link in the Line Girder Analysis card."))));
    set("gline_analysis_project_name", FlarexBindingFlags::Value,
        Dom(m_projectName.empty() ? std::string("00-00-00") : projectUtf8(m_projectName)));
    set("gline_analysis_project_name", FlarexBindingFlags::Tooltip,
        Dom(projectUtf8(tr("Enter the analysis project name"))));
    set("gline_analysis_org_name", FlarexBindingFlags::Value,
        Dom(m_companyName.empty() ? std::string("Corvane, Inc.") : projectUtf8(m_companyName)));
    set("gline_analysis_org_address", FlarexBindingFlags::Value,
        Dom(m_companyAddress.empty() ? projectUtf8(tr("Company address")) : projectUtf8(m_companyAddress)));
    updateLogoText();
    set("gline_analysis_org_user_name", FlarexBindingFlags::Value, Dom(projectUtf8(m_userName)));
    set("gline_analysis_org_user_initials", FlarexBindingFlags::Value, Dom(projectUtf8(m_userInitials)));
    updateEditStates(m_projectController != nullptr);
}

void BridgeAnalysisGirderLineCardProject::updateEditStates(bool enable)
{
    const bool e = enable && m_card && m_card->supportsEditMode();
    for (const char* name : ProjectEditable)
        set(name, FlarexBindingFlags::Editable, Dom(e));
}

void BridgeAnalysisGirderLineCardProject::store(const std::function<void()>& change)
{
    m_card->updateEditStates(false);
    change();
    m_card->commitFeature();
    m_card->updateEditStates(true);
}

void BridgeAnalysisGirderLineCardProject::edit(const std::string& flag, const Dom& v, const std::wstring& member,
                                               ProjectUpdate update)
{
    if (flag != FlarexBindingFlags::Value || v.isNull() || !editable())
        return;
    const std::wstring text = QString::fromStdString(v.asString()).toStdWString();
    if (text == member)
        return;
    // The controller shows what it stored through the card's setters.
    store([&] { (m_projectController->*update)(text); });
}

void BridgeAnalysisGirderLineCardProject::onProjectNameChanged(const std::string& flag, const Dom& v)
{
    edit(flag, v, m_projectName, &BridgeAnalysisGirderLineCardProjectController::updateProjectName);
}

void BridgeAnalysisGirderLineCardProject::onOrganizationNameChanged(const std::string& flag, const Dom& v)
{
    edit(flag, v, m_companyName, &BridgeAnalysisGirderLineCardProjectController::updateCompanyName);
}

void BridgeAnalysisGirderLineCardProject::onOrganizationAddressChanged(const std::string& flag, const Dom& v)
{
    edit(flag, v, m_companyAddress, &BridgeAnalysisGirderLineCardProjectController::updateCompanyAddress);
}

void BridgeAnalysisGirderLineCardProject::onUserNameChanged(const std::string& flag, const Dom& v)
{
    edit(flag, v, m_userName, &BridgeAnalysisGirderLineCardProjectController::updateUserName);
}

void BridgeAnalysisGirderLineCardProject::onUserInitialsChanged(const std::string& flag, const Dom& v)
{
    edit(flag, v, m_userInitials, &BridgeAnalysisGirderLineCardProjectController::updateUserInitials);
}

void BridgeAnalysisGirderLineCardProject::onOrganizationLogoClicked()
{
    if (!editable())
        return;
    KvonApplication* app = KvonApplication::Instance();
    const QString stored = QString::fromStdWString(m_companyLogo);
    const QString start = !stored.isEmpty() && QFileInfo::exists(stored)
                              ? stored
                              : (app ? app->GetResourceDataPath() : QString());
    const QString filter = FileExtensionRegistry::QtNameFilter(
        FileExtensionRegistry::FileExts(FileExtensionRegistry::FE_Jpg | FileExtensionRegistry::FE_Png), tr("Logo Files"));
    QWidget* parent = app ? app->MainWindow() : nullptr;
    const QString chosen = projectLogoQuestion()
                               ? projectLogoQuestion()(parent, tr("Select Logo File"), start, filter)
                               : QFileDialog::getOpenFileName(parent, tr("Select Logo File"), start, filter);
    if (chosen.isEmpty() || chosen == stored)
        return;
    store([&] { m_projectController->updateCompanyLogo(chosen.toStdWString()); });
    updateLogoText();
}

void BridgeAnalysisGirderLineCardProject::onOrganizationLogoClearClicked()
{
    if (!editable())
        return;
    store([&] { m_projectController->clearCompanyLogo(); });
    updateLogoText();
}

} // namespace kvon
