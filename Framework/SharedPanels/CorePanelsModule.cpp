/*
 * Builds the stack's property panels from a layout schema and shows the set that belongs to the
 * class of the selected features. Loading creates the selection-set helper, then the data object
 * that joins the stack, then the layouts, the connections and a first showing. A showing re-reads
 * the current table, looks up its templates and, for a class without any, falls back to those of
 * its base class. The row callbacks registered on the way edit the tooltip, preview the opacity
 * and check the roof height. All of them depend on the data object, whose destruction leaves the
 * stack again.
 */
#include "CorePanelsModule.h"

#include "CorePanelsTranslationProvider.h"
#include "CorePanelsTranslationProviderFactory.h"
#include "DataSourceTranslator.h"
#include "DbModelHelper.h"
#include "ModelPropertyDefinition.h"
#include "SelectionSetHelper.h"
#include "SimplePanelLayoutHelper.h"
#include "SimpleStackClient.h"
#include "StackModuleConnections.h"
#include "TableStylePickerCallbackFactory.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Widgets/ToolTipEditor.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/PointOfInterest.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Platform/Properties/ForwardingValidator.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleValidatorGroup.h>
#include <UIPlatform/API/LayoutManagement/IPanelTranslationProvider.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kvon {

namespace {

constexpr int kCorePanelsPriority = 100;

// The rows the view model computes name no column: they keep their
// layout's caption.
class CorePanelsComputedRowCaptions : public CorePanelsTranslationProvider {
public:
    using CorePanelsTranslationProvider::CorePanelsTranslationProvider;

    // The layout's caption is used only when there is one and the row is computed; a computed row
    // without a caption still goes through the schema lookup of the base class.
    std::string translatedRowName(const std::string& rowName, const std::string* defaultName) override
    {
        if (defaultName && DbModelHelper::IsEarthworkRow(rowName))
            return QCoreApplication::translate("kvon::CorePanelsModule", defaultName->c_str()).toStdString();
        return CorePanelsTranslationProvider::translatedRowName(rowName, defaultName);
    }
};

class CorePanelsTranslations : public CorePanelsTranslationProviderFactory {
public:
    using CorePanelsTranslationProviderFactory::CorePanelsTranslationProviderFactory;

protected:
    // Differs from the base class only in the provider type it makes. The caller caches the
    // result, so a panel's name is normally resolved once.
    std::shared_ptr<IPanelTranslationProvider> createProvider(const std::string& panelName) const override
    {
        std::string name = StackFeature::GetPanelDisplayName(StackFeature::GetPanelId(panelName));
        return std::make_shared<CorePanelsComputedRowCaptions>(std::move(name), database());
    }
};

} // namespace

// Everything that lasts from one init to the next or to the unload. It is held by a shared pointer
// so that callbacks can keep a weak one and notice when it is gone.
struct CorePanelsModule::Data {
    std::shared_ptr<SimpleStackClient> stackClient;
    // Keyed by table name. Filled at the end of init, and grows later when a derived class takes a
    // copy of its base's entry.
    std::unordered_map<std::string, std::shared_ptr<PanelLayoutTemplatesCollection>> templatesByTable;
    std::vector<signals::connection> connections;

    Data()
        : stackClient(std::make_shared<SimpleStackClient>(kCorePanelsPriority))
    {
        // Without a stack feature the client exists but is not registered.
        if (std::shared_ptr<StackFeature> feature = StackFeature::Get())
            feature->registerStackClient(stackClient);
    }

    ~Data()
    {
        // Resetting the module's pointer is therefore enough to leave the stack, provided nobody
        // else still holds the data.
        LeaveStack(stackClient, connections);
    }

