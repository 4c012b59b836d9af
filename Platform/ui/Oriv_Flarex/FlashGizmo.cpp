#include "FlashGizmo.h"

namespace kvon {

FlashGizmo::FlashGizmo(ICanvas* canvas, const std::wstring& movie, void*)
    : m_canvas(canvas)
    , m_movie(movie)
{
}

FlashGizmo::~FlashGizmo() = default;

bool FlashGizmo::CallActionScript(const char*, const Dom&, Dom* result)
{
    if (result)
        *result = Dom();
    return false;
}

bool FlashGizmo::IsInputTextfieldFocused() const
{
    return false;
}

ICanvas* FlashGizmo::canvas() const
{
    return m_canvas;
}

const std::wstring& FlashGizmo::movie() const
{
    return m_movie;
}

} // namespace kvon
