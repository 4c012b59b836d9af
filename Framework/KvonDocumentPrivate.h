#pragma once

// The document's state, and the helpers of its concerns that the document
// owns: the deletion rules, the model export and the notifications of an
// undo's difference (Framework/FeatureOps/), and the open-time upgrades
// (Framework/Upgrade/).

#include <Framework/FeatureOps/FeatureDeleter.h>
#include <Framework/FeatureOps/ModelExporter.h>
#include <Framework/FeatureOps/UndoDiffProcessor.h>
#include <Framework/KvonDocument.h>
#include <Framework/Upgrade/ModelUpgrader.h>

#include <QMap>

namespace kvon {

class KvonDocument::Private {
public:
    explicit Private(KvonDocument& document) : deleter(document), exporter(document), undoDiff(document), upgrader(document) {}

    std::shared_ptr<KvonModel> model;
    std::shared_ptr<SelectionSet> selectionSet;
    std::shared_ptr<ThemingModel> themingModel;
    std::shared_ptr<TerrainShadingModel> terrainShadingModel;
    std::shared_ptr<PointCloudShadingModel> pointCloudShadingModel;
    QMap<int, QColor> highlightingColors;
    std::shared_ptr<ProposalHandler> proposalHandler;
    std::unique_ptr<TimelineModelQt> timeline;
    std::unique_ptr<TimelineDocAdapter> timelineDocAdapter;
    std::unique_ptr<TimelineViewAdapter> timelineViewAdapter;
    std::unique_ptr<BookmarkModel> bookmarks;
    std::unique_ptr<AppLayer::InteractionContext> interactionContext;
    bool updateGizmosDisabled = false;
    int64_t sessionHandler = 0;
    std::shared_ptr<BridgeFrameworkReactors> bridgeReactors;
    int catalogRefreshListener = 0;
    bool forcedReadOnly = false;
    QMetaObject::Connection rolledBackConnection;
    QMetaObject::Connection modelUndoCommittedConnection;

    FeatureDeleter deleter;
    ModelExporter exporter;
    UndoDiffProcessor undoDiff;
    ModelUpgrader upgrader;
};

} // namespace kvon
