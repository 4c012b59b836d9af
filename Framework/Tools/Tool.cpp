#include "Tool.h"

namespace kvon {

struct Tool::State {
    bool suspended = true;
    IView* view = nullptr;
    Qt::MouseButton beginDragButton = Qt::LeftButton;
    Qt::KeyboardModifiers beginDragModifiers = Qt::NoModifier;
};

Tool::Tool(QObject* parent) : QObject(parent), m_state(std::make_unique<State>()) {}

Tool::~Tool() = default;

void Tool::attachView(IView* view)
{
    if (!view || view == m_state->view)
        return;
    detachView();
    setView(view);
    setSuspended(false);
}

void Tool::detachView()
{
    if (!m_state->view)
        return;
    setSuspended(true);
    setView(nullptr);
    Q_EMIT viewDetached(this);
}

IView* Tool::view() const
{
    return m_state->view;
}

bool Tool::suspended() const
{
    return m_state->suspended;
}

void Tool::setSuspended(bool suspended)
{
    m_state->suspended = suspended;
}

void Tool::becameActive() {}

Qt::MouseButton Tool::beginDragButton() const
{
    return m_state->beginDragButton;
}

void Tool::setBeginDragButton(Qt::MouseButton button)
{
    m_state->beginDragButton = button;
}

Qt::KeyboardModifiers Tool::beginDragModifiers() const
{
    return m_state->beginDragModifiers;
}

void Tool::setBeginDragModifiers(Qt::KeyboardModifiers modifiers)
{
    m_state->beginDragModifiers = modifiers;
}

void Tool::animate(double) {}

bool Tool::isOneShot()
{
    return false;
}

void Tool::cleanupOneShotAfterToolPopped() {}

bool Tool::isDragging()
{
    return false;
}

std::vector<Gizmo*> Tool::AllGizmos() const
{
    return {};
}

void Tool::setView(IView* view)
{
    m_state->view = view;
}

bool Tool::OnMouseButtonDown(QMouseEvent*)
{
    return false;
}

bool Tool::OnMouseButtonDoubleClick(QMouseEvent*)
{
    return false;
}

bool Tool::OnMousePosition(QMouseEvent*)
{
    return false;
}

bool Tool::OnMouseButtonUp(QMouseEvent*)
{
    return false;
}

bool Tool::OnMouseWheel(QWheelEvent*)
{
    return false;
}

bool Tool::OnKeyDown(QKeyEvent*)
{
    return false;
}

bool Tool::OnKeyUp(QKeyEvent*)
{
    return false;
}

bool Tool::OnTabletEvent(QTabletEvent*)
{
    return false;
}

void Tool::OnViewHasFocus() {}
void Tool::OnViewLostFocus() {}
void Tool::OnViewCursorEnter() {}
void Tool::OnViewCursorLeave() {}

bool Tool::OnMove3D(const SpaceMouseEvent&)
{
    return false;
}

} // namespace kvon
