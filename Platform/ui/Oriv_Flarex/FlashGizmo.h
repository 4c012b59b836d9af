#pragma once

// A flat gizmo that plays a movie over a view's canvas. No Flash player
// exists on this platform: the gizmo plays the Qt movie registered under its
// movie's file name (FlarexMovieRegistry), and has no movie when none is.
// Calls into the movie go by function name; one the movie lacks fails with
// a warning in the log.
// Main thread only.

#include <Oriv_Flarex/MovieRenderHost.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_VisAPI/AGizmo2D.h>

#include <signals.h>

#include <QMetaObject>

#include <memory>
#include <string>

namespace kvon {

class FlarexMovie;
class ICanvas;

class FlashGizmo : public AGizmo2D {
public:
    // `logger` is the movie's trace sink; none is kept here.
    FlashGizmo(ICanvas* canvas, const std::wstring& movie, void* logger = nullptr);
    ~FlashGizmo() override;

    // Calls `function` of the movie with `arguments`; `result`, when given,
    // receives the movie's answer (null when it gives none). False, with a
    // warning in the log, when there is no movie or it has no such function.
    virtual bool CallActionScript(const char* function, const Dom& arguments, Dom* result = nullptr);
    // Whether a text field of the movie has the keyboard focus.
    virtual bool IsInputTextfieldFocused() const;
    // Lets the movie bring itself up to date (the application refreshed its
    // actions).
    virtual void SyncUI();
    // The canvas changed size: the movie is placed again.
    virtual void OnGeomChanged();

    bool IsGUI() const override;

    ICanvas* canvas() const;
    const std::wstring& movie() const;
    // The movie path as UTF-8.
    std::string GetSwfPath() const;
    // What plays the movie; null when no movie of that name exists here.
    MovieRenderHost* MovieHost() const;
    // The movie itself; null without one or once it is gone.
    FlarexMovie* Movie() const;

    // The cursor shape the movie asks for.
    signals::signal<void(MovieRenderHost::CursorShapeType)> CursorChanged;

private:
    ICanvas* m_canvas;
    std::wstring m_movie;
    std::unique_ptr<MovieRenderHost> m_host;
    QMetaObject::Connection m_cursorConnection;
};

} // namespace kvon