    void showPanelsForSelection()
    {
        const std::shared_ptr<DbModelHelper> helper = stackClient->getDbModelHelper();
        // Without a selection-set helper the stack is left as it is, neither filled nor released.
        if (!SelectionSetHelper::CurrentInstance())
            return;
        // Must come before the table is read: it drops the cached properties and takes the table
        // from the present selection. Otherwise the lookup below would use the table of the
        // previous one.
        helper->zap();
        const std::string table = helper->currentTable();
        if (!table.empty()) {
            auto it = templatesByTable.find(table);
            if (it == templatesByTable.end()) {
                // A derived class without a layout of its own shows its base's, copied once.
                const std::string base = helper->currentBaseTable();
                // The base is empty for a selection of several classes, so that pseudo table shows
                // panels only if the layouts have an entry under its own name.
                const auto baseIt = base.empty() ? templatesByTable.end() : templatesByTable.find(base);
                // The copy is stored under the derived name, so the next selection of that class
                // is found by the first lookup.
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
        // Reached when nothing is selected, or when neither the class nor its base has a usable
        // layout.
        helper->releaseConnections();
        stackClient->releaseStack();
    }
};

namespace {

// The tooltip row's "...": the tooltip editor over the attributes of the
// one selected class, previewed with the one selected feature.
void corePanelsEditToolTip(const RowConfig& row, const std::shared_ptr<IPanelTranslationProvider>& provider,
                           Database* db)
{
    const std::shared_ptr<SelectionSetHelper> helper = SelectionSetHelper::CurrentInstance();
    const std::vector<std::string> classes = helper ? helper->getAvailableClassNames() : std::vector<std::string>();
    // Several classes have no single list of attributes to offer, so the click does nothing.
    if (classes.size() != 1)
        return;
    size_t count = 0;
    const SelectionSetHelper::Definitions definitions = helper->getData(classes.front(), &count);
    QStringList names;
    QStringList captions;
    int64_t featureId = -1;
    std::optional<double> proximity;
    const std::string proximityName = QString::fromStdWString(PointOfInterest::_ProximityDistance()).toStdString();
    for (const std::shared_ptr<ModelPropertyDefinition>& definition : definitions) {
        const std::string& name = definition->getColumnName();
        names << QString::fromStdString(name);
        captions << QString::fromStdString(provider ? provider->translatedRowName(name, nullptr) : name);
        // Names and captions are gathered for any number of features, but the values only for
        // exactly one, since the preview needs a single feature.
        if (count != 1)
            continue;
        const Dom& value = definition->initialValue();
        if (name == proximityName && value.isDouble())
            proximity = value.asDouble();
        else if (name == "ID" && value.isInt())
            featureId = value.asInt();
    }
    uiplatform::stack::Stack* stack = uiplatform::stack::Stack::Instance();
    ToolTipEditor editor(names, captions, stack ? stack->getQWidget() : nullptr, proximity.has_value(), UOM_None);
    // The id is still -1 when several features are selected or no integer ID was found; the editor
    // then gets no feature.
    if (featureId >= 0 && db)
        editor.setClassFeatureID(
            ClassFeatureID(db->GetClassID(QString::fromStdString(classes.front()).toStdWString()), featureId));
    if (proximity)
        editor.setProximity(*proximity);
    // A value that is not text, such as null, opens the editor empty. The row is written only when
    // the dialog is accepted, so cancelling keeps the old value.
    const Dom& value = row.value()->getValue();
    editor.setText(QString::fromStdString(value.isString() ? value.asString() : std::string()));
    if (editor.exec() == QDialog::Accepted)
        row.value()->setValue(Dom(editor.getText().toStdString()));
}

// The opacity slider dragged: the selected terrain overlays drawn at the
// slider's percentage at once. The model takes the value when the slider
// is let go, through the row's binding.
void corePanelsPreviewOpacity(const Dom& value)
{
    if (!value.isInt())
        return;
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    ICanvas* canvas = view ? view->canvas() : nullptr;
    KvonDocument* doc = view ? view->Document() : nullptr;
    const auto selection = doc ? doc->GetSelectionSet() : nullptr;
    if (!canvas || !selection)
        return;
    // Percent to fraction: 35 becomes 0.35.
    const float opacity = float(value.asInt()) * 0.01f;
    std::vector<ClassFeatureID> selected;
    selection->queryClassFeatureIDs(-1, selected);
    // The selection may also hold features that are not terrain overlays on this canvas; they are
    // skipped.
    for (const ClassFeatureID& id : selected)
        if (id.isValid() && canvas->containsOverlay(id))
            canvas->setTerrainOverlayOpacity(id, opacity);
}

} // namespace

CorePanelsModule::CorePanelsModule() = default;

CorePanelsModule::~CorePanelsModule() = default;

void CorePanelsModule::onLoad()
{
    // With the feature disabled no data is made, so isInitialized stays false and unloading has
    // nothing to undo.
    if (StackFeature::IsFeatureEnabled())
        init(true);
}

void CorePanelsModule::onUnload()
{
    // Init creates the data right after the selection-set helper, so without data there is no
    // helper of this module to drop.
    if (!m_data)
        return;
    // The data goes first, because its connections were made on the helper that is uninitialized
    // next.
    m_data.reset();
    SelectionSetHelper::uninitialize();
}

// Accepts 3.5 and 0, refuses -1, and accepts even -1 when IsAbsolute is true. The message is
// written only on refusal.
bool CorePanelsModule::ValidateRoofHeight(const Platform::Properties::AbstractValidatorGroup::Validators& validators,
                                          std::string& message)
{
    // Gives null both for a name that is not in the group and for an entry without a validator, so
    // the checks below need a single test.
    const auto valueOf = [&validators](const char* name) -> const Dom* {
        const auto it = validators.find(name);
        return it != validators.end() && it->second ? &it->second->getValue() : nullptr;
    };
    const Dom* absolute = valueOf("IsAbsolute");
    if (absolute && absolute->isBool() && absolute->asBool())
        return true;
    const Dom* roof = valueOf("RoofHeight");
    // A missing or null height counts as 0 and passes. Anything else that is not a number becomes
    // NAN, which fails the comparison below and is refused like a negative height.
    const double height = !roof || roof->isNull() ? 0.0 : roof->isNumber() ? roof->asDouble() : NAN;
    if (height >= 0.0)
        return true;
    message = QCoreApplication::translate("kvon::CorePanelsModule", "Roof height must be a positive value")
                  .toStdString();
    return false;
}

// Called with true on load and with false from the connections made below, where the panels are
// rebuilt around the existing selection-set helper.
void CorePanelsModule::init(bool createSelectionSetHelper)
{
    KvonDocument* doc = document();
    KvonModel* kvonModel = model();
    // Without an open model and its database nothing changes; data from an earlier call stays in
    // place.
    if (!doc || !kvonModel || !kvonModel->Db())
        return;
    if (createSelectionSetHelper)
        SelectionSetHelper::initialize(*doc, {ClassType_ComponentRoad});
    const Database* db = kvonModel->Db();
    m_data.reset(); // the old client leaves the stack before the new one joins
    m_data = std::make_shared<Data>();

    // Both objects keep the raw database pointer, so they must not be used after the model's
    // database is gone.
    auto translations = std::make_shared<CorePanelsTranslations>(db);
    auto dataSources = std::make_shared<DataSourceTranslator>(db);
    SimplePanelLayoutHelper layouts(m_data->stackClient, L"CorePanelSchema.json");
    layouts.registerValidatorGroup("RoofHeight", Platform::Properties::SimpleValidatorGroup::Create(&ValidateRoofHeight, true),
                                   true);
    layouts.enableDefaultValidators();
    // The callback below takes a weak pointer: if the templates held by the data kept a strong
    // one, the data would keep itself alive and never leave the stack.
    const std::weak_ptr<Data> weakData = m_data;
    // Comes from the factory's cache, so the tooltip editor uses the same captions as the Advanced
    // panel.
    const std::shared_ptr<IPanelTranslationProvider> advanced =
        translations->panelTranslationProvider(StackFeature::GetPanelTag(StackFeature::Advanced));
    layouts.registerLinkfieldCallback(StackFeature::GetPanelTag(StackFeature::Advanced),
                                      QString::fromStdWString(CityObject::_ToolTip()).toStdString(),
                                      [advanced, database = kvonModel->Db()](const RowConfig& row) {
                                          corePanelsEditToolTip(row, advanced, database);
                                      });
    layouts.registerSliderDraggedCallback(StackFeature::GetPanelTag(StackFeature::Attributes), "OPACITY",
                                          &corePanelsPreviewOpacity);
    layouts.registerStylePickerCallbackFactory(std::make_shared<TableStylePickerCallbackFactory>([weakData] {
        const std::shared_ptr<Data> data = weakData.lock();
        return data ? data->stackClient->getDbModelHelper()->currentTable() : std::string();
    }));
    layouts.registerTranslationProviderFactory(translations);
    layouts.registerPropertyBindingHandler(dataSources);
    // Callbacks, validators and translations are registered before this call, and the finished
    // collections are fetched after it; keep new registrations above.
    layouts.initPanels();
    // The layout helper is local to this function, so the data keeps its own pointers to the
    // collections.
    for (const auto& entry : layouts.getPanelLayoutCollectionsMap())
        m_data->templatesByTable[entry.first] = entry.second;

    // The connections are stored in the data and go with it, so a rebuild connects anew. The
    // callbacks capture the module itself and must not outlive it.
    if (const std::shared_ptr<SelectionSetHelper> helper = SelectionSetHelper::CurrentInstance())
        m_data->connections = ConnectStackModule(
            *helper, m_data, &Data::showPanelsForSelection, [this] { return m_data; }, [this] { init(false); });
    // Shows the panels for what is already selected, without waiting for the next selection
    // change.
    m_data->showPanelsForSelection();
}

} // namespace kvon
