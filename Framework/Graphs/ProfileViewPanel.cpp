/*
 * Defines the profile view panel and registers a creator for it during static initialization. Each
 * run of the creator makes a feature, hands it to the UI platform and builds a panel on the
 * feature's root context. The feature owns that context, and the panel shares ownership of the
 * feature.
 */
#include "ProfileViewPanel.h"

#include <Framework/Graphs/GraphFactory.h>

#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>

namespace kvon {

ProfileViewFeature::ProfileViewFeature() : UIPlatformFeature("ProfileViewFeature")
{
    m_context = std::make_shared<ProfileViewContext>(this, "ProfileViewFeature");
}

std::shared_ptr<uiplatform::widget::UIContext> ProfileViewFeature::getRoot() const
{
    return m_context;
}

ProfileViewContext::ProfileViewContext(uiplatform::service::UIPlatformFeature* feature, const std::string& name)
    : UIContext(feature), m_type(name + "RootWidget")
{
}

std::string ProfileViewContext::getType() const
{
    return m_type;
}

namespace Graphs {

// The feature must not be null. The base is constructed before m_feature, so the root context is
// read before the pointer is moved. The virtual calls made in the body reach this class's title
// and settings group, and the panel is fully built when the constructor returns.
ProfileViewPanel::ProfileViewPanel(std::shared_ptr<ProfileViewFeature> feature)
    : GraphPanel(feature->getRoot().get(), std::string(), "ProfileViewPanel", L"graphs/GraphPanel.qss",
                 std::wstring()),
      m_feature(std::move(feature))
{
    setShowWithoutActivating(true);
    loadUserSettings();
    GraphPanel::initialize();
}

ProfileViewPanel::~ProfileViewPanel() = default;

void ProfileViewPanel::initialize()
{
    GraphPanel::initialize();
}

QString ProfileViewPanel::panelTitle() const
{
    return QCoreApplication::translate("kvon::Graphs::ProfileViewPanel", "Profile View");
}

QString ProfileViewPanel::settingsGroup() const
{
    return QStringLiteral("UISettings/ProfileViewFeature/ProfileViewPanel");
}

} // namespace Graphs

namespace {

const GraphFramework::GraphFactory::Creator s_profileViewCreator = []() -> std::shared_ptr<GraphFramework::GraphPanel> {
    auto feature = std::make_shared<ProfileViewFeature>();
    uiplatform::service::UIPlatform::RegisterFeatureOnInit(feature);
    return std::make_shared<Graphs::ProfileViewPanel>(feature);
};

// Must stay below the creator: variables of one source file are initialized in the order of their
// definition, and this one passes the creator on.
const bool s_profileViewRegistered =
    GraphFramework::GraphFactory::Instance().registerGraph(GraphFramework::GraphType::ProfileView, s_profileViewCreator);

} // namespace

} // namespace kvon
