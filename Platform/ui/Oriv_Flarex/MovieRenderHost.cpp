/*
 * Shares a movie widget's lifetime with Qt's parent-child tree: the host deletes the movie, but a
 * canvas destroyed first takes it along and the QPointer turns null.
 */
#include "MovieRenderHost.h"

#include "FlarexMovie.h"

namespace kvon {

MovieRenderHost::MovieRenderHost(FlarexMovie* movie)
    : m_movie(movie)
{
}

MovieRenderHost::~MovieRenderHost()
{
    delete m_movie.data();
}

FlarexMovie* MovieRenderHost::movie() const
{
    return m_movie.data();
}

void MovieRenderHost::attach(QWidget* canvas)
{
    m_canvas = canvas;
    if (!m_movie)
        return;
    if (!canvas) {
        m_movie->hide();
        m_movie->setParent(nullptr);
        return;
    }
    if (m_movie->parentWidget() != canvas)
        m_movie->setParent(canvas);
    // Placed before it is shown, so it does not appear at its old geometry.
    layout();
    m_movie->show();
    m_movie->raise();
}

QWidget* MovieRenderHost::canvas() const
{
    return m_canvas.data();
}

void MovieRenderHost::layout()
{
    if (!m_movie || !m_canvas)
        return;
    m_movie->setGeometry(m_movie->placement(m_canvas->size()));
}

} // namespace kvon
