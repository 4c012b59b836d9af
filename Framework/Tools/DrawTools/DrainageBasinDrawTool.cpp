/*
 * Reuses the generic drawing flow and replaces the step that turns a saved markup into features,
 * passing the markup's id to storage design.
 */
#include "DrainageBasinDrawTool.h"

#include <Framework/KvonView.h>
#include <Framework/Services/DrawToolSettings.h>

#include <Oriv_Generator/MarkupFeaturizer.h>
#include <Oriv_ModelCore/ModelStorage/IStorageDesignServices.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

DrainageBasinDrawTool::DrainageBasinDrawTool(const std::shared_ptr<DrawToolSettings>& settings, QObject* parent)
    : DrawTool(settings, parent)
{
}

bool DrainageBasinDrawTool::isBioretention() const
{
    // Missing settings count as a drainage basin.
    const std::shared_ptr<DrawToolSettings>& settings = Settings();
    return settings && settings->toolName() == L"Bioretention";
}

void DrainageBasinDrawTool::featurizeMarkup(const SavedMarkup& markup, const Dom&, std::vector<int64_t>& made)
{
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    const auto storage = DynamicServiceManager::getService<ModelCore::ModelStorage::IStorageDesignServices>();
    // Returning with made unchanged tells the caller that this markup gave no feature, so its
    // follow-up step is skipped.
    if (!db || !storage) {
        KVON_LOG(Log::Warning, "Storage design is not available: the drawn outline stays a markup.");
        return;
    }
    const std::vector<int64_t> rows = storage->featurizeMarkup(db, markup.first, isBioretention());
    // Rows are appended because the caller passes one list for all markups and compares its size
    // before and after.
    made.insert(made.end(), rows.begin(), rows.end());
}

QString DrainageBasinDrawTool::createUndoText() const
{
    return isBioretention() ? QStringLiteral("Add Bioretention") : QStringLiteral("Add Drainage Basin");
}

} // namespace kvon
