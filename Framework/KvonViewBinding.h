#pragma once

// What the document and its model need of a document view, without knowing
// the widget: the view's side of the document's storyboards, its
// highlighting, its saved state and home view, its overview, and its
// graphics. The document view (KvonView) is one.
//
// Main thread only.

#include <memory>

namespace kvon {

namespace api {
class HighlightingManager;
}

class BrivoGraphicsContext;
class ICanvas;
class KvonView;
class TimelineViewAdapter;

class KvonViewBinding {
public:
    KvonViewBinding() = default;
    KvonViewBinding(const KvonViewBinding&) = delete;
    KvonViewBinding& operator=(const KvonViewBinding&) = delete;
    virtual ~KvonViewBinding();

    // The binding of a document view; null for null. (Defined with the view,
    // which knows that it is one.)
    static KvonViewBinding* Of(KvonView* view);
    // The binding of the application's active document view; null without
    // application, main window or active view.
    static KvonViewBinding* Active();

    // A new adapter through which a storyboard drives this view's camera.
    virtual std::unique_ptr<TimelineViewAdapter> makeTimelineViewAdapter() = 0;
    virtual std::shared_ptr<api::HighlightingManager> getHighlightingManager() const = 0;
    // Saves the model's home view point, then the sun and sky settings.
    virtual void saveState() = 0;
    // Reads the home view point from the model settings again.
    virtual void updateHomeCameraViewPoint() = 0;
    // An overview of the model's extent through the current navigation tool.
    virtual void ResetViewPoint() = 0;
    // Both null while the view has no graphics.
    virtual BrivoGraphicsContext* graphicsContext() const = 0;
    virtual ICanvas* renderCanvas() const = 0;
};

} // namespace kvon
