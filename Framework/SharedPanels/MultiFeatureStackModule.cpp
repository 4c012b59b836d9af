#include "MultiFeatureStackModule.h"

#include "CorePanelsTranslationProviderFactory.h"
#include "DataSourceTranslator.h"
#include "DbModelHelper.h"
#include "MultiDbModelHelper.h"
#include "SelectionSetHelper.h"
#include "SimplePanelLayoutHelper.h"
#include "StackModuleConnections.h"
#include "TableStylePickerCallbackFactory.h"

#include <Framework/KvonModel.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Properties/Property.h>
#include <UIPlatform/API/LayoutManagement/MultiplexerModelHelper.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <string>
#include <vector>

namespace kvon {

namespace {

constexpr int kMultiFeaturePriority = 10000;

std::vector<std::string> multiFeaturePropertyNames(const PanelLayoutTemplatesCollection& collection)
{
    std::vector<std::string> names;
    for (const auto& panel : collection.panels())
        if (panel)
            for (const auto& descriptor : panel->properties())
                if (descriptor)
                    names.push_back(descriptor->propertyName());
    return names;
}

} // namespace

struct MultiFeatureStackModule::Data {
    std::shared_ptr<StackClient> stackClient;
    std::shared_ptr<PanelLayoutTemplatesCollection> variousTemplates;
    std::shared_ptr<MultiDbModelHelper> multiDbModelHelper;
    std::unique_ptr<MultiplexerModelHelper> multiplexer;
    std::vector<signals::connection> connections;

    Data(std::shared_ptr<PanelLayoutTemplatesCollection> collection, std::shared_ptr<StackClient> client)
        : stackClient(std::move(client)), variousTemplates(std::move(collection)),
          multiDbModelHelper(std::make_shared<MultiDbModelHelper>())
    {
        if (std::shared_ptr<StackFeature> feature = StackFeature::Get())
            feature->registerStackClient(stackClient);
        multiplexer = std::make_unique<MultiplexerModelHelper>(
            variousTemplates ? multiFeaturePropertyNames(*variousTemplates) : std::vector<std::string>(),
            DbModelHelper::VariousTable(), DbModelHelper::GetDisplayNameForVariousAssets());
    }

    ~Data()
    {
        LeaveStack(stackClient, connections);
        multiDbModelHelper.reset();
        variousTemplates.reset();
        multiplexer.reset();
        stackClient.reset();
    }

    void refreshMultiSelectFactory()
    {
        if (!SelectionSetHelper::CurrentInstance())
            return;
        multiDbModelHelper->zap();
        if (multiDbModelHelper->hasData()) {
            std::weak_ptr<MultiDbModelHelper> weak = multiDbModelHelper;
            stackClient->setMultiSelectModelFactory([weak]() -> std::shared_ptr<IViewModelHelper> { return weak.lock(); });
        } else {
            stackClient->resetMultiSelectModelFactory();
        }
    }

    void showMultiSelection(const std::vector<StackClient::MultiSelectModelFactory>& factories)
    {
        std::vector<std::shared_ptr<IViewModelHelper>> models;
        for (const StackClient::MultiSelectModelFactory& factory : factories)
            if (factory)
                if (std::shared_ptr<IViewModelHelper> model = factory())
                    models.push_back(std::move(model));
        multiplexer->announceModels(std::move(models));
        if (multiplexer->hasData() && variousTemplates) {
            variousTemplates->showPanelsAsync(*multiplexer, {});
            return;
        }
        multiplexer->releaseConnections();
        stackClient->releaseStack();
    }
};

MultiFeatureStackModule::MultiFeatureStackModule() = default;

MultiFeatureStackModule::~MultiFeatureStackModule() = default;

void MultiFeatureStackModule::onLoad()
{
    if (StackFeature::IsFeatureEnabled())
        init();
}

void MultiFeatureStackModule::onUnload()
{
    m_data.reset();
}

void MultiFeatureStackModule::init()
{
    KvonModel* kvonModel = model();
    const Database* db = kvonModel ? kvonModel->Db() : nullptr;
    if (!db)
        return;
    auto translations = std::make_shared<CorePanelsTranslationProviderFactory>(db);
    auto dataSources = std::make_shared<DataSourceTranslator>(db);
    auto client = std::make_shared<StackClient>(kMultiFeaturePriority);
    SimplePanelLayoutHelper layouts(client, L"MultiFeaturePanelSchema.json");
    layouts.enableDefaultValidators();
    // The schema's colour row for the classes of the selection; no style
    // row, as a mixed selection has no one class whose styles it could list.
    auto helper = std::make_shared<std::weak_ptr<MultiDbModelHelper>>();
    layouts.registerStylePickerCallbackFactory(std::make_shared<TableStylePickerCallbackFactory>(
        [helper] {
            const std::shared_ptr<MultiDbModelHelper> current = helper->lock();
            return current ? current->currentTable() : std::string();
        },
        false));
    layouts.registerTranslationProviderFactory(translations);
    layouts.registerPropertyBindingHandler(dataSources);
    layouts.initPanels();
    auto collections = layouts.getPanelLayoutCollectionsMap();
    for (const auto& entry : collections)
        if (entry.second)
            for (const auto& panel : entry.second->panels())
                if (panel)
                    for (const auto& descriptor : panel->properties())
                        if (descriptor && descriptor->rowConfig() && descriptor->rowConfig()->hideable())
                            descriptor->rowConfig()->hideable()->setValue(Dom(false));
    const auto various = collections.find(DbModelHelper::VariousTable());
    if (various == collections.end() || !various->second)
        KVON_LOG(Log::Warning, "MultiFeaturePanelSchema.json has no layout for mixed selections");

    m_data.reset(); // the old client leaves the stack before the new one joins
    m_data = std::make_shared<Data>(various != collections.end() ? various->second : nullptr, client);
    *helper = m_data->multiDbModelHelper;
    // The observer reaches the data through a weak reference: the client,
    // which owns the observer, may outlive it.
    struct Observer : StackClient::IStackObserver {
        std::weak_ptr<Data> data;
        void onMultiSelect(const std::vector<StackClient::MultiSelectModelFactory>& factories) override
        {
            if (std::shared_ptr<Data> current = data.lock())
                current->showMultiSelection(factories);
        }
    };
    auto observer = std::make_unique<Observer>();
    observer->data = m_data;
    client->setStackObserver(std::move(observer));

    if (const std::shared_ptr<SelectionSetHelper> helper = SelectionSetHelper::CurrentInstance())
        m_data->connections = ConnectStackModule(
            *helper, m_data, &Data::refreshMultiSelectFactory, [this] { return m_data; }, [this] { init(); });
    m_data->refreshMultiSelectFactory();
}

} // namespace kvon
