#include "RoadComponentStackModule.h"

#include "RoadComponentSelectionSetHelper.h"
#include "RoadComponentViewModelHelper.h"
#include "RoadLinkImageCallbackFactory.h"
#include "StylePickerCallbackFactory.h"

#include <Framework/SharedPanels/SimplePanelLayoutHelper.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadComponentPropertiesViewModel.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadComponentValidatorRules.h>
#include <UIPlatform/API/LayoutManagement/IViewModelProperty.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>


namespace kvon {

using ComponentVM = RoadComponentPropertiesViewModel;
using Platform::Properties::SimpleValidator;

RoadComponentStackModule::RoadComponentStackModule() = default;

RoadComponentStackModule::~RoadComponentStackModule()
{
    if (m_stackClient) {
        m_stackClient->releaseStack();
        if (auto feature = StackFeature::Get())
            feature->unregisterStackClient(m_stackClient);
    }
    signals::disconnect_all(m_connections);
    m_stackClient.reset();
    m_helper.reset();
}

const std::vector<std::string>& RoadComponentStackModule::validatorNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const RoadComponentValidatorRule& rule : roadComponentValidatorRules())
            out.emplace_back(rule.name);
        return out;
    }();
    return names;
}

std::shared_ptr<Platform::Properties::IValidator>
RoadComponentStackModule::createValidator(const std::string& name, UnitType unitType,
                                          const std::weak_ptr<RoadComponentSelectionSetHelper>& helper)
{
    const RoadComponentValidatorRule* rule = findRoadComponentValidatorRule(name);
    if (!rule)
        return nullptr;
    const UnitType type = rule->unitType == UT_None ? unitType : rule->unitType;
    auto check = [rule, type, helper](const Dom& value) {
        const double typed = value.isNumber() ? value.asDouble() : 0.0;
        const double v = type == UT_Dimensionless
                             ? typed
                             : UnitConverter::UnitToMeters(uiplatform::service::UIPlatform::GetUnit(type), typed);
        const std::shared_ptr<RoadComponentSelectionSetHelper> owner = helper.lock();
        RoadComponentViewModelHelper* models = owner ? owner->viewModelHelper() : nullptr;
        return rule->check(v, [models](const char* key, double& read) {
            const auto found = models ? models->getProperty(key, std::string()) : nullptr;
            const auto p = found ? found->value() : nullptr;
            if (!p || p->getValue().isNull())
                return false;
            read = p->getValue().isNumber() ? p->getValue().asDouble() : 0.0;
            return true;
        });
    };
    return SimpleValidator::Create(
        check, QCoreApplication::translate("kvon::RoadComponentStackModule", rule->message).toUtf8().toStdString(),
        true);
}

void RoadComponentStackModule::onLoad()
{
    KvonDocument* doc = document();
    if (!StackFeature::IsFeatureEnabled() || !doc)
        return;
    m_helper = std::make_shared<RoadComponentSelectionSetHelper>(*doc, StackClientPriority);
    setupPanels();
}

void RoadComponentStackModule::onUnload()
{
    teardownPanels();
    if (m_helper)
        m_helper->unload();
    m_helper.reset();
}

void RoadComponentStackModule::setupPanels()
{
    const std::shared_ptr<StackFeature> feature = StackFeature::Get();
    if (!feature || !m_helper)
        return;
    if (m_stackClient) {
        m_stackClient->releaseStack();
        feature->unregisterStackClient(m_stackClient);
    }
    m_stackClient = feature->registerStackClient(StackClientPriority);
    {
        SimplePanelLayoutHelper layout(m_stackClient, PanelSchemaFile);
        layout.registerStylePickerCallbackFactory(std::make_shared<StylePickerCallbackFactory>(m_helper));
        layout.registerFacetedPickerCallbackFactory(std::make_shared<RoadLinkImageCallbackFactory>(m_helper));
        layout.enableDefaultValidators();
        const std::weak_ptr<RoadComponentSelectionSetHelper> weakHelper = m_helper;
        for (const std::string& name : validatorNames())
            layout.registerValidatorFactory(
                name,
                [name, weakHelper](UnitType unitType, const Dom&) {
                    return createValidator(name, unitType, weakHelper);
                },
                true);
        layout.registerOnBindHandler(ComponentVM::CLAttachment, [](const std::string&, IViewModelHelper& models,
                                                                    const RowConfig* row) {
            auto* component = dynamic_cast<RoadComponentViewModelHelper*>(&models);
            if (!component)
                return;
            if (row)
                if (const auto items = row->getProperty("items"))
                    items->setValue(component->centerlineAttachmentItems());
            component->refreshAssetID();
        });
        layout.initPanels();
        m_helper->setPanelTemplates(layout.getPanelLayoutCollectionsMap());
    }
    m_connections += m_helper->modelChanged.connect([this](bool) {
        if (m_helper)
            m_helper->showPanels();
    });
    m_connections += m_helper->unitsChanged.connect([this] {
        teardownPanels();
        setupPanels();
    });
    m_connectionCount = 2;
    m_helper->showPanels();
}

void RoadComponentStackModule::teardownPanels()
{
    // Runs from inside the units notification: no waiting for it.
    signals::disconnect_all(m_connections, false);
    m_connectionCount = 0;
    if (m_stackClient) {
        m_stackClient->releaseStack();
        if (auto feature = StackFeature::Get())
            feature->unregisterStackClient(m_stackClient);
    }
    m_stackClient.reset();
}

} // namespace kvon
