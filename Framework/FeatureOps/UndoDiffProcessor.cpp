#include <Framework/FeatureOps/UndoDiffProcessor.h>

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonViewBinding.h>
#include <Framework/Proposals/ProposalHandler.h>
#include <Framework/SelectionSet.h>

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/ToolTipProcessor.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Oriv_Platform/ThreadCheck.h>

#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace kvon {

namespace {

bool undoDiffStartsWith(const std::wstring& text, const std::wstring& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

UndoDiffProcessor::UndoDiffProcessor(KvonDocument& document) : m_document(document) {}

void UndoDiffProcessor::process(const DiffStat& diff)
{
    ORIV_ASSERT_MAIN_THREAD();
    Q_EMIT m_document.UndoStarting();
    KvonModel* model = m_document.Model();
    if (!model)
        return;
    Database* db = model->Db();

    bool forceAreaRefresh = false;
    bool classNotified = false;
    {
        // Gizmos are brought up to date once, after the whole difference.
        struct GizmosSuspended {
            KvonDocument* doc;
            explicit GizmosSuspended(KvonDocument* document) : doc(document) { doc->SignalDisableUpdateGizmos(); }
            ~GizmosSuspended() { doc->SignalUpdateGizmos(); }
        } gizmosSuspended(&m_document);
        static const std::vector<fdo::Row> noRows;
        for (size_t i = 0; i < diff.classNames.size(); ++i) {
            const std::wstring& className = diff.classNames[i];
            if (db && db->GetClassType(className) == ClassType_PlatformTerrainOverlay) {
                model->dataSourceChanged.emit(true);
                forceAreaRefresh = true;
                continue;
            }
            std::set<std::wstring> dataSourceIds;
            model->DetectChangedDataResources(className, i < diff.rows.size() ? diff.rows[i] : noRows,
                                             dataSourceIds);
            if (!dataSourceIds.empty())
                model->dataResourcesChanged.emit(true, dataSourceIds);
            Q_EMIT m_document.FeaturesChanged(db ? db->GetClassID(className) : -1);
            classNotified = true;
        }
        if (classNotified)
            Q_EMIT m_document.UndoChangedFeatureClasses();
    }

    bool stylesChanged = false;
    bool rulesChanged = false;
    bool tooltipsChanged = false;
    bool settingsChanged = false;
    const std::wstring stylesPrefix = CONTENT_STYLES_PATH;
    const std::wstring overlaySettings = TerrainOverlaySupport::GetSettingsFileName();
    for (const std::wstring& path : diff.files) {
        if (undoDiffStartsWith(path, stylesPrefix)) {
            stylesChanged = true;
        } else if (undoDiffStartsWith(path, L"styles/Rules/")) {
            rulesChanged = true;
        } else if (undoDiffStartsWith(path, L"ClassTooltips/")) {
            tooltipsChanged = true;
        } else if (path == MODEL_SETTINGS_FILE) {
            settingsChanged = true;
        } else if (path == overlaySettings && KvonViewBinding::Active()) {
            TerrainOverlaySupport overlay(db, nullptr);
            overlay.applySettings(KvonViewBinding::Active()->renderCanvas(), m_document.GetSelectionSet().get());
        } else if (undoDiffStartsWith(path, UNVER_PATH)) {
            // Listeners of the unversioned folder name files from there.
            Q_EMIT m_document.FileChanged(path.substr(std::wcslen(UNVER_PATH)).c_str());
        } else {
            Q_EMIT m_document.FileChanged(path.c_str());
        }
    }

    MarrowUIWrapper* styles = model->GetStyleUIWrapper();
    if (stylesChanged && styles)
        styles->refreshStyles();
    if (rulesChanged && styles)
        styles->updateRuleExplorer();
    if (tooltipsChanged && db && db->GetToolTipProcessor())
        db->GetToolTipProcessor()->clearCache();
    if (settingsChanged) {
        if (model->reloadModelSettings())
            forceAreaRefresh = true;
        if (KvonViewBinding* view = KvonViewBinding::Active())
            view->updateHomeCameraViewPoint();
    }

    Q_EMIT m_document.UndoCommitted();

    if (ProposalHandler* proposals = m_document.GetProposalHandler())
        proposals->RefreshAffectedArea(&diff, forceAreaRefresh, true);
}

} // namespace kvon
