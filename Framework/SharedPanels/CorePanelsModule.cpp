#include "CorePanelsModule.h"

#include "CorePanelsTranslationProviderFactory.h"
#include "DataSourceTranslator.h"
#include "DbModelHelper.h"
#include "SelectionSetHelper.h"
#include "SimplePanelLayoutHelper.h"
#include "SimpleStackClient.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Properties/ForwardingValidator.h>
#include <Oriv_Platform/Properties/SimpleValidatorGroup.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <QCoreApplication>

#include <cmath>
#include <unordered_map>
#include <vector>

namespace kvon {

namespace {

constexpr int kCorePanelsPriority = 100;

} // namespace

struct CorePanelsModule::Data {
    std::shared_ptr<SimpleStackClient> stackClient;
    std::unordered_map<std::string, std::shared_ptr<PanelLayoutTemplatesCollection>> templatesByTable;
    std::vector<signals::connection> connections;

    Data()
        : stackClient(std::make_shared<SimpleStackClient>(kCorePanelsPriority))
    {
        if (std::shared_ptr<StackFeature> feature = StackFeature::Get())
            feature->registerStackClient(stackClient);
    }

    ~Data()
    {
        stackClient->releaseStack();
        if (std::shared_ptr<StackFeature> feature = StackFeature::Get())
            feature->unregisterStackClient(stackClient);
        for (const signals::connection& c : connections)
            c.disconnect(true);
    }

    void showPanelsForSelection()
    {
        const std::shared_ptr<DbModelHelper> helper = stackClient->getDbModelHelper();
        if (!SelectionSetHelper::CurrentInstance())
            return;
        helper->zap();
        const std::string table = helper->currentTable();
        if (!table.empty()) {
            auto it = templatesByTable.find(table);
            if (it == templatesByTable.end()) {
                // A derived class without a layout of its own shows its base's, copied once.
                const std::string base = helper->currentBaseTable();
                const auto baseIt = base.empty() ? templatesByTable.end() : templatesByTable.find(base);
                if (baseIt != templatesByTable.end() && baseIt->second)
                    it = templatesByTable
                             .emplace(table, std::make_shared<PanelLayoutTemplatesCollection>(*baseIt->second))
                             .first;
            }
            if (it != templatesByTable.end() && it->second) {
                it->second->showPanelsAsync(*helper, {});
                return;
            }
        }
        helper->releaseConnections();
        stackClient->releaseStack();
    }
};

CorePanelsModule::CorePanelsModule() = default;

CorePanelsModule::~CorePanelsModule() = default;

void CorePanelsModule::onLoad()
{
    if (StackFeature::IsFeatureEnabled())
        init(true);
}

void CorePanelsModule::onUnload()
{
    if (!m_data)
        return;
    m_data.reset();
    SelectionSetHelper::uninitialize();
}

bool CorePanelsModule::ValidateRoofHeight(const Platform::Properties::AbstractValidatorGroup::Validators& validators,
                                          std::string& message)
{
    const auto valueOf = [&validators](const char* name) -> const Dom* {
        const auto it = validators.find(name);
        return it != validators.end() && it->second ? &it->second->getValue() : nullptr;
    };
    const Dom* absolute = valueOf("IsAbsolute");
    if (absolute && absolute->isBool() && absolute->asBool())
        return true;
    const Dom* roof = valueOf("RoofHeight");
    const double height = !roof || roof->isNull() ? 0.0 : roof->isNumber() ? roof->asDouble() : NAN;
    if (height >= 0.0)
        return true;
    message = QCoreApplication::translate("kvon::CorePanelsModule", "Roof height must be a positive value")
                  .toStdString();
    return false;
}

void CorePanelsModule::init(bool createSelectionSetHelper)
{
    KvonDocument* doc = document();
    KvonModel* kvonModel = model();
    if (!doc || !kvonModel || !kvonModel->Db())
        return;
    if (createSelectionSetHelper)
        SelectionSetHelper::initialize(*doc, {ClassType_ComponentRoad});
    const Database* db = kvonModel->Db();
    m_data.reset(); // the old client leaves the stack before the new one joins
    m_data = std::make_shared<Data>();

    auto translations = std::make_shared<CorePanelsTranslationProviderFactory>(db);
    auto dataSources = std::make_shared<DataSourceTranslator>(db);
    SimplePanelLayoutHelper layouts(m_data->stackClient, L"CorePanelSchema.json");
    layouts.registerValidatorGroup("RoofHeight", Platform::Properties::SimpleValidatorGroup::Create(&ValidateRoofHeight, true),
                                   true);
    layouts.enableDefaultValidators();
    layouts.registerTranslationProviderFactory(translations);
    layouts.registerPropertyBindingHandler(dataSources);
    layouts.initPanels();
    for (const auto& entry : layouts.getPanelLayoutCollectionsMap())
        m_data->templatesByTable[entry.first] = entry.second;

    const std::shared_ptr<SelectionSetHelper> helper = SelectionSetHelper::CurrentInstance();
    if (helper) {
        std::weak_ptr<Data> current = m_data;
        m_data->connections.push_back(helper->modelChanged.connect([current](bool) {
            if (std::shared_ptr<Data> data = current.lock())
                data->showPanelsForSelection();
        }));
        // New layouts in the new units. The notification runs inside the
        // connection that the rebuild drops: rebuild from the event loop.
        m_data->connections.push_back(helper->unitsChanged.connect([this, current] {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [this, current] {
                std::shared_ptr<Data> data = current.lock();
                if (!data || data != m_data)
                    return; // unloaded or rebuilt meanwhile
                data.reset();
                init(false);
            }, Qt::QueuedConnection);
        }));
    }
    m_data->showPanelsForSelection();
}

} // namespace kvon
