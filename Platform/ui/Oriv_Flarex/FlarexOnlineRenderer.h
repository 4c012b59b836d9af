#pragma once

// Plays the movies of one canvas: each movie host added is shown over the
// canvas's view widget, the last added on top. One renderer serves a
// canvas's view; all who ask for it share it, and it ends with its last holder.
//
// Main thread only.

#include <QPointer>

#include <memory>
#include <vector>

class QWidget;

namespace kvon {

class FlarexRenderCanvas;
class MovieRenderHost;

class FlarexOnlineRenderer {
public:
    // The renderer of the canvas's view, made when there is none (or, with
    // `create` false, empty then).
    static std::shared_ptr<FlarexOnlineRenderer> GetOrCreate(FlarexRenderCanvas& canvas, bool create);

    explicit FlarexOnlineRenderer(QWidget* canvasWidget);
    ~FlarexOnlineRenderer();
    FlarexOnlineRenderer(const FlarexOnlineRenderer&) = delete;
    FlarexOnlineRenderer& operator=(const FlarexOnlineRenderer&) = delete;

    // Shows the host's movie over the canvas; once per host.
    void add(MovieRenderHost* host);
    // Takes the host's movie off the canvas; nothing when it was not added.
    void remove(MovieRenderHost* host);
    bool contains(const MovieRenderHost* host) const;
    // Places every movie again (the canvas changed size).
    void layout();

private:
    QPointer<QWidget> m_canvasWidget;
    std::vector<MovieRenderHost*> m_hosts;
};

} // namespace kvon
