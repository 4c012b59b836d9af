#pragma once

// What plays one movie of a gizmo: it owns the movie widget and places it
// over the canvas widget that an online renderer gives it. The movie is a
// child of that widget while it is shown there and goes with the host.
//
// Main thread only.

#include <QMetaObject>
#include <QPointer>
#include <QSize>

class QWidget;

namespace kvon {

class FlarexMovie;

class MovieRenderHost {
public:
    // The mouse cursor shapes a movie asks for.
    enum CursorShapeType { Arrow = 0, PointingHand = 1, IBeam = 2 };

    // Takes `movie` (not null).
    explicit MovieRenderHost(FlarexMovie* movie);
    ~MovieRenderHost();
    MovieRenderHost(const MovieRenderHost&) = delete;
    MovieRenderHost& operator=(const MovieRenderHost&) = delete;

    // Null once the movie is gone (its canvas widget went first).
    FlarexMovie* movie() const;
    // Shows the movie over `canvas`, on top of what is there, at the place
    // the movie asks for; null takes it off its canvas and hides it.
    void attach(QWidget* canvas);
    QWidget* canvas() const;
    // Places the movie again for the canvas's present size.
    void layout();

private:
    QPointer<FlarexMovie> m_movie;
    QPointer<QWidget> m_canvas;
};

} // namespace kvon
