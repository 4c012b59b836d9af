/*
 * Gives the water code access to the application: settings, change signals, model regeneration,
 * undo steps, selection, content library and markup layers. Most calls look up the active
 * document, model or view at that moment, and without it do nothing or return false, null or an
 * empty result. Selection notices, unit notices and markup layers share one helper object, created
 * when first needed and kept as long as the service. Edits run through a single function that
 * turns a successful callback into one undo step.
 */
#include "WaterUtilityServicesImpl.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Services/DrainageDesignUtils.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Framework/Services/WaterSelectionMarkups.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>

#include <Oriv_Application/ReleaseChannel.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DrainageBasin.h>
#include <Oriv_FeatureStore/Expression.h>

#include <Styles/StyleManager.h>

#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QCoreApplication>
#include <QSettings>

namespace kvon {

namespace {

// Null while there is no application; callers then use their defaults.
QSettings* waterUserSettings()
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

// The switches of the group "WaterAnalysis": read only when present, so an
// absent key (or no settings yet) gives the default.
bool waterAnalysisSwitch(const char* key, bool defaultValue)
{
    QSettings* settings = waterUserSettings();
    if (!settings)
        return defaultValue;
    bool value = defaultValue;
    // The group is state of the shared settings object: "PipeAnalysisEnabled" is read as
    // "WaterAnalysis/PipeAnalysisEnabled" until the group ends. Leaving without ending it would
    // put the prefix on the keys of later readers.
    settings->beginGroup(QStringLiteral("WaterAnalysis"));
    if (settings->contains(QLatin1String(key)))
        value = settings->value(QLatin1String(key)).toBool();
    settings->endGroup();
    return value;
}

// For keys outside the group. The default applies to an absent key and equally when there are no
// settings.
bool waterSetting(const char* key, bool defaultValue)
{
    QSettings* settings = waterUserSettings();
    return settings ? settings->value(QLatin1String(key), defaultValue).toBool() : defaultValue;
}

KvonDocument* waterActiveDocument()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocument() : nullptr;
}

// Shared by the reader and the writer of the folder, which must use the same key.
const char* const WaterCustomizedContentFolderKey = "Drainage_CustomizedContentFolder";

} // namespace

WaterUtilityServicesImpl::WaterUtilityServicesImpl() = default;

WaterUtilityServicesImpl::~WaterUtilityServicesImpl() = default;

// The result is UTF-8, so unit signs outside ASCII take more than one byte.
std::string WaterUtilityServicesImpl::formatValue(const double& value, UnitType type, bool withSuffix,
                                                  bool minimumPrecision, int precision) const
{
    return PropertyFormatStringUtils::getFormattedValue(value, type, withSuffix, minimumPrecision, precision)
        .toUtf8()
        .toStdString();
}

bool WaterUtilityServicesImpl::isShapeTypesExtended() const
{
    return waterAnalysisSwitch("ExtendShapeTypes", false);
}

bool WaterUtilityServicesImpl::isEntranceTypesExtended() const
{
    return waterAnalysisSwitch("ExtendEntranceTypes", false);
}

// The stored switch is the opposite of the answer: it says "disabled", so an absent key means that
// the catalog is enabled.
bool WaterUtilityServicesImpl::isCatalogContentEnabled() const
{
    return !waterSetting("CatalogContentDisabled", false);
}

bool WaterUtilityServicesImpl::isDebugPavementDrainage() const
{
    return waterSetting("isDebugPavementDrainage", false);
}

// Sends one signal for each class; without an active document nothing is sent.
void WaterUtilityServicesImpl::signalClassesChanged(const std::set<ClassID>& classes)
{
    if (KvonDocument* document = waterActiveDocument())
        for (const ClassID classID : classes)
            document->SignalFeaturesChanged(classID);
}

// Signals feature by feature in the given order; an id listed twice is signalled twice.
void WaterUtilityServicesImpl::signalFeaturesChanged(const std::vector<ClassFeatureID>& features)
{
    if (KvonDocument* document = waterActiveDocument())
        for (const ClassFeatureID& id : features)
            document->SignalFeatureChanged(id.classID, id.featureID);
}

// The regions go to the model unchanged, a null pointer included.
void WaterUtilityServicesImpl::regenerate(const std::map<short, std::vector<BBox2d>>* regions)
{
    KvonApplication* app = KvonApplication::Instance();
    if (KvonModel* model = app ? app->GetActiveModel() : nullptr)
        model->Generate(regions, false, false, false, false);
}

// Adds a subset for the filter below the class's item in the model explorer. Without a database, a
// filter or an explorer model it leaves the tree alone.
void WaterUtilityServicesImpl::addOutOfDateSubset(Database* database, const ClassID& classID,
                                                  const fdo::Expression* filter)
{
    if (!database || !filter)
        return;
    const ModelExplorer* explorer = ModelExplorer::Get();
    ModelExplorerModel* explorerModel = explorer ? explorer->model() : nullptr;
    if (!explorerModel)
        return;
    const QString className = QString::fromStdWString(database->GetDBClassName(classID));
    const QString filterText = QString::fromStdWString(filter->ToString());

    // One subset per filter: the features may be marked again and again.
    QModelIndex classItem;
    QList<QModelIndex> marked;
    // Filters are compared by their text, so two expressions that mean the same but are written
    // differently get a subset each.
    const auto sameFilter = [&filterText](const SubTypeItem& subset) { return subset.fdoExpression() == filterText; };
    // One search answers two questions: whether a subset with this filter exists, and where the
    // class's item is. An existing subset or a missing class item ends the call.
    if (WaterModelAPI::DrainageDesignUtils::findModelExplorerItems(explorerModel, className, sameFilter, classItem,
                                                                   marked)
        || !classItem.isValid())
        return;
    // Receives the index of the new subset, which is not needed further.
    QModelIndex added;
    explorerModel->newSubset(added, classItem, filterText, QCoreApplication::translate("ModelExplorer", "Out of date"),
                             true, {}, true);
}

