/*
 * Runs the intersection's part of the stack while the module is loaded. Loading creates the
 * selection helper and sets up a stack client with its panels. The helper's modelChanged signal
 * shows the panels again, while unitsChanged tears the client down and sets up a new one. Teardown
 * keeps the helper, which the next setup requires; unloading drops it last.
 */
#include "IntersectionStackModule.h"

#include "JunctionToolTipLink.h"

#include "Intersection/IntersectionPanelsTranslationProviderFactory.h"
#include "Intersection/IntersectionSelectionSetHelper.h"
#include "Intersection/TurnArrowsRow.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SharedPanels/DataSourceTranslator.h>
#include <Framework/SharedPanels/SimplePanelLayoutHelper.h>
#include <Framework/SharedPanels/SimpleStackClient.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Properties/Property.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

namespace kvon::Stack::Intersection {

namespace {

constexpr int kIsmStackClientId = 1500;

} // namespace

IntersectionStackModule::IntersectionStackModule() = default;

IntersectionStackModule::~IntersectionStackModule()
{
    releaseClient();
    signals::disconnect_all(m_connections, false);
    // Dropped only after the handlers are disconnected, since they capture this and use the
    // helper.
    m_helper.reset();
}

void IntersectionStackModule::onLoad()
{
    // With the feature off neither helper nor client is created, and onUnload then finds both
    // null.
    if (!StackFeature::IsFeatureEnabled())
        return;
    KvonDocument* doc = document();
    if (!doc)
        return;
    m_helper = std::make_shared<IntersectionSelectionSetHelper>(*doc);
    setupStack();
}

void IntersectionStackModule::onUnload()
{
    teardownStack();
    m_helper.reset();
}

void IntersectionStackModule::releaseClient()
{
    if (!m_stackClient)
        return;
    // The client gives up the stack before it is unregistered. The pointer stays set here:
    // setupStack replaces it and teardownStack resets it.
    m_stackClient->releaseStack();
    if (const auto feature = StackFeature::Get())
        feature->unregisterStackClient(m_stackClient);
}

void IntersectionStackModule::setupStack()
{
    KvonDocument* doc = document();
    KvonModel* sessionModel = model();
    const auto feature = StackFeature::Get();
    // Tested before releaseClient, so when a part is missing the present client stays registered.
    if (!m_helper || !doc || !doc->Model() || !sessionModel || !feature)
        return;
    releaseClient();
    m_stackClient = std::make_shared<SimpleStackClient>(kIsmStackClientId);
    feature->registerStackClient(m_stackClient);

    SimplePanelLayoutHelper layouts(m_stackClient, L"IntersectionPanelSchema.json");
    layouts.registerPropertyBindingHandler(std::make_shared<DataSourceTranslator>(doc->Model()->Db()));
    layouts.registerLinkfieldCallback(StackFeature::GetPanelTag(StackFeature::Advanced), "TOOLTIP",
                                      [this](const RowConfig& config) { editToolTip(config); });
    layouts.registerStylePickerCallbackFactory(m_helper);
    layouts.registerCustomRowConfigFactory(&createCustomRowConfig);
    // The schema's rows use the platform's number validators as well.
    layouts.enableDefaultValidators();
    layouts.registerValidatorFactory("TurnArrowValidator", &createTurnArrowValidator, true);
    layouts.registerTranslationProviderFactory(
        std::make_shared<IntersectionPanelsTranslationProviderFactory>(sessionModel->Db()));
    // The handlers, factories and validators are registered before the panels are initialised; the
    // helper then adjusts the templates before they are first shown.
    layouts.initPanels();
    m_helper->customizePanelTemplates(layouts.getPanelLayoutCollectionsMap());

    signals::disconnect_all(m_connections, false);
    // The earlier connections have just been cut, so a repeated setup does not leave two handlers
    // on one signal.
    m_connections += m_helper->modelChanged.connect([this](bool) {
        if (m_helper)
            m_helper->showPanels(true);
    });
    m_connections += m_helper->unitsChanged.connect([this] {
        teardownStack();
        setupStack();
    });
    m_helper->showPanels(true);
}

void IntersectionStackModule::teardownStack()
{
    // Runs inside the units handler as well: it must not wait for it.
    signals::disconnect_all(m_connections, false);
    releaseClient();
    m_stackClient.reset();
}

void IntersectionStackModule::editToolTip(const RowConfig& config)
{
    // Without a helper there is no current junction to ask for, so the id (-1, -1) is passed
    // instead.
    JunctionToolTipLink::Edit(model(), m_helper ? m_helper->currentJunctionId() : ClassFeatureID(-1, -1), config);
}

} // namespace kvon::Stack::Intersection
