/*
 * Shows panels for the selected water features on the stack and keeps them in step with the model.
 * onLoad() registers a stack client, builds layouts from the schema files into m_panels by asset
 * name and connects the model's signals. A selection change runs showSelection(), which tries
 * watersheds, then storage, then drainage features, and wraps the matching view model in a
 * WaterAssetViewModelHelper whose commit decides how an edit is stored. m_helper owns what the
 * panels show, so it is replaced only after the stack has been given the new helper. teardown()
 * undoes all this on unload, on destruction and before a reload in new units.
 */
#include "WaterModelSessionModule.h"

#include "WaterAssetViewModelHelper.h"
#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>
#include <WaterAndUtility/WaterCore/Storage/BioretentionAnalysisViewModel.h>
#include <WaterAndUtility/WaterCore/Storage/DrainageBasinViewModel.h>
#include <WaterAndUtility/WaterCore/Storage/StorageDesignServices.h>
#include <WaterAndUtility/WaterCore/Storage/StorageVolumeRequiredViewModel.h>
#include <WaterAndUtility/WaterCore/ViewModel/CulvertViewModel.h>
#include <WaterAndUtility/WaterCore/ViewModel/DrainageEndStructureViewModel.h>
#include <WaterAndUtility/WaterCore/ViewModel/InletManholeViewModel.h>
#include <WaterAndUtility/WaterCore/ViewModel/PipelineViewModel.h>
#include <WaterAndUtility/WaterCore/ViewModel/WaterAssetViewModelBase.h>
#include <WaterAndUtility/WaterCore/ViewModel/WatershedViewModel.h>

#include <Oriv_CoreAPI/UserNotification.h>
#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_HydrologyEngine/IHydrologyMethod.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/ModelStorage/IDrainageBasinModelInfo.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <UIPlatform/API/LayoutManagement/DefaultPanelTranslationProvider.h>
#include <UIPlatform/API/LayoutManagement/IPanelTranslationProviderFactory.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutHelper.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/UITooltipManager.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace kvon {

namespace {

// The general properties of the selected structures, read and bound as the
// derived view models do it in their constructors.
class WaterStackGeneralViewModel : public WaterAssetViewModelBase {
public:
    WaterStackGeneralViewModel(int64_t context, std::vector<ClassFeatureID> ids, std::string assetType)
        : WaterAssetViewModelBase(context, std::move(ids), std::move(assetType))
    {
        // The properties are filled first, so their starting values are in place before the next
        // call binds to their changes.
        refresh();
        bindAllPropertyChanged();
    }
};

// Declared ahead because the captions class below calls it before its definition.
std::string waterStackTr(const char* text);

// The schema's captions, translated, with the unit the row's value is shown in.
class WaterPanelCaptions : public DefaultPanelTranslationProvider {
public:
    // Without `units` the captions are the schema's own (rows that carry
    // their units in the schema).
    WaterPanelCaptions(std::string panelName, std::optional<WaterPanelUnits> units)
        : DefaultPanelTranslationProvider(panelName), m_panelName(std::move(panelName)), m_units(units)
    {
    }