std::wstring WaterUtilityServicesImpl::translate(const char* context, const char* sourceText) const
{
    return QCoreApplication::translate(context, sourceText).toStdWString();
}

bool WaterUtilityServicesImpl::isInletAnalysisEnabled() const
{
    return waterAnalysisSwitch("InletAnalysisEnabled", true);
}

bool WaterUtilityServicesImpl::isPipeAnalysisEnabled() const
{
    return waterAnalysisSwitch("PipeAnalysisEnabled", true);
}

bool WaterUtilityServicesImpl::isOutfallsEnabled() const
{
    return waterSetting("OutfallsEnabled", true);
}

// The view is asked for the height only once it has a canvas. The point is passed by reference to
// the view, so callers should keep a copy if they need the original.
bool WaterUtilityServicesImpl::findElevation(Vec3d& point) const
{
    KvonApplication* app = KvonApplication::Instance();
    const KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    return view && view->canvas() && view->findElevationLLH(point);
}

bool WaterUtilityServicesImpl::isRainfallManagerEnabled() const
{
    return waterAnalysisSwitch("RainfallManagerEnabled", true);
}

bool WaterUtilityServicesImpl::isDrainageBasinDesignEnabled(Database* database) const
{
    // Outside a preview build the database is not asked.
    return ReleaseChannel::IsPreviewBuild() && DrainageBasin::IsDrainageBasinDesignEnabled(database);
}

// Null when no style manager is active, so callers must test the result.
std::shared_ptr<ContentManagement::ContentLibrary> WaterUtilityServicesImpl::contentLibrary() const
{
    const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
    return styles ? styles->styleCache().library() : nullptr;
}

// Empty both when no folder was stored and when there are no settings.
std::wstring WaterUtilityServicesImpl::customizedContentFolder() const
{
    QSettings* settings = waterUserSettings();
    return settings ? settings->value(QLatin1String(WaterCustomizedContentFolderKey)).toString().toStdWString()
                    : std::wstring();
}

void WaterUtilityServicesImpl::setCustomizedContentFolder(const std::wstring& folder)
{
    if (QSettings* settings = waterUserSettings())
        settings->setValue(QLatin1String(WaterCustomizedContentFolderKey), QString::fromStdWString(folder));
}

// The same as recording a step, with a fixed name for it.
bool WaterUtilityServicesImpl::editDrainageStructures(const std::function<bool()>& edits)
{
    return recordUndoStep(L"Edit drainage structure", edits);
}

// The edits run at once, and only when there is a document with a model to record them in. If they
// return false no step is made. Otherwise the result is that of the checkpoint, so a false return
// does not tell whether the edits ran.
bool WaterUtilityServicesImpl::recordUndoStep(const std::wstring& text, const std::function<bool()>& edits)
{
    KvonDocument* document = waterActiveDocument();
    if (!document || !document->Model() || !edits || !edits())
        return false;
    return document->UndoCheckpoint(QString::fromStdWString(text), UndoType_Default);
}

bool WaterUtilityServicesImpl::selectFeature(const ClassFeatureID& feature)
{
    KvonDocument* document = waterActiveDocument();
    const auto selection = document ? document->GetSelectionSet() : nullptr;
    if (!selection || !feature.isValid())
        return false;
    // The selection is changed before the zoom, which works on the selection. Without an active
    // view the feature is still selected and the call returns true.
    selection->combineFeature(0, feature.classID, feature.featureID);
    KvonApplication* app = KvonApplication::Instance();
    if (KvonView* view = app ? app->ActiveDocumentView() : nullptr)
        view->ZoomToSelection();
    return true;
}

// Empty without a document or a selection set, so callers cannot tell that from an empty
// selection.
std::vector<ClassFeatureID> WaterUtilityServicesImpl::selectedFeatures() const
{
    std::vector<ClassFeatureID> ids;
    const KvonDocument* document = waterActiveDocument();
    if (const auto selection = document ? document->GetSelectionSet() : nullptr)
        selection->queryClassFeatureIDs(-1, ids);
    return ids;
}

// Created late because its constructor connects to the application at once, and without an
// application it would make no connections. The reference stays valid as long as the service
// lives.
WaterSelectionMarkups& WaterUtilityServicesImpl::selectionMarkups()
{
    if (!m_selectionMarkups)
        m_selectionMarkups = std::make_unique<WaterSelectionMarkups>();
    return *m_selectionMarkups;
}

signals::connection WaterUtilityServicesImpl::connectSelectionChanged(std::function<void(bool)> callback)
{
    return selectionMarkups().connect(std::move(callback));
}

signals::connection WaterUtilityServicesImpl::connectUnitsChanged(std::function<void()> callback)
{
    return selectionMarkups().connectUnits(std::move(callback));
}

// May create the helper, as connecting a callback does.
bool WaterUtilityServicesImpl::setMarkupLayer(const std::string& name, const std::vector<std::vector<Vec3d>>& lines,
                                              const Color& color)
{
    return selectionMarkups().setLayer(name, lines, color);
}

// Does not create the helper: without one there can be no layer to clear.
void WaterUtilityServicesImpl::clearMarkupLayer(const std::string& name)
{
    if (m_selectionMarkups)
        m_selectionMarkups->clearLayer(name);
}

// Asking for names does not create the helper either. Names come in the sorted order of the map's
// keys.
std::vector<std::string> WaterUtilityServicesImpl::markupLayers() const
{
    return m_selectionMarkups ? m_selectionMarkups->layerNames() : std::vector<std::string>();
}

} // namespace kvon
