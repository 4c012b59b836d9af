#include "Canvas2D.h"

#include <Oriv_Flarex/FlarexMovie.h>
#include <Oriv_Flarex/FlarexMovieRegistry.h>
#include <Oriv_Flarex/MovieRenderHost.h>
#include <Oriv_Platform/Log.h>

#include <QEvent>
#include <QWidget>

namespace kvon::uiplatform::overlay {

// Covers its view and lays its movie out again whenever the view's size
// changes.
class Canvas2D::Surface : public QWidget {
public:
    Surface(QWidget* view, bool transparentForInput)
        : QWidget(view)
    {
        setObjectName(QStringLiteral("OverlayDrawingCanvas"));
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents, transparentForInput);
        setGeometry(view->rect());
        view->installEventFilter(this);
    }
    MovieRenderHost* host = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            if (host)
                host->layout();
        }
        return QWidget::eventFilter(watched, event);
    }
};

Canvas2D::Canvas2D(QWidget* view, bool transparentForInput)
    : m_view(view)
{
    if (!view)
        return;
    m_surface = new Surface(view, transparentForInput);
    m_surface->show();
    m_surface->raise();
}

Canvas2D::~Canvas2D()
{
    // The movie first: the surface is its parent while it plays.
    m_host.reset();
    delete m_surface.data();
}

bool Canvas2D::loadMovie(const std::string& fileName)
{
    if (!m_surface) {
        KVON_LOG(Log::Warning, "The movie " << fileName << " cannot play: the canvas has no view");
        return false;
    }
    FlarexMovie* played = FlarexMovieRegistry::create(fileName);
    if (!played) {
        KVON_LOG(Log::Warning, "The movie " << fileName << " is not available");
        return false;
    }
    m_surface->host = nullptr;
    m_host = std::make_unique<MovieRenderHost>(played);
    m_movieName = FlarexMovieRegistry::movieName(fileName);
    m_surface->host = m_host.get();
    m_host->attach(m_surface.data());
    return true;
}

FlarexMovie* Canvas2D::movie() const
{
    return m_host ? m_host->movie() : nullptr;
}

QWidget* Canvas2D::widget() const
{
    return m_surface.data();
}

} // namespace kvon::uiplatform::overlay
