#pragma once

// A 2-D gizmo that plays a movie on a view's canvas. No movie player exists
// on this platform: the gizmo keeps its canvas and movie name, and every call
// into the movie fails, as it would for a movie that did not load.
// Main thread only.

#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon {

class ICanvas;

class FlashGizmo {
public:
    // `logger` is the movie's trace sink; none is kept here.
    FlashGizmo(ICanvas* canvas, const std::wstring& movie, void* logger = nullptr);
    virtual ~FlashGizmo();
    FlashGizmo(const FlashGizmo&) = delete;
    FlashGizmo& operator=(const FlashGizmo&) = delete;

    // Calls `function` of the movie with `arguments`; `result`, when given,
    // receives the movie's answer. False: no movie plays, so nothing answers.
    virtual bool CallActionScript(const char* function, const Dom& arguments, Dom* result = nullptr);
    // Whether a text field of the movie has the keyboard focus: never here.
    virtual bool IsInputTextfieldFocused() const;

    ICanvas* canvas() const;
    const std::wstring& movie() const;

private:
    ICanvas* m_canvas;
    std::wstring m_movie;
};

} // namespace kvon
