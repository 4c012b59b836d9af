/*
 * Splits an edit's commit into a part done at once, the regeneration, and a queued part that
 * carries copies of the text and feature ID plus a guarded document pointer.
 */
#include "JunctionPropertyCommit.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_ModelCore/IJunctionModel.h>
#include <Oriv_Platform/MainThread.h>

#include <QPointer>
#include <QString>

#include <map>
#include <vector>

namespace kvon {

void JunctionPropertyCommit::Commit(KvonDocument* document, const std::shared_ptr<ModelCore::IJunctionModel>& junction,
                                    const BBox2d& changed, const std::string& propertyName)
{
    if (!document || !junction)
        return;
    const ClassFeatureID id = junction->id();
    KvonModel* model = document->Model();
    if (model && !changed.isEmpty()) {
        std::map<short, std::vector<BBox2d>> regions;
        // Regions are grouped by class ID. The affected road areas join the same map, so one
        // Generate call covers the junction together with its roads.
        regions[short(id.classID)].push_back(changed);
        // Its roads are cut back to its new edge.
        JunctionCutBacks::AddRoadRegions(model->Db(), JunctionCutBacks::RoadsOf(model->Db(), id), regions);
        model->Generate(&regions, false, false, false, false);
    }
    const QString text = QStringLiteral("Change Junction Property: %1").arg(QString::fromStdString(propertyName));
    // Becomes null if the document is destroyed before the queued call runs; then neither the
    // checkpoint nor the signal is made.
    QPointer<KvonDocument> target = document;
    MainThread::InvokeAsync([target, text, id] {
        if (!target)
            return;
        target->UndoCheckpoint(text, UndoType_Default);
        target->SignalFeatureChanged(id.classID, id.featureID);
    });
}

} // namespace kvon
