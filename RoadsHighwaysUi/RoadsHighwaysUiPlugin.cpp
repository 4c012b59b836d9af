/*
 * Connects one model session to the road user interface. Loading sets up the window's controls,
 * the tool managers and the cross-section panel, then the process-wide policies, the application
 * services and the connection to the Tessaly toggle; unloading takes down what belongs to the
 * session and keeps the managers. A toggle change is brought to the main thread and there leads to
 * an update of the intersections and a regeneration of the model. Work that may outlast the module
 * holds a weak reference to m_self and checks it before touching the object.
 */
#include "RoadsHighwaysUiPlugin.h"

#include "ComponentModel/ComponentToolManager.h"
#include "ComponentModel/Intersection/ComponentIntersectionToolManager.h"
#include "ConstrainedDefinitionPropertyEditPolicy.h"
#include "CrossSectionView/RoadCrossSectionViewFeature.h"
#include "CrossSectionView/RoadCrossSectionViewPanel.h"
#include "IntersectionFullPropertyEditPolicy.h"
#include "RoadsAppServicesRegister.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Policies/PropertyEditPolicy.h>
#include <Framework/Utils/WatchFunc.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IIntersectionUpdater.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_Tessaly/IPrimitiveScheduler.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <mutex>

namespace kvon {

// m_self is a shared cell holding this pointer, not ownership of the module. The module keeps the
// lasting strong reference, so weak copies expire when it is destroyed.
RoadsHighwaysUiPlugin::RoadsHighwaysUiPlugin()
    : m_componentTools(std::make_unique<ComponentToolManager>())
    , m_self(std::make_shared<RoadsHighwaysUiPlugin*>(this))
{
}

RoadsHighwaysUiPlugin::~RoadsHighwaysUiPlugin()
{
    // Waits for a handler call still running on another thread.
    signals::disconnect_all(m_toggleConnections, true);
    // Reset only after the toggle is disconnected, so no handler can meet half-destroyed members.
    // The order is the reverse of their creation.
    m_crossSectionPanel.reset();
    m_intersectionTools.reset();
    m_componentTools.reset();
}

// Without an application or main window the tools and the panel are skipped, but the policies,
// services and toggle connection are still set up.
void RoadsHighwaysUiPlugin::onLoad()
{
    // The road tools and panels live in the main window.
    if (StudioApp* app = StudioApp::Instance())
        if (StudioMainWindow* window = app->MainWindow()) {
            window->initRoadsAndHighwaysControls();
            m_componentTools->onLoad();
            if (FeatureToggles::isEnabled<FeatureToggles::Intersection>(1)) {
                // A manager left from an earlier load is used again.
                if (!m_intersectionTools)
                    m_intersectionTools = std::make_unique<ComponentIntersectionToolManager>();
                m_intersectionTools->onLoad();
            }
            createCrossSectionPanel();
        }

    // Every model session loads this module, but the policies are the
    // process's: their callback is registered once.
    static std::once_flag policiesRegistered;
    // The callback is a static function and holds no module, so it stays valid after the session
    // that registered it has ended.
    std::call_once(policiesRegistered,
                   [] { PropertyEditPolicy::Instance()->registerConfigCb(&installRoadPropertyEditPolicies); });

    RoadsAppServicesRegister::RegisterService();
    // The handler captures this, so the connection must be cut before the module goes. The new
    // toggle value is ignored: switching on and switching off both regenerate.
    m_toggleConnections +=
        FeatureToggles::instance()
            .toggleChangedSignal(FeatureToggles::featureName<FeatureToggles::Tessaly>(), 0)
            .connect([this](bool) { onTessalyToggleChanged(); });
}

// The tool managers stay for the next load; only the panel goes.
void RoadsHighwaysUiPlugin::onUnload()
{
    signals::disconnect_all(m_toggleConnections, false);
    m_componentTools->onUnload();
    if (m_intersectionTools && FeatureToggles::isEnabled<FeatureToggles::Intersection>(1))
        m_intersectionTools->onUnload();
    if (m_crossSectionPanel) {
        m_crossSectionPanel->hide();
        m_crossSectionPanel.reset();
    }
    RoadsAppServicesRegister::UnregisterService();
}

void RoadsHighwaysUiPlugin::createCrossSectionPanel()
{
    // The panel lives in the UI context of its feature, registered once for
    // the process by the first model that needs it.
    if (!uiplatform::service::UIPlatform::IsInitialized())
        return;
    uiplatform::service::UIPlatform& platform = uiplatform::service::UIPlatform::Instance();
    // The cast gives null both when no feature has this name and when it is of another type;
    // either way a new one is offered for registration. Later models find the registered feature
    // and share it, each with its own panel.
    auto feature = std::dynamic_pointer_cast<RoadCrossSectionViewFeature>(
        platform.getFeature(RoadCrossSectionViewFeature::Name));
    if (!feature) {
        feature = std::make_shared<RoadCrossSectionViewFeature>();
        if (!platform.registerFeature(feature)) {
            KVON_LOG(Log::Warning, "Roads plug-in: the road cross-section view feature cannot be registered; the "
                                   "model opens without the road cross-section panel.");
            return;
        }
    }
    m_crossSectionPanel = std::make_unique<RoadCrossSectionViewPanel>(feature);
}

void RoadsHighwaysUiPlugin::installRoadPropertyEditPolicies()
{
    const std::shared_ptr<PropertyEditPolicy> policies = PropertyEditPolicy::Instance();
    policies->installPolicyHandler(ClassType_ConstrainedDefinition,
                                   std::make_shared<ConstrainedDefinitionPropertyEditPolicy>());
    policies->installPolicyHandler(ClassType_Intersection, std::make_shared<IntersectionFullPropertyEditPolicy>());
}

void RoadsHighwaysUiPlugin::onTessalyToggleChanged()
{
    if (ThreadCheck::IsMainThread()) {
        regenerateForTessalyToggle();
        return;
    }
    // The undo step and the regeneration belong to the main thread.
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to post to, so the change is dropped.
    if (!app)
        return;
    const std::weak_ptr<RoadsHighwaysUiPlugin*> self = m_self;
    // The weak reference is locked when the queued call runs, not when it is posted. If the module
    // has been destroyed in between, the lock yields null and the call does nothing.
    QMetaObject::invokeMethod(
        app,
        [self] {
            if (const std::shared_ptr<RoadsHighwaysUiPlugin*> module = self.lock())
                (*module)->regenerateForTessalyToggle();
        },
        Qt::QueuedConnection);
}

void RoadsHighwaysUiPlugin::regenerateForTessalyToggle()
{
    // Both pointers are kept to be compared after the task. That check asks self.expired() first,
    // because model() and document() may only be called while this object still exists.
    KvonModel* coreModel = model();
    KvonDocument* doc = document();
    if (!coreModel || !doc || !coreModel->isTessalyMode())
        return;

    // Only the intersection update runs as the watched task: the rest
    // touches the document and the views.
    const std::weak_ptr<RoadsHighwaysUiPlugin*> self = m_self;
    // The extent and the database are fetched here and captured by value, so the task itself uses
    // neither the module nor the document.
    const BBox2d extent = coreModel->getExtent();
    Database* db = ModelCore::CacheManager::DatabaseFromContext(doc->sessionHandler());
    WatchFunc::exec(
        [db, extent] {
            if (ModelCore::IIntersectionUpdater* updater = ModelCore::IIntersectionUpdater::Instance()) {
                // The collected changes are dropped with the task; the steps below work on the
                // whole model and do not need them.
                ModelCore::FeatureChanges changes;
                updater->updateIntersections(db, extent, changes);
            }
        },
        QCoreApplication::translate("kvon::RoadsHighwaysUiPlugin", "Generating..."), WatchFunc::AllowUserInput, true);

    // The session may have ended while events were processed.
    if (self.expired() || model() != coreModel || document() != doc)
        return;
    // A model without a scheduler skips only this step; the undo step and the regeneration still
    // follow.
    if (const std::shared_ptr<IPrimitiveScheduler> scheduler = coreModel->getPrimitiveScheduler())
        scheduler->RecreateModelPrimitives(0, false);
    doc->UndoCheckpoint(QStringLiteral("Change Tessaly Design Road Toggle"), UndoType_Default);
    doc->FlushUndoStack();
    coreModel->Generate(nullptr, true, false, false, false);
}

} // namespace kvon
