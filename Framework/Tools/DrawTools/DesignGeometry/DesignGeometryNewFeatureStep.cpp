#include "DesignGeometryNewFeatureStep.h"

#include <Framework/KvonDocument.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_FeatureUpdater/FeatureUpdateHandler.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>

#include <QMetaObject>
#include <QPointer>

namespace kvon {

void DesignGeometryNewFeatureStep::post(KvonDocument* document, Database* db, const std::set<ClassID>& classes)
{
    if (!document)
        return;
    QPointer<KvonDocument> guarded(document);
    QMetaObject::invokeMethod(
        document,
        [guarded, db, classes] {
            if (!guarded)
                return;
            guarded->UndoCheckpoint(QStringLiteral("New feature"), UndoType_Default);
            for (const ClassID id : classes)
                guarded->SignalFeaturesChanged(id);
            FeatureUpdate::FeatureUpdateHandlerManager::Instance()->runAfterStep(db);
        },
        Qt::QueuedConnection);
}

std::map<short, std::vector<BBox2d>> DesignGeometryNewFeatureStep::regions(const LocalCSTransforms* frame,
                                                                            const BBox2d& local,
                                                                            const std::set<ClassID>& classes)
{
    std::map<short, std::vector<BBox2d>> out;
    if (!local.isValid() || !frame)
        return out;
    const Vec3d a = frame->local2WorldPoint(Vec3d(local.min.x, local.min.y, 0.0));
    const Vec3d b = frame->local2WorldPoint(Vec3d(local.max.x, local.max.y, 0.0));
    BBox2d box;
    box.extend(Vec2d(a.x, a.y));
    box.extend(Vec2d(b.x, b.y));
    for (const ClassID id : classes)
        out[short(id)].push_back(box);
    return out;
}

} // namespace kvon
