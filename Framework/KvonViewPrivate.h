#pragma once

// The view's state. The camera fits, the sky, the cursor read-out and the
// ground plane of an empty model are helpers of their own (Framework/View/);
// the view itself binds the document and keeps the highlighting in step.

#include <Framework/DragDropEventHandlers.h>
#include <Framework/KvonView.h>
#include <Framework/View/CameraFits.h>
#include <Framework/View/CursorReadout.h>
#include <Framework/View/PlaceholderGround.h>
#include <Framework/View/ViewSky.h>

#include <Oriv_TextRendering/QtTextRenderer.h>

#include <QMetaObject>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class KvonView::Private {
public:
    explicit Private(KvonView& view);

    KvonDocument* document = nullptr;
    DragDropEventHandlers dragDropEventHandlers;
    // The model's coordinate systems, for conversions of the view's points;
    // made when a document is bound and when the user system changes.
    std::shared_ptr<CRSHelper> crsHelper;
    std::shared_ptr<api::HighlightingManager> highlightingManager;
    std::shared_ptr<api::Themings> themings;
    std::vector<ClassFeatureID> pendingHighlights;
    std::string statusLine;
    bool linksEnabled = false;
    bool toolTipsEnabled = false;
    bool proximityEnabled = false;
    bool zoomToSelection = false;
    int defaultInteractionMode = 1;
    std::shared_ptr<SelectorManager> selectorManager;
    std::unique_ptr<HomeViewController> homeViewController;
    std::unique_ptr<SunAndSky> sunAndSky;
    WatermarksUi* watermarks = nullptr; // a child, deleted with the document's binding
    SpaceMouseDevice* spaceMouseDevice = nullptr; // a child, deleted with the view
    // The canvas's in-canvas texts and their styles (PostInitialize).
    std::shared_ptr<QtTextRenderer> textRenderer;
    std::vector<QMetaObject::Connection> documentConnections;

    PlaceholderGround ground;
    CameraFits fits;
    ViewSky sky;
    CursorReadout cursor;
};

} // namespace kvon
