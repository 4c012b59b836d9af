/*
 * Turns a movie path into a playing widget and passes calls, refreshes and size changes on to it.
 * The constructor asks the registry for the movie and, when it gets one, wraps it in a host that
 * owns it. Without a movie the gizmo still exists, but calls fail and refreshes do nothing.
 * Callers go through Movie() and check it each time, because the widget can be destroyed before
 * the gizmo.
 */
#include "FlashGizmo.h"

#include "FlarexMovie.h"
#include "FlarexMovieRegistry.h"

#include <Oriv_Platform/Log.h>

#include <QApplication>
#include <QLineEdit>
#include <QString>

namespace kvon {

FlashGizmo::FlashGizmo(ICanvas* canvas, const std::wstring& movie, void*)
    : m_canvas(canvas)
    , m_movie(movie)
{
    if (FlarexMovie* played = FlarexMovieRegistry::create(GetSwfPath())) {
        m_host = std::make_unique<MovieRenderHost>(played);
        // The lambda captures this and the connection has no receiver object whose end would cut
        // it, so the handle is kept for the destructor.
        m_cursorConnection = QObject::connect(played, &FlarexMovie::cursorRequested, [this](int shape) {
            // Only the shapes there are: anything else is the arrow.
            const MovieRenderHost::CursorShapeType known =
                shape == MovieRenderHost::PointingHand ? MovieRenderHost::PointingHand
                : shape == MovieRenderHost::IBeam      ? MovieRenderHost::IBeam
                                                       : MovieRenderHost::Arrow;
            CursorChanged.emit(true, known);
        });
    }
}

FlashGizmo::~FlashGizmo()
{
    // m_host, and the movie with it, is destroyed after this body; a cursor request raised then
    // must not reach a gizmo already half gone.
    QObject::disconnect(m_cursorConnection);
    CursorChanged.disconnect_all(false);
}

bool FlashGizmo::CallActionScript(const char* function, const Dom& arguments, Dom* result)
{
    // Cleared first, so a failed call does not leave an old answer behind.
    if (result)
        *result = Dom();
    FlarexMovie* played = Movie();
    if (function && played && played->callFunction(function, arguments, result))
        return true;
    KVON_LOG(Log::Warning, "The movie " << GetSwfPath() << " has no function " << (function ? function : "")
                                        << (played ? "" : ": the movie is not available"));
    return false;
}

bool FlashGizmo::IsInputTextfieldFocused() const
{
    const FlarexMovie* played = Movie();
    const QWidget* focus = QApplication::focusWidget();
    // Focus is application-wide, so the field must also lie inside this movie.
    return played && focus && qobject_cast<const QLineEdit*>(focus) && played->isAncestorOf(focus);
}

void FlashGizmo::SyncUI()
{
    if (FlarexMovie* played = Movie())
        played->syncUI();
}

void FlashGizmo::OnGeomChanged()
{
    if (m_host)
        m_host->layout();
}

bool FlashGizmo::IsGUI() const
{
    return true;
}

ICanvas* FlashGizmo::canvas() const
{
    return m_canvas;
}

const std::wstring& FlashGizmo::movie() const
{
    return m_movie;
}

std::string FlashGizmo::GetSwfPath() const
{
    return QString::fromStdWString(m_movie).toStdString();
}

MovieRenderHost* FlashGizmo::MovieHost() const
{
    return m_host.get();
}

FlarexMovie* FlashGizmo::Movie() const
{
    return m_host ? m_host->movie() : nullptr;
}

} // namespace kvon
