#pragma once

// The movie layer over one studio view: hosts the movie gizmos (each playing
// one movie over the view, such as the heads-up display and the canvas
// toolbar) and the text gizmos (the status bar, the frame-rate read-out).
// It registers every hosted gizmo with the view's canvas, puts each movie
// on the view's online renderer, scales gizmos for the screen, passes size
// changes on, turns a movie's cursor request into the view's cursor, and
// lets every movie synchronise itself whenever the application refreshes
// its actions (through its hidden action "FlashUIUpdate").
//
// Gizmos still hosted when the host goes are deleted with it; a removed one
// goes back to its caller untouched. Main thread only.

#include <Oriv_Flarex/FlarexRenderCanvas.h>
#include <Oriv_Flarex/ICanvasCallback.h>

#include <signals.h>

#include <QPointer>

#include <memory>
#include <vector>

class QAction;

namespace kvon {

class BrivoView;
class FlarexOnlineRenderer;
class FlashGizmo;
class TextGizmo;

class CanvasUIHost : public ICanvasCallback {
public:
    explicit CanvasUIHost(BrivoView* view);
    ~CanvasUIHost() override;
    CanvasUIHost(const CanvasUIHost&) = delete;
    CanvasUIHost& operator=(const CanvasUIHost&) = delete;

    // Null and hosted gizmos are ignored.
    void AddGizmo(FlashGizmo* gizmo);
    void RemoveGizmo(FlashGizmo* gizmo);
    bool ContainsGizmo(FlashGizmo* gizmo) const;
    void AddText(TextGizmo* text);
    void RemoveText(TextGizmo* text);
    bool ContainsText(TextGizmo* text) const;

    void OnResetTargets(int width, int height) override;
    // 1 pointing hand, 2 I-beam, any other the arrow, on the view.
    void SetCursor(MovieRenderHost::CursorShapeType shape) override;

    // The hidden action whose refresh synchronises the movies.
    QAction* updateAction() const { return m_updateAction; }
    const FlarexRenderCanvas& renderCanvas() const { return m_renderCanvas; }

private:
    struct FlashEntry {
        FlashGizmo* gizmo;
        signals::connection cursor;
    };

    void CtorInit(double logicalDpi);
    void SyncUI();
    void Cleanup();

    QAction* m_updateAction = nullptr;
    QPointer<BrivoView> m_view;
    FlarexRenderCanvas m_renderCanvas;
    std::shared_ptr<FlarexOnlineRenderer> m_renderer;
    std::vector<FlashEntry> m_flashGizmos;
    std::vector<TextGizmo*> m_textGizmos;
};

} // namespace kvon
