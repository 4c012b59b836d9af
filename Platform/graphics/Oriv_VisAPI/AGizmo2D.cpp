/*
 * Show and Hide only flip a flag; by default the gizmo counts as user interface and paints
 * nothing.
 */
#include "AGizmo2D.h"

namespace kvon {

AGizmo2D::AGizmo2D() = default;

AGizmo2D::~AGizmo2D() = default;

void AGizmo2D::Show()
{
    m_shown = true;
}

void AGizmo2D::Hide()
{
    m_shown = false;
}

bool AGizmo2D::IsGUI() const
{
    return true;
}

void AGizmo2D::paint(QPainter&, int, int) const {}

} // namespace kvon
