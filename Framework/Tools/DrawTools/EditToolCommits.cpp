// EditTool's commits: an edit written to the model, the tiles it touched made again, and the leader of a selection kept.

#include <Framework/Tools/DrawTools/EditTool.h>

#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QCoreApplication>
#include <QPointer>
#include <QElapsedTimer>
#include <QTimer>

#include <utility>

namespace kvon {

BBox2d EditTool::localBoxToModel(const BBox2d& box) const
{
    const LocalCSTransforms* frame = localEditCS();
    if (!box.isValid() || !frame || !frame->isInitialized())
        return box;
    BBox2d model;
    for (const Vec2d& corner : {box.min, box.max, Vec2d(box.min.x, box.max.y), Vec2d(box.max.x, box.min.y)}) {
        const Vec3d p = frame->local2WorldPoint(Vec3d(corner.x, corner.y, 0.0));
        model.extend(Vec2d(p.x, p.y));
    }
    return model;
}

void EditTool::startCommit(const QString& name, const std::set<short>& classes, const ClassFeatureID& feature,
    bool synchronous, const wchar_t* task)
{
    KvonDocument* doc = document();
    if (!doc)
        return;
    const bool one = classes.empty() && feature.isValid();
    const uint64_t serial = ++m_commitSerial;
    const QPointer<EditTool> self(this);
    // The change signals between DisableUpdateGizmos and UpdateGizmos, so
    // the edit tool builds its gizmos once, after the changes (not again
    // when it built them since this commit started).
    auto signal = [doc, classes, feature, one, serial, self] {
        if (self && self->m_builtAfterCommit >= serial && self->hasLiveGizmos())
            self->m_skipCommitRebuild = true;
        UpdateGizmosDisabler disabler(doc);
        if (one)
            doc->SignalFeatureChanged(feature.classID, feature.featureID);
        else
            for (const short classID : classes)
                doc->SignalFeaturesChanged(classID);
    };
    if (synchronous) {
        EditCommitQueue::WaitFor(doc);
        doc->UndoCheckpoint(name, UndoType_Default);
        signal();
        return;
    }
    EditCommitQueue::Run(doc, task, [doc, name, signal] {
        doc->UndoCheckpoint(name, UndoType_Default);
        // The listeners are widgets and tools: they hear it on the document's
        // thread (dropped should the document go first).
        QMetaObject::invokeMethod(doc, signal, Qt::QueuedConnection);
    });
}

void EditTool::selectLeaderLater(KvonDocument* doc, const ClassFeatureID& leader, bool activeDocument)
{
    QObject* context = doc ? static_cast<QObject*>(doc) : QCoreApplication::instance();
    if (!context)
        return;
    // One held at a time: an earlier one is the older edit's, made now.
    runHeldLeader();
    ++m_pendingLeaders;
    const QPointer<EditTool> self(this);
    auto select = [doc, leader, activeDocument, self] {
        KvonDocument* target = doc;
        if (activeDocument) {
            KvonApplication* app = KvonApplication::Instance();
            target = app ? app->ActiveDocument() : nullptr;
        }
        const std::shared_ptr<SelectionSet> selection = target ? target->GetSelectionSet() : nullptr;
        if (selection)
            selection->combineFeature(SelectionSet::Replace, leader.classID, leader.featureID);
        if (!self)
            return;
        --self->m_pendingLeaders;
        // Nothing changed, so nothing built the gizmos the commit left to it.
        if (std::exchange(self->m_skippedForLeader, false))
            self->UpdateGizmos(true);
    };
    KvonView* view = View();
    BrivoGraphicsContext* gc = view ? view->graphicsContext() : nullptr;
    if (!gc) {
        QMetaObject::invokeMethod(context, select, Qt::QueuedConnection);
        return;
    }
    // The edited road and its junctions are shown first: their tiles, asked
    // for by this edit, are taken and drawn in a frame before the gizmo (its
    // toolbars and the frame it asks for) takes the main thread. A press or
    // key meanwhile, or a request that does not end, selects at once. Until
    // they are in, the view keeps the frame it shows (briefly): frames drawn
    // meanwhile would show the road where it was and take the processors
    // from the tiles' making.
    view->holdFramesForTiles(kTileHoldSeconds);
    const QPointer<QObject> guard(context);
    m_heldLeader = [guard, select] {
        if (guard)
            select();
    };
    const QPointer<KvonView> drawn(view);
    auto* wait = new QTimer(this);
    m_leaderWait = wait;
    QElapsedTimer since;
    since.start();
    auto frames = std::make_shared<int>(-1);
    QObject::connect(wait, &QTimer::timeout, this, [this, wait, guard, drawn, gc, since, frames] {
        if (wait != m_leaderWait)
            return;
        bool ready = !guard || !drawn || since.elapsed() > kLeaderWaitMs;
        if (!ready && *frames < 0 && gc->pendingTileMeshes() == 0) {
            *frames = drawn->renderedFrames();
            drawn->RenderLater();
        }
        if (!ready && *frames >= 0)
            ready = drawn->renderedFrames() > *frames || !drawn->isVisible();
        if (ready)
            runHeldLeader();
    });
    wait->start(2);
}

void EditTool::runHeldLeader()
{
    if (m_leaderWait) {
        m_leaderWait->deleteLater();
        m_leaderWait = nullptr;
    }
    if (std::function<void()> select = std::exchange(m_heldLeader, {}))
        select();
}

void EditTool::CommitAndRegen(
    const QString& name, const RegionMap& regions, bool transform, bool synchronous, const ClassFeatureID& leader)
{
    std::set<short> classes;
    for (const auto& entry : regions)
        classes.insert(entry.first);
    if (!transform) {
        CommitAndRegen(name, classes, regions, synchronous, leader);
        return;
    }
    RegionMap model;
    for (const auto& [classID, boxes] : regions)
        for (const BBox2d& box : boxes)
            model[classID].push_back(localBoxToModel(box));
    CommitAndRegen(name, classes, model, synchronous, leader);
}

void EditTool::CommitAndRegen(
    const QString& name, const std::set<short>& classes, const BBox2d& box, const ClassFeatureID& leader)
{
    ORIV_ASSERT_MAIN_THREAD();
    MarkGizmosDone();
    KvonDocument* doc = document();
    startCommit(name, classes, ClassFeatureID(), false);
    if (box.isValid()) {
        const BBox2d model = localBoxToModel(box);
        RegionMap regions;
        for (const short classID : classes)
            regions[classID].push_back(model);
        RegenRegions(&regions);
    }
    if (leader.featureID != -1)
        selectLeaderLater(doc, leader, true);
}

void EditTool::CommitAndRegen(const QString& name, const std::set<short>& classes, const RegionMap& regions,
    bool synchronous, const ClassFeatureID& leader)
{
    ORIV_ASSERT_MAIN_THREAD();
    MarkGizmosDone();
    KvonDocument* doc = document();
    startCommit(name, classes, ClassFeatureID(), synchronous);
    RegenRegions(&regions);
    if (leader.isValid())
        selectLeaderLater(doc, leader, false);
}

void EditTool::CommitAndRegen(const QString& name, short classID, int64_t featureID, const BBox2d& box)
{
    ORIV_ASSERT_MAIN_THREAD();
    MarkGizmosDone();
    startCommit(name, {}, ClassFeatureID(classID, featureID), false);
    if (box.isValid()) {
        RegionMap regions;
        regions[classID].push_back(localBoxToModel(box));
        RegenRegions(&regions);
    }
}

void EditTool::CommitAndRegen(
    const QString& name, short classID, int64_t featureID, const RegionMap& regions, bool synchronous)
{
    ORIV_ASSERT_MAIN_THREAD();
    MarkGizmosDone();
    startCommit(name, {}, ClassFeatureID(classID, featureID), synchronous);
    RegenRegions(&regions);
}

void EditTool::CommitAndRegen(const QString& name, const std::set<short>& changed, const BBox<2, double>& region)
{
    RegionMap regions;
    for (short classID : changed)
        regions[classID].push_back(region);
    CommitAndRegen(name, changed, regions, false, ClassFeatureID());
}

} // namespace kvon