    // The shared panels' titles are the stack's; our own are named here.
    std::string translatedPanelName() override
    {
        // QT_TRANSLATE_NOOP only marks a text for translation and leaves it as it is. The static
        // table therefore holds the source texts, and the language is chosen at each lookup by
        // waterStackTr(), which uses the same context name.
        static const std::pair<const char*, const char*> titles[] = {
            {"part", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Part")},
            {"elevations", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Elevations")},
            {"catchment", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Catchment")},
            {"analysis", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Analysis")},
            {"pipe", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Pipe")},
            {"endStructure", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "End Structure")},
            {"barrel", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Barrel")},
            {"ends", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Ends")},
            {"hydraulics", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Hydraulics")},
            {"watershed", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Watershed")},
            {"channel", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Channel")},
            {"hydrology", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Hydrology")},
            {"site", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Site")},
            {"predevelopment", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Pre-development")},
            {"postdevelopment", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Post-development")},
            {"storage", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Storage")},
            {"basin", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Basin")},
            {"grading", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Grading")},
            {"berm", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Berm")},
            {"materials", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Materials")},
            {"layers", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Layers")},
            {"sizing", QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "Sizing")}};
        for (const auto& [id, title] : titles)
            if (m_panelName == id)
                return waterStackTr(title);
        // A panel id outside the table keeps the title the base class finds for it.
        return DefaultPanelTranslationProvider::translatedPanelName();
    }

    std::string translatedRowName(const std::string& propertyName, const std::string* caption) override
    {
        std::string text = DefaultPanelTranslationProvider::translatedRowName(propertyName, caption);
        // The unit is looked up by property name and not by caption, so a translated caption does
        // not matter. A caption "Depth" whose suffix is "ft" becomes "Depth (ft)"; with an empty
        // suffix, or without units, it stays "Depth".
        const std::string unit = m_units ? m_units->suffix(propertyName) : std::string();
        return unit.empty() ? text : text + " (" + unit + ")";
    }

private:
    std::string m_panelName;
    std::optional<WaterPanelUnits> m_units;
};

class WaterPanelCaptionsFactory : public IPanelTranslationProviderFactory {
public:
    // The units are copied into every provider made here, so captions keep the units of the time
    // of loading. That is why a change of units rebuilds the layouts instead of refreshing values.
    explicit WaterPanelCaptionsFactory(std::optional<WaterPanelUnits> units) : m_units(units) {}

    std::shared_ptr<IPanelTranslationProvider> panelTranslationProvider(const std::string& panelName) override
    {
        return std::make_shared<WaterPanelCaptions>(panelName, m_units);
    }

private:
    std::optional<WaterPanelUnits> m_units;
};

// Looked up at each use and not kept, so a commit that runs long after its panel was built asks
// for the service of that moment. Callers test the result for null.
std::shared_ptr<ModelCore::IWaterUtilityServices> waterStackUtilityServices()
{
    return DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
}

// The context must be the one used in the QT_TRANSLATE_NOOP marks, or the translation is not
// found; Qt then returns the source text itself. The result is UTF-8, as the panels' strings are.
std::string waterStackTr(const char* text)
{
    return QCoreApplication::translate("kvon::WaterModelSessionModule", text).toUtf8().toStdString();
}

// A dropdown's items are a list of the shown view model: {name, key}
// objects, or texts and numbers that are their own keys.
void bindDropdownItems(PanelLayoutHelper& layouts, const std::string& key, const std::string& source)
{
    // The handler runs later, when a row is bound to a helper, so it takes its own copy of the
    // source name. Helpers of another type leave the row's items as they are.
    layouts.registerOnBindHandler(key, [source](const std::string&, IViewModelHelper& models, const RowConfig* row) {
        auto* water = dynamic_cast<WaterAssetViewModelHelper*>(&models);
        const auto items = row ? row->getProperty("items") : nullptr;
        if (!water || !items || !water->viewModel())
            return;
        Dom list = Dom::Array();
        // The list is read once for each binding and this handler does not follow later changes. A
        // value that is not an array leaves the dropdown empty instead of keeping the items of an
        // earlier selection.
        const Dom values = water->viewModel()->getPropertyValue(source);
        if (values.isArray())
            for (const Dom& value : values.array()) {
                // An object {name: "Round", key: 2} gives text "Round" and key 2; a plain 12 gives
                // 12 for both.
                Dom item = Dom::Object();
                // A number is its own name (the dropdown shows and keys it as text).
                item["text"] = value.isObject() ? value["name"] : value;
                item["key"] = value.isObject() ? value["key"] : value;
                list.append(std::move(item));
            }
        items->setValue(list);
    });
}

// A row shows the shown view model's marker for its value (4: invalid, with
// the check's text as its tooltip). An edit typed into the row resets the
// row's marker from its own validators; a value the view model still finds
// invalid keeps its error.
void bindValueMarker(PanelLayoutHelper& layouts, const std::string& key, const std::string& markerKey,
                     const char* check)
{
    using Platform::Properties::Property;
    struct Shown {
        std::string tooltip;             // the row's own, shown while valid
        std::weak_ptr<Property> marker;  // the view model's marker bound last
    };
    // The map is shared because the handler outlives this function. The address of an entry also
    // serves as the owner of a binding, which works because a std::map does not move its entries
    // when others are added.
    auto shown = std::make_shared<std::map<const RowConfig*, Shown>>();
    layouts.registerOnBindHandler(key, [=](const std::string&, IViewModelHelper& models, const RowConfig* config) {
        auto* water = dynamic_cast<WaterAssetViewModelHelper*>(&models);
        const std::shared_ptr<Property> marker =
            water && water->viewModel() ? water->viewModel()->getProperty(markerKey) : nullptr;
        const auto row = config ? config->row() : nullptr;
        const std::shared_ptr<Property> tooltip = config ? config->tooltip() : nullptr;
        // All three are needed: a view model without this marker, or a row without a marker or
        // tooltip to write to, is left alone.
        if (!marker || !row || !tooltip)
            return;
        auto found = shown->find(config);
        // The row's own tooltip is read only at the first binding. Later the tooltip may already
        // hold the check's text, and reading it again would make that text the row's own.
        if (found == shown->end())
            found = shown->emplace(config, Shown{tooltip->getValue().asString(), {}}).first;
        // The row may still be bound to the marker of the view model shown before. If that one is
        // still alive, its changes must no longer reach this row.
        if (const auto earlier = found->second.marker.lock())
            earlier->unbind(row.get());
        // The row itself stays the same from one selection to the next, so without this each
        // selection would add one more handler to its marker.
        row->marker()->unbind(&found->second);
        found->second.marker = marker;
        const std::string own = found->second.tooltip;
        const std::string text = waterStackTr(check);
        // Each handler below refers to the other side through weak pointers. The view model's
        // marker and the row therefore do not keep each other alive, and a handler that runs late
        // finds an empty pointer and does nothing.
        std::weak_ptr<uiplatform::panel::Row> weakRow = row;
        std::weak_ptr<Property> weakTooltip = tooltip, weakMarker = marker;
        const auto show = [weakRow, weakTooltip, own, text](const Dom& value) {
            // A 4 sets the row's marker to 4 with the check's text; any other value sets it to 0
            // and brings the row's own tooltip back.
            const bool invalid = value.asInt(0) == 4;
            if (const auto r = weakRow.lock())
                r->setMarker(invalid ? 4 : 0);
            if (const auto t = weakTooltip.lock())
                t->setValue(Dom(invalid ? text : own));
        };
        // The row's address is the owner here, matching the unbind at the next binding.
        marker->bindChanged(row.get(), [show](const Property*, const Dom& value) { show(value); });
        row->marker()->bindChanged(&found->second, [weakMarker, show](const Property*, const Dom& value) {
            const auto m = weakMarker.lock();
            // Acts only when the view model still says 4 and the row has just been set to
            // something else. The show() below sets the row to 4 again, which runs this handler
            // once more; that time the value is 4 and it stops, so there is no endless loop.
            if (!m || m->getValue().asInt(0) != 4 || value.asInt(0) == 4)
                return;
            // After the row's own reset, which runs inside this change.
            QTimer::singleShot(0, [weakMarker, show] {
                // The marker is read again because the value may have become valid between the
                // reset and this call.
                if (const auto again = weakMarker.lock())
                    show(again->getValue());
            });
        });
        // The bindings report later changes only; this shows the state the view model has now.
        show(marker->getValue());
    });
}

// An inlet whose analysis cannot run says why in its "analysisNote" row;
// the result rows it leaves without a value are hidden meanwhile, not shown
// as a block of empty rows. The note's own row is hidden while it is empty.
void bindShownWithAnalysis(PanelLayoutHelper& layouts, const std::string& key, const std::string& noteKey)
{
    using Platform::Properties::Property;
    struct Bound {
        std::weak_ptr<Property> note, value; // the view model's, bound last
    };
    // Keyed by row and shared with the handler, which outlives this function. As with the markers,
    // the entry's address is the owner of the row's bindings and has to stay put.
    auto bound = std::make_shared<std::map<const RowConfig*, Bound>>();
    layouts.registerOnBindHandler(key, [=](const std::string&, IViewModelHelper& models, const RowConfig* config) {
        auto* water = dynamic_cast<WaterAssetViewModelHelper*>(&models);
        const auto viewModel = water ? water->viewModel() : nullptr;
        const std::shared_ptr<Property> note = viewModel ? viewModel->getProperty(noteKey) : nullptr;
        const std::shared_ptr<Property> value = viewModel ? viewModel->getProperty(key) : nullptr;
        const std::shared_ptr<Property> hidden = config ? config->hidden() : nullptr;
        if (!hidden)
            return;
        Bound& last = (*bound)[config];
        // Both properties of the view model shown before are let go, if they still exist, so that
        // an old analysis cannot hide or show this row. For the note's own row both names are the
        // same.
        for (const auto& earlier : {last.note.lock(), last.value.lock()})
            if (earlier)
                earlier->unbind(&last);
        last = {note, value};
        // A view model without an analysis note leaves the row visible. The flag has to be set
        // explicitly, since the row may have been hidden for the selection before.
        if (!note || !value) {
            hidden->setValue(Dom(false));
            return;
        }
        const bool isNote = key == noteKey;
        const std::weak_ptr<Property> weakHidden = hidden, weakNote = note, weakValue = value;
        // Takes the present state of both properties each time instead of the changed value, so
        // the same function serves a change of either one, in whichever order they arrive.
        const auto show = [weakHidden, weakNote, weakValue, isNote] {
            const auto h = weakHidden.lock();
            const auto n = weakNote.lock();
            const auto v = weakValue.lock();
            if (!h || !n || !v)
                return;
            const bool failed = !n->getValue().asString().empty();
            // With an empty note, the note's row is hidden and the result rows are shown. With a
            // note such as "No rainfall", the note is shown, a result that is null is hidden and a
            // result of 0.5 stays visible.
            h->setValue(Dom(isNote ? !failed : failed && v->getValue().isNull()));
        };
        note->bindChanged(&last, [show](const Property*, const Dom&) { show(); });
        // In the note's own row the value is the note itself, which is already bound above.
        if (!isNote)
            value->bindChanged(&last, [show](const Property*, const Dom&) { show(); });
        // Neither property may change after binding, so the first state is set here.
        show();
    });
}

// A row of one hydrology method's inputs shows only while the shown
// watersheds carry that method.
void bindShownForMethod(PanelLayoutHelper& layouts, const std::string& key, int methodType)
{
    using Platform::Properties::Property;
    // Holds the method property last bound for each row, weakly, so that the row can be released
    // from it when another watershed is shown.
    auto bound = std::make_shared<std::map<const RowConfig*, std::weak_ptr<Property>>>();
    layouts.registerOnBindHandler(key, [=](const std::string&, IViewModelHelper& models, const RowConfig* config) {
        auto* water = dynamic_cast<WaterAssetViewModelHelper*>(&models);
        const auto viewModel = water ? water->viewModel() : nullptr;
        const std::shared_ptr<Property> method =
            viewModel ? viewModel->getProperty(WatershedViewModel::HydrologyMethod) : nullptr;
        const std::shared_ptr<Property> hidden = config ? config->hidden() : nullptr;
        if (!hidden)
            return;
        std::weak_ptr<Property>& last = (*bound)[config];
        // Without this, a change of method in the watershed shown before could still hide rows of
        // the present one.
        if (const auto earlier = last.lock())
            earlier->unbind(&last);
        last = method;
        // Without a method property there is nothing to choose by, so the row is shown, also when
        // it was hidden before.
        if (!method) {
            hidden->setValue(Dom(false));
            return;
        }
        const std::weak_ptr<Property> weakHidden = hidden;
        const auto show = [weakHidden, methodType](const Dom& value) {
            // A value that is not a number, such as null, matches no method and hides the row.
            if (const auto h = weakHidden.lock())
                h->setValue(Dom(!(value.isNumber() && value.asInt(-1) == methodType)));
        };
        method->bindChanged(&last, [show](const Property*, const Dom& value) { show(value); });
        show(method->getValue());
    });
}

} // namespace

WaterModelSessionModule::WaterModelSessionModule() = default;

WaterModelSessionModule::~WaterModelSessionModule()
{
    // This may follow onUnload(). A second run finds no stack client, skips the stack and only
    // clears members that are empty already.
    teardown();
}

std::vector<ClassFeatureID> WaterModelSessionModule::SelectedDrainageStructures()
{
    // Narrows the drainage selection to pipe connectors: three pipes, or a pipe with a manhole,
    // give an empty list here.
    int type = ClassType_Unknown;
    std::vector<ClassFeatureID> ids = SelectedDrainageFeatures(type);
    return type == ClassType_PipeConnector ? ids : std::vector<ClassFeatureID>();
}

namespace {

// The selected features of the active model when all are of one class type
// that `accepts` takes; empty otherwise.
std::vector<ClassFeatureID> selectedOfOneClassType(int& classType, const std::function<bool(ClassType)>& accepts)
{
    // Set before any early return, so a caller that gets an empty list also reads an unknown type
    // and not a leftover value.
    classType = ClassType_Unknown;
    const auto water = waterStackUtilityServices();
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const Database* db = modelCore ? modelCore->activeDatabase() : nullptr;
    if (!water || !db)
        return {};
    std::vector<ClassFeatureID> ids = water->selectedFeatures();
    for (const ClassFeatureID& id : ids) {
        // An ID that is not valid counts as an unknown type. The drainage and watershed tests
        // refuse that type, so one such ID empties the whole result.
        const ClassType type = id.isValid() ? db->GetClassType(id.classID) : ClassType_Unknown;
        // The first feature sets the type and the rest must match it. With two pipes and a culvert
        // selected, the third differs from the pipeline type, and the result is empty, not the two
        // pipes.
        if (!accepts(type) || (classType != ClassType_Unknown && classType != type)) {
            classType = ClassType_Unknown;
            return {};
        }
        classType = type;
    }
    return ids;
}

} // namespace

std::vector<ClassFeatureID> WaterModelSessionModule::SelectedDrainageFeatures(int& classType)
{
    // Four types are taken, but one at a time: the shared function still refuses a mix of them.
    // The type found goes back through classType, from which showSelection() chooses the panels.
    return selectedOfOneClassType(classType, [](ClassType type) {
        return type == ClassType_PipeConnector || type == ClassType_Pipeline || type == ClassType_DrainageEndStructure
               || type == ClassType_Culvert;
    });
}

std::vector<ClassFeatureID> WaterModelSessionModule::SelectedWatersheds()
{
    int classType = ClassType_Unknown;
    return selectedOfOneClassType(classType, [](ClassType type) { return type == ClassType_Watershed; });
}

ClassFeatureID WaterModelSessionModule::SelectedOne(int type)
{
    int classType = ClassType_Unknown;
    const std::vector<ClassFeatureID> ids =
        selectedOfOneClassType(classType, [type](ClassType t) { return int(t) == type; });
    // Two features of the right type give an invalid ID just as none does, so callers need only
    // test isValid().
    return ids.size() == 1 ? ids.front() : ClassFeatureID();
}

ClassFeatureID WaterModelSessionModule::SelectedBasin()
{
    if (const ClassFeatureID basin = SelectedOne(ClassType_DrainageBasin); basin.isValid())
        return basin;
    // The outline a basin or bioretention area was drawn as lies over it
    // (above a flat area it is what a click meets): it stands for the
    // feature made from it.
    const ClassFeatureID sketch = SelectedOne(ClassType_Markup);
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const Database* db = modelCore ? modelCore->activeDatabase() : nullptr;
    // Only the first class of this type in the database is considered, both for the outline's
    // target and for the lookup of the feature.
    const std::vector<ClassID> classes = db ? db->GetClassIDs(ClassType_DrainageBasin) : std::vector<ClassID>();
    if (!sketch.isValid() || classes.empty())
        return ClassFeatureID();
    // The sketch counts only if its row can be read and it was drawn for the basin class; a markup
    // drawn for something else gives an invalid ID.
    Markup markup(db);
    if (!markup.isValid() || !markup.queryID(sketch.featureID)
        || markup.getAssetClassID() != classes.front())
        return ClassFeatureID();
    // The feature points back to its outline through its parent GUID, so the markup's GUID is the
    // filter. No match leaves `made` invalid.
    CityObject basins(db, classes.front());
    ClassFeatureID made;
    if (basins.isValid() && basins.querySequential(CityObject::CreateFilterByParentGuid(markup.getGuid()))) {
        // The first match is taken, and its ID is read while the query is still open.
        if (basins.readNext())
            made = ClassFeatureID(classes.front(), basins.getID());
        basins.endQuery();
    }
    return made;
}

void WaterModelSessionModule::onLoad()
{
    const auto water = waterStackUtilityServices();
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const std::shared_ptr<StackFeature> feature = StackFeature::Get();
    // Without the stack feature or one of the services nothing is set up. m_stackClient then stays
    // null, which is what showSelection() and reloadInNewUnits() test before they do anything.
    if (!StackFeature::IsFeatureEnabled() || !water || !modelCore || !feature)
        return;
    m_stackClient = feature->registerStackClient(StackClientPriority);
    // Read once for the load, so captions and the helpers given m_units agree with each other
    // until the next reload.
    m_units = WaterPanelUnits::Current();
    {
        // Each schema file gets a layout helper of its own. Validators, captions and row handlers
        // are registered on it before initPanels(), and the layouts are then copied into m_panels,
        // which outlives the helper.
        PanelLayoutHelper layouts(m_stackClient, modelCore->resourceDataPath() + L"styles/panels/" + PanelSchemaFile);
        layouts.enableDefaultValidators();
        layouts.registerTranslationProviderFactory(std::make_shared<WaterPanelCaptionsFactory>(m_units));
        // The structure's family's sizes, a pipe's sizes and materials.
        bindDropdownItems(layouts, "partSizeId", "availablePartSizes");
        bindDropdownItems(layouts, "size", "availableSizes");
        bindDropdownItems(layouts, "material", "availableMaterials");
        // The note is in its own list: for it the handler takes the branch that hides the row
        // while the note is empty. The other rows follow the note and their own value.
        for (const char* key : {"analysisNote", "tributaryArea", "ToC", "runoffCoefficient", "rainfallIntensity",
                                "designFlow", "interceptedFlow", "bypassFlow", "efficiency", "spread", "depth"})
            bindShownWithAnalysis(layouts, key, "analysisNote");
        layouts.initPanels();
        // The four files fill one map, so an asset name found again in a later file replaces the
        // earlier layouts.
        for (const auto& entry : layouts.getPanelLayoutCollectionsMap())
            m_panels[entry.first] = entry.second;
    }
    {
        PanelLayoutHelper layouts(m_stackClient,
                                  modelCore->resourceDataPath() + L"styles/panels/" + CulvertPanelSchemaFile);
        layouts.enableDefaultValidators();
        layouts.registerTranslationProviderFactory(std::make_shared<WaterPanelCaptionsFactory>(m_units));
        // Each pair is a row and the view model list that fills its dropdown. The "material" key
        // also occurs for pipes, but it is registered there with another layout helper.
        const std::pair<const char*, const char*> lists[] = {{"shape", "availableShapes"},
                                                             {"material", "availableMaterials"},
                                                             {"entranceType", "availableEntranceTypes"},
                                                             {"flareAngle", "availableFlareAngles"},
                                                             {"tailwaterType", "availableTailwaterTypes"}};
        for (const auto& [key, source] : lists)
            bindDropdownItems(layouts, key, source);
        // The row's name is passed on and not tested, so each custom row in the culvert schema
        // becomes a Report link. The link acts on the culvert shown when it is clicked, not on the
        // one shown when the row was made.
        layouts.registerCustomRowConfigFactory([this](const std::string&, const std::string& name) {
            return RowConfig::LabeledLinkButton(name, waterStackTr("Report"), [this](const RowConfig&) {
                writeCulvertReport();
            });
        });
        layouts.initPanels();
        for (const auto& entry : layouts.getPanelLayoutCollectionsMap())
            m_panels[entry.first] = entry.second;
    }
    {
        PanelLayoutHelper layouts(m_stackClient,
                                  modelCore->resourceDataPath() + L"styles/panels/" + WatershedPanelSchemaFile);
        layouts.enableDefaultValidators();
        // Panel tags are shared across the stack: titled here as everywhere.
        layouts.registerTranslationProviderFactory(std::make_shared<WaterPanelCaptionsFactory>(std::nullopt));
        // The choices come from the shown watershed view model each time a row is bound.
        bindDropdownItems(layouts, WatershedViewModel::LandUse, WatershedViewModel::AvailableLandUses);
        bindDropdownItems(layouts, WatershedViewModel::SoilGroup, WatershedViewModel::AvailableSoilGroups);
        bindDropdownItems(layouts, WatershedViewModel::HydrologyMethod, WatershedViewModel::AvailableHydrologyMethods);
        using HM = ModelCore::ModelWater::IHydrologyMethod;
        // The rainfall depth belongs to the curve number method, and the four rows in the next
        // loop to the rational method. One watershed therefore shows one of the two sets, and
        // changing its method swaps them.
        bindShownForMethod(layouts, WatershedViewModel::RainfallDepth, HM::MethodType_CurveNumber);
        for (const char* key : {WatershedViewModel::RunoffCoefficient, WatershedViewModel::TimeOfConcentration,
                                WatershedViewModel::ReturnPeriod, WatershedViewModel::Rainfall})
            bindShownForMethod(layouts, key, HM::MethodType_Rational);
        layouts.initPanels();
        for (const auto& entry : layouts.getPanelLayoutCollectionsMap())
            m_panels[entry.first] = entry.second;
    }
    {
        PanelLayoutHelper layouts(m_stackClient,
                                  modelCore->resourceDataPath() + L"styles/panels/" + StoragePanelSchemaFile);
        layouts.enableDefaultValidators();
        // Panel tags are shared across the stack: titled here as everywhere.
        layouts.registerTranslationProviderFactory(std::make_shared<WaterPanelCaptionsFactory>(std::nullopt));
        using storage::core::DrainageBasinViewModel;
        // Kept as source text; bindValueMarker() translates it when a row is bound. The check
        // compares two elevations, so both rows give the same explanation.
        const char* const elevations = QT_TRANSLATE_NOOP(
            "kvon::WaterModelSessionModule", "The berm elevation less the freeboard must lie above the bottom.");
        bindValueMarker(layouts, DrainageBasinViewModel::BottomElevation, DrainageBasinViewModel::BottomElevationMarker,
                        elevations);
        bindValueMarker(layouts, DrainageBasinViewModel::BermElevation, DrainageBasinViewModel::BermElevationMarker,
                        elevations);
        bindValueMarker(layouts, DrainageBasinViewModel::BermWidth, DrainageBasinViewModel::BermWidthMarker,
                        QT_TRANSLATE_NOOP("kvon::WaterModelSessionModule", "The berm width must be above 0."));
        layouts.initPanels();
        for (const auto& entry : layouts.getPanelLayoutCollectionsMap())
            m_panels[entry.first] = entry.second;
    }
    // Looking up an absent asset adds a null entry to the map. That does no more than the warning
    // says: the functions that show panels test the pointer before using it.
    for (const char* asset :
         {InletManholeAsset, PipelineAsset, EndStructureAsset, CulvertAsset, WatershedAsset, ProjectSiteAsset,
          DrainageBasinAsset, BioretentionAsset})
        if (!m_panels[asset])
            KVON_LOG(Log::Warning, "The " << asset << " panels are missing from " << PanelSchemaFile);
    // Connected after the layouts are in place, because a signal may lead straight to
    // showSelection(), which needs them.
    m_connection = water->connectSelectionChanged([this](bool selection) { onModelChanged(selection); });
    // A rainfall curve or the model's default changes no feature, yet the
    // shown analysis takes its intensity from it.
    m_rainfallConnection = RainfallManager::Instance().rainfallsChanged.connect([this] { onModelChanged(false); });
    // Captions and values are made in the units of the moment; after the
    // user changes them, once the change is done, everything is made again.
    m_unitsConnection = water->connectUnitsChanged([this, alive = std::weak_ptr<int>(m_alive)] {
        // The reload disconnects the very signal being handled here and replaces the stack client,
        // so it waits in the event queue until the signal has returned. The weak pointer is tested
        // when the queued call runs, as the module may have been destroyed by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive] {
                if (!alive.expired())
                    reloadInNewUnits();
            },
            Qt::QueuedConnection);
    });
    // A selection made before loading sends no signal any more, so it is picked up here.
    showSelection();
}

void WaterModelSessionModule::reloadInNewUnits()
{
    // A queued reload can arrive after onUnload(). Without this test it would load the module
    // again.
    if (!m_stackClient)
        return;
    teardown();
    onLoad();
}

void WaterModelSessionModule::onUnload()
{
    teardown();
}

void WaterModelSessionModule::teardown()
{
    // The signals are cut first so that none can ask for panels while the rest is being taken
    // apart.
    m_connection.disconnect();
    m_rainfallConnection.disconnect();
    m_unitsConnection.disconnect();
    if (m_stackClient) {
        // The stack lets go of its panels before m_helper is reset below, because they were given
        // a reference to that helper.
        m_stackClient->showPanelsAsync(nullptr, nullptr, {});
        // The feature may already be gone at shutdown; the client is then simply released.
        if (const std::shared_ptr<StackFeature> feature = StackFeature::Get())
            feature->unregisterStackClient(m_stackClient);
    }
    m_stackClient.reset();
    m_helper.reset();
    m_panels.clear();
}

void WaterModelSessionModule::onModelChanged(bool selection)
{
    // A changed selection needs other panels, so everything is built again. Any other change keeps
    // the panels and reads the values anew, which also serves the rainfall signal connected in
    // onLoad().
    if (selection) {
        showSelection();
        return;
    }
    // Our own edit reads the assets again when it is done.
    if (m_helper && !m_helper->editing())
        m_helper->refresh();
}

void WaterModelSessionModule::showSelection()
{
    // The order matters: each of the two returns true only after it has shown its panels, and
    // false passes the selection on to the next kind. What neither takes is tried as a drainage
    // selection below.
    if (!m_stackClient || showWatersheds() || showStorage())
        return;
    int classType = ClassType_Unknown;
    const std::vector<ClassFeatureID> ids = SelectedDrainageFeatures(classType);
    // The last choice also covers an unknown type. The selection is empty in that case, and the
    // test below ends the function before the inlet panels could be shown.
    const char* asset = classType == ClassType_Pipeline              ? PipelineAsset
                        : classType == ClassType_DrainageEndStructure ? EndStructureAsset
                        : classType == ClassType_Culvert              ? CulvertAsset
                                                                      : InletManholeAsset;
    const std::shared_ptr<PanelLayoutTemplatesCollection> panels = m_panels[asset];
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    if (ids.empty() || !panels || !modelCore) {
        // Lets go of the stack and of the shown view model together.
        m_stackClient->showPanelsAsync(nullptr, nullptr, {});
        m_helper.reset();
        return;
    }
    // Only a single culvert gets the drop-down of siblings, since it needs one shown item to mark
    // as picked. With several selected, no siblings are set and the header offers none.
    if (classType == ClassType_Culvert) {
        const std::string title = waterStackTr("Culvert");
        auto viewModel =
            std::make_shared<CulvertViewModel>(modelCore->modelContext(), ids, title, modelCore->unitCulture());
        auto helper = std::make_shared<WaterAssetViewModelHelper>(
            viewModel, asset, title,
            [](const std::function<bool()>& edits) {
                // The commit may run long after this function has returned, so it looks the
                // service up itself. Without a service the edits are not run and it returns false,
                // which makes the helper read the assets again.
                const auto water = waterStackUtilityServices();
                return water && water->recordUndoStep(L"Edit culvert", edits);
            },
            m_units);
        // The other culverts under its road, to go to from the header.
        if (ids.size() == 1)
            helper->setSiblings(
                [weak = std::weak_ptr<CulvertViewModel>(viewModel)] {
                    // The helper already owns the view model; the weak pointer keeps this callback
                    // from being another owner. Once the view model is gone the list is empty.
                    const auto shown = weak.lock();
                    return shown ? shown->getSiblings() : std::vector<std::pair<ClassFeatureID, std::string>>();
                },
                ids.front());
        // Shown before m_helper is replaced: the assignment destroys the previous helper, which
        // the stack's panels refer to until this call.
        panels->showPanelsAsync(*helper, {});
        m_helper = std::move(helper);
        return;
    }
    // Pipes and end structures share this branch and differ only in title, view model and undo
    // text. Connectors go on below.
    if (classType != ClassType_PipeConnector) {
        const bool pipes = classType == ClassType_Pipeline;
        const std::string title = waterStackTr(pipes ? "Pipe" : "End Structure");
        std::shared_ptr<WaterAssetViewModelBase> viewModel;
        if (pipes)
            viewModel = std::make_shared<PipelineViewModel>(modelCore->modelContext(), ids, title,
                                                            modelCore->unitCulture());
        else
            viewModel = std::make_shared<DrainageEndStructureViewModel>(modelCore->modelContext(), ids, title,
                                                                        modelCore->unitCulture());
        // Copied into the commit, which needs the text each time a row is edited.
        const std::wstring undoText = pipes ? L"Edit pipe" : L"Edit end structure";
        auto helper = std::make_shared<WaterAssetViewModelHelper>(
            viewModel, asset, title, [undoText](const std::function<bool()>& edits) {
                const auto water = waterStackUtilityServices();
                return water && water->recordUndoStep(undoText, edits);
            });
        panels->showPanelsAsync(*helper, {});
        m_helper = std::move(helper);
        return;
    }
    // Inlets and manholes of the drainage utility get their part, elevation
    // and analysis rows; other connectors their general properties.
    const bool drainage = std::all_of(ids.begin(), ids.end(), [&](const ClassFeatureID& id) {
        // One connector of another kind is enough to give the whole selection the general
        // properties. The selection is not empty at this point, so all_of cannot be true for want
        // of features.
        return InletManholeViewModel::IsDrainageType(modelCore->modelContext(), id);
    });
    std::shared_ptr<WaterAssetViewModelBase> viewModel;
    if (drainage)
        viewModel = std::make_shared<InletManholeViewModel>(modelCore->modelContext(), modelCore->activeModel(), ids,
                                                            waterStackTr("Drainage Structure"),
                                                            modelCore->unitCulture());
    else
        viewModel = std::make_shared<WaterStackGeneralViewModel>(modelCore->modelContext(), ids,
                                                                 waterStackTr("Drainage Structure"));
    auto helper = std::make_shared<WaterAssetViewModelHelper>(
        viewModel, InletManholeAsset, waterStackTr("Drainage Structure"),
        [](const std::function<bool()>& edits) {
            // Connectors go through editDrainageStructures() and not through recordUndoStep() as
            // pipes and culverts do. This holds for both view models above, the general one
            // included.
            const auto water = waterStackUtilityServices();
            return water && water->editDrainageStructures(edits);
        },
        m_units);
    panels->showPanelsAsync(*helper, {});
    m_helper = std::move(helper);
}

namespace {

// The panel's link runs with no tool listening for notifications: the tip is
// put at the foot of the main window directly.
void wmsReportTip(const QString& text, bool done)
{
    using uiplatform::service::UITooltipManager;
    UITooltipManager::ShowBottomTip(done ? MessageBarType::eTip : MessageBarType::eFailure, text.toStdWString(), 8000);
}

} // namespace

void WaterModelSessionModule::writeCulvertReport()
{
    // The cast succeeds only while a culvert is shown. With another kind of asset, or with nothing
    // shown, the link does nothing.
    const auto* culvert = m_helper ? dynamic_cast<const CulvertViewModel*>(m_helper->viewModel().get()) : nullptr;
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    if (!culvert || !modelCore)
        return;
    // A GUID that is not text becomes an empty name, which the test below refuses.
    const Dom guid = culvert->getPropertyValue(WaterAssetViewModelBase::UniqueIdentifier);
    // The row's own GUID names the folder: no text from it may leave the reports' folder.
    const QString name = QString::fromStdString(guid.isString() ? guid.asString() : std::string())
                             .remove(QLatin1Char('{'))
                             .remove(QLatin1Char('}'));
    // The braces are removed first because only letters, digits and hyphens pass: "{3F2A-11}"
    // becomes "3F2A-11" and is taken, while "../x" is refused for its dots and slash. The empty
    // name needs its own test, since all_of is true for it.
    const bool safe = !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('-');
    });
    const QString base = QString::fromStdWString(modelCore->userDataSourcePath());
    std::wstring page;
    // The tests run from left to right, so generateReport() is called only with a usable folder
    // name and a known base folder. It fills `page` with the report's path, which is used after
    // this block only.
    if (!safe || base.isEmpty()
        || !culvert->generateReport(modelCore->resourceDataPath() + L"Reports/Culvert",
                                    QDir(base).filePath(QStringLiteral("Culvert Reports/") + name).toStdWString(),
                                    page)) {
        wmsReportTip(QString::fromStdString(waterStackTr("The culvert report could not be written.")), false);
        return;
    }
    // Set only after a report has been written, so a failed attempt leaves the previous path in
    // place.
    m_lastReport = page;
    // Opened where the user reads web pages; where nothing opens it the tip
    // says so, with the path to open it by hand.
    const QString file = QString::fromStdWString(page);
    // openUrl() returns false when no program takes the file. The report exists all the same, so
    // the tip still gives its path, but in the style of a failure.
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    const QString tip =
        opened ? QCoreApplication::translate("kvon::WaterModelSessionModule", "The culvert report is written and opened: %1")
                     .arg(file)
               : QCoreApplication::translate("kvon::WaterModelSessionModule",
                                             "The culvert report is written, but no program here opens web pages: %1")
                     .arg(file);
    wmsReportTip(tip, opened);
}

bool WaterModelSessionModule::showWatersheds()
{
    const std::vector<ClassFeatureID> ids = SelectedWatersheds();
    const std::shared_ptr<PanelLayoutTemplatesCollection> panels = m_panels[WatershedAsset];
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    // Nothing has been changed up to here, so after false showSelection() can go on to the other
    // kinds.
    if (ids.empty() || !panels || !modelCore)
        return false;
    const std::string title = waterStackTr("Watershed");
    auto viewModel = std::make_shared<WatershedViewModel>(modelCore->modelContext(), ids, title,
                                                          modelCore->activeModel(), modelCore->unitCulture());
    auto helper = std::make_shared<WaterAssetViewModelHelper>(
        viewModel, WatershedAsset, title, [](const std::function<bool()>& edits) {
            const auto water = waterStackUtilityServices();
            return water && water->recordUndoStep(L"Edit Watershed", edits);
        });
    // The model's other watersheds, to go to from the header.
    if (ids.size() == 1)
        helper->setSiblings(
            [weak = std::weak_ptr<WatershedViewModel>(viewModel)] {
                // The view model's names are wide strings and the drop-down takes UTF-8, so the
                // list is rebuilt with converted names. It stays empty if the view model is gone.
                std::vector<std::pair<ClassFeatureID, std::string>> siblings;
                if (const auto shown = weak.lock())
                    for (const auto& [id, name] : shown->getSiblings())
                        siblings.emplace_back(id, ToUtf8(name));
                return siblings;
            },
            ids.front());
    panels->showPanelsAsync(*helper, {});
    m_helper = std::move(helper);
    return true;
}

bool WaterModelSessionModule::showBioretention(const ClassFeatureID& cell)
{
    using ModelCore::ModelStorage::IDrainageBasinModelInfo;
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    // Without the service the context is 0 and no area is looked up, so the test below returns
    // false.
    const int64_t context = modelCore ? modelCore->modelContext() : 0;
    const auto area = modelCore ? ModelCore::CacheManager::Instance()->getFeatureAs<IDrainageBasinModelInfo>(context, cell)
                                : nullptr;
    const std::shared_ptr<PanelLayoutTemplatesCollection> panels = m_panels[BioretentionAsset];
    // Basins and bioretention areas share one class, and the kind tells them apart. A plain basin
    // returns false here, and showStorage() then shows it with the basin panels.
    if (!area || area->getKind() != ModelCore::ModelStorage::BasinKind_Bioretention || !panels)
        return false;
    // Sized over the site it lies in (none: an area of 0).
    const std::shared_ptr<GeometryBuffer> outline = area->getGeometry();
    // An area without an outline cannot be placed in a site and gets an invalid site ID, but its
    // panels are still shown.
    const ClassFeatureID site =
        outline ? storage::core::StorageDesignServices::EnclosingSite(context, *outline) : ClassFeatureID();
    auto viewModel = std::make_shared<storage::core::BioretentionAnalysisViewModel>(context, site, cell);
    auto helper = std::make_shared<WaterAssetViewModelHelper>(
        viewModel, BioretentionAsset, waterStackTr("Bioretention"), [](const std::function<bool()>& edits) {
            const auto water = waterStackUtilityServices();
            return water && water->recordUndoStep(L"Edit Bioretention", edits);
        });
    panels->showPanelsAsync(*helper, {});
    m_helper = std::move(helper);
    return true;
}

bool WaterModelSessionModule::showStorage()
{
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    if (!modelCore)
        return false;
    if (const ClassFeatureID basin = SelectedBasin(); basin.isValid()) {
        // Tried first because SelectedBasin() returns both kinds; only what this refuses is
        // treated as a plain basin.
        if (showBioretention(basin))
            return true;
        auto viewModel = storage::core::DrainageBasinViewModel::CreateInstance(modelCore->modelContext(), basin, true);
        const std::shared_ptr<PanelLayoutTemplatesCollection> panels = m_panels[DrainageBasinAsset];
        // After false, showSelection() finds no drainage features in this selection either and
        // clears the stack.
        if (!viewModel || !panels)
            return false;
        auto helper = std::make_shared<WaterAssetViewModelHelper>(
            viewModel, DrainageBasinAsset, waterStackTr("Drainage Basin"), [](const std::function<bool()>& edits) {
                const auto water = waterStackUtilityServices();
                return water && water->recordUndoStep(L"Edit Drainage Basin", edits);
            });
        panels->showPanelsAsync(*helper, {});
        m_helper = std::move(helper);
        return true;
    }
    // Reached only when the selection leads to no basin. Exactly one site must be selected, as the
    // analysis is made for a single site.
    const ClassFeatureID site = SelectedOne(ClassType_ProjectSite);
    const std::shared_ptr<PanelLayoutTemplatesCollection> panels = m_panels[ProjectSiteAsset];
    if (!site.isValid() || !panels)
        return false;
    // A 10-year storm over the model's default rainfall; what is typed here
    // is worked out at once and stored nowhere.
    const std::string title = waterStackTr("Project Site");
    const std::string rainfall =
        QString::fromStdWString(RainfallManager::Instance().getModelDefaultRainfall()).toStdString();
    auto viewModel = std::make_shared<storage::core::StorageVolumeRequiredViewModel>(modelCore->modelContext(), site,
                                                                                      true, 10.0, rainfall);
    auto helper = std::make_shared<WaterAssetViewModelHelper>(viewModel, ProjectSiteAsset, title,
                                                              [](const std::function<bool()>& edits) {
                                                                  // The edits run directly, with no undo step around
                                                                  // them, because no asset changes. Their own result
                                                                  // is passed on, and an empty function counts as
                                                                  // nothing stored.
                                                                  return edits && edits();
                                                              });
    panels->showPanelsAsync(*helper, {});
    m_helper = std::move(helper);
    return true;
}

} // namespace kvon
