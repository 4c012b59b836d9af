#pragma once

// A 2-D drawing canvas over one view: a transparent widget that covers the
// view, follows its size and plays one movie of the movie layer, found by
// its file name ("Callouts.swf"). It goes with its view, or takes itself off
// the view when it ends first.
//
// Main thread only.

#include <QPointer>

#include <memory>
#include <string>

class QWidget;

namespace kvon {
class FlarexMovie;
class MovieRenderHost;
}

namespace kvon::uiplatform::overlay {

class Canvas2D {
public:
    // `transparentForInput`: the mouse goes through the canvas to the view.
    Canvas2D(QWidget* view, bool transparentForInput);
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    // Plays the movie registered under the path's file name in place of the
    // one playing; false, with a warning in the log and the old movie kept,
    // when no such movie exists or the view is gone.
    bool loadMovie(const std::string& fileName);
    // The playing movie; null before a load and once it is gone.
    FlarexMovie* movie() const;
    // The file name of the playing movie; empty without one.
    const std::string& movieName() const { return m_movieName; }

    QWidget* view() const { return m_view.data(); }
    // The widget over the view; null once the view is gone.
    QWidget* widget() const;

private:
    class Surface;

    QPointer<QWidget> m_view;
    QPointer<Surface> m_surface;
    std::unique_ptr<MovieRenderHost> m_host;
    std::string m_movieName;
};

} // namespace kvon::uiplatform::overlay
