#include "StudioFeature.h"

#include "CanvasUI/StudioCommands.h"
#include "CanvasUI/UtilityBar.h"
#include "MainView.h"
#include "StudioApp.h"
#include "StudioMainWindow.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Proposals/ProposalHandler.h>
#include <Framework/Tools/DrawTools/GizmoDriver.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/Automation/UIManager.h>

#include <QAction>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace kvon::uiplatform::studio {

namespace {

// The only studio context. The utility bar, the main-view stack and their
// flyouts and drop-downs join with the home screen; until then the context
// holds the window and follows what decides documentViewActive.
class StudioContextImpl : public StudioContext {
public:
    explicit StudioContextImpl(StudioFeature* feature)
        : StudioContext(feature)
        , m_feature(feature)
        , m_mainWindow(new StudioMainWindow())
        , m_centralWidget(
              std::make_shared<CentralWidget>(this, m_mainWindow->centralWidget(), m_mainWindow->GetMainStackWidget()))
    {
        const bool documentShown = !m_mainWindow->HomeScreenActive() && m_mainWindow->ActiveDocumentView();
        addProperty("documentViewActive", Dom(documentShown), Platform::Properties::Property::ReadWrite);

        // Direct connections with the window as context: they end with it.
        m_connections.push_back(QObject::connect(
            m_mainWindow.data(), &KvonMainWindow::HomeScreenToggledSig, m_mainWindow.data(),
            [this](bool shown) { setDocumentViewActive(!shown && m_mainWindow->ActiveDocumentView()); },
            Qt::DirectConnection));
        if (KvonApplication* app = KvonApplication::Instance())
            m_connections.push_back(QObject::connect(
                app, &KvonApplication::DocumentActivated, m_mainWindow.data(),
                [this](KvonView* view) { onDocumentActivated(view); }, Qt::DirectConnection));
        buildURI();

        m_commands = std::make_unique<StudioCommands>(feature, this, m_centralWidget->utilityBar());
        m_connections.push_back(QObject::connect(
            m_mainWindow.data(), &KvonMainWindow::CommandAdded, m_mainWindow.data(),
            [this](QAction* action) { m_commands->bindActionToCommand(action); }, Qt::DirectConnection));
        if (auto* app = dynamic_cast<StudioApp*>(KvonApplication::Instance())) {
            m_commands->setInitialized(app->isInitialized());
            m_connections.push_back(QObject::connect(
                app, &StudioApp::Initialized, m_mainWindow.data(), [this] { m_commands->setInitialized(true); },
                Qt::DirectConnection));
        }
    }

    ~StudioContextImpl() override
    {
        QObject::disconnect(m_proposalConnection);
        for (const QMetaObject::Connection& connection : m_connections)
            QObject::disconnect(connection);
        m_commands.reset();
        m_centralWidget.reset();
    }

    StudioMainWindow* mainWindow() const override { return m_mainWindow; }

    std::shared_ptr<MainView> mainView() const override { return m_centralWidget->mainView(); }

    void showInMainView(const std::shared_ptr<widget::Widget>& item) override { mainView()->showItem(item); }

    void addToMainView(const std::shared_ptr<widget::Widget>& item) override { mainView()->addItem(item); }

    std::shared_ptr<widget::Widget> currentMainViewItem() const override { return mainView()->currentItem(); }

    std::shared_ptr<UtilityBar> utilityBar() const override { return m_centralWidget->utilityBar(); }

    void setupUtilityBar() override { m_commands->setupUtilityBar(); }

    StudioCommands* commands() const override { return m_commands.get(); }

    std::vector<std::shared_ptr<widget::UIObject>> getChildObjects() const override { return {m_centralWidget}; }

    std::shared_ptr<Platform::Properties::Property> documentViewActive() const override
    {
        return getProperty("documentViewActive");
    }

    bool getDocumentViewActive() const override
    {
        const std::shared_ptr<Platform::Properties::Property> property = documentViewActive();
        return property && property->getValue().isBool() && property->getValue().asBool();
    }

private:
    void setDocumentViewActive(bool active) { setPropertyValue("documentViewActive", Dom(active)); }

    // The utility bar shows the active document's proposal and follows its
    // switches; a document no longer active stops reaching it.
    void onDocumentActivated(KvonView* view)
    {
        QObject::disconnect(m_proposalConnection);
        m_proposalConnection = QMetaObject::Connection();
        KvonDocument* document = view ? view->Document() : nullptr;
        ProposalHandler* proposals = document ? document->GetProposalHandler() : nullptr;
        const std::shared_ptr<UtilityBar> bar = utilityBar();
        if (proposals && bar) {
            bar->setActiveProposal(proposals->GetActiveProposal().toStdString());
            const std::weak_ptr<UtilityBar> weakBar = bar;
            m_proposalConnection = QObject::connect(
                proposals, &ProposalHandler::ProposalChanged, m_mainWindow.data(),
                [weakBar](const QString& name) {
                    if (const std::shared_ptr<UtilityBar> shown = weakBar.lock())
                        shown->setActiveProposal(name.toStdString());
                },
                Qt::DirectConnection);
        }
        setDocumentViewActive(view && m_mainWindow && !m_mainWindow->HomeScreenActive());
    }

    StudioFeature* m_feature;
    // Not owned: the window deletes itself when it closes.
    QPointer<StudioMainWindow> m_mainWindow;
    // Hosts the window's central widget and page stack without owning them.
    std::shared_ptr<CentralWidget> m_centralWidget;
    std::unique_ptr<StudioCommands> m_commands;
    std::vector<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_proposalConnection;
};

} // namespace

struct StudioFeature::Private {
    explicit Private(StudioFeature* owner)
        : feature(owner)
        , context(StudioContext::Create(owner))
    {
    }

    StudioFeature* feature;
    std::shared_ptr<StudioContext> context;
};

StudioFeature::StudioFeature()
    : UIPlatformFeature(FEATURE_NAME)
    , d(std::make_unique<Private>(this))
{
}

StudioFeature::~StudioFeature()
{
    onUnloaded();
    d.reset();
}

std::shared_ptr<StudioFeature> StudioFeature::Get()
{
    if (!service::UIPlatform::IsInitialized())
        return {};
    return std::dynamic_pointer_cast<StudioFeature>(service::UIPlatform::Instance().getFeature(FEATURE_NAME));
}

std::shared_ptr<widget::UIContext> StudioFeature::getRoot() const
{
    return d->context;
}

std::shared_ptr<StudioContext> StudioFeature::getStudioContext() const
{
    return d->context;
}

StudioMainWindow* StudioFeature::mainWindow() const
{
    return d->context->mainWindow();
}

void StudioFeature::ViewUrl(const char* url)
{
    // The studio application's own GetUrl and OpenUrl (KvonApplication's).
    KvonApplication* app = KvonApplication::Instance();
    if (!url || !app)
        return;
    app->OpenUrl(app->GetUrl(url));
}

void StudioFeature::onLoaded()
{
    d->context->setupUtilityBar();
    // One gizmo driver per process, however often the feature loads.
    kvon::ui::UIManager& automation = kvon::ui::UIManager::Instance();
    if (!automation.findDriver<kvon::ui::GizmoDriver>())
        automation.registerDriver(std::make_shared<kvon::ui::GizmoDriver>());
}

StudioContext::StudioContext(StudioFeature* feature)
    : UIContext(feature)
{
}

StudioContext::~StudioContext() = default;

std::shared_ptr<StudioContext> StudioContext::Create(StudioFeature* feature)
{
    return std::make_shared<StudioContextImpl>(feature);
}

} // namespace kvon::uiplatform::studio
