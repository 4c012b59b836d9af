#include <UIPlatform/API/impl/Stack/MiniStack.h>

#include <UIPlatform/API/impl/Stack/UStaq.h>

#include <QWidget>

namespace kvon {
namespace uiplatform {
namespace stack {

namespace {

// Moves a member where UStaq wants it; its move notification is then ours.
void miniStackPlace(QWidget* window, const QPoint& topLeft)
{
    if (window->pos() == topLeft)
        return;
    UStaq::Instance()->ignoreNextMove(window);
    window->move(topLeft);
}

} // namespace

MiniStack::MiniStack(QWidget* first)
    : m_panels{first}
{
}

int MiniStack::indexOf(const QWidget* window) const
{
    for (size_t i = 0; i < m_panels.size(); ++i)
        if (m_panels[i] == window)
            return static_cast<int>(i);
    return -1;
}

void MiniStack::insert(QWidget* panel, QWidget* target, int below)
{
    const int at = indexOf(target);
    if (at < 0 || !panel)
        return;
    m_panels.insert(m_panels.begin() + (below == 1 ? at + 1 : at), panel);
    for (QWidget* window : {panel, target})
        UStaq::NotifyGroupState(window, true, window == m_panels.front(), window == m_panels.back());
}

void MiniStack::remove(QWidget* window)
{
    const int at = indexOf(window);
    if (at < 0)
        return;
    if (m_panels.size() >= 3) {
        QPoint next = window->pos();
        for (size_t i = static_cast<size_t>(at) + 1; i < m_panels.size(); ++i) {
            QWidget* member = m_panels[i];
            miniStackPlace(member, next);
            next.ry() += member->frameGeometry().height();
        }
    }
    m_panels.erase(m_panels.begin() + at);
    UStaq::NotifyGroupState(window, false, true, true);

    if (m_panels.size() == 1) {
        // A group of one is no group: the last member leaves too.
        UStaq::Instance()->untrackPanel(m_panels.front());
    } else if (m_panels.size() > 1) {
        UStaq::NotifyGroupState(m_panels.back(), true, false, true);
        UStaq::NotifyGroupState(m_panels.front(), true, true, false);
    }
}

void MiniStack::followMove(QWidget* window)
{
    const int at = indexOf(window);
    if (at < 0)
        return;
    const QRect anchor = window->frameGeometry();
    QPoint up = anchor.topLeft();
    for (int i = at - 1; i >= 0; --i) {
        QWidget* member = m_panels[static_cast<size_t>(i)];
        up.ry() -= member->frameGeometry().height();
        miniStackPlace(member, up);
    }
    QPoint down(anchor.left(), anchor.top() + anchor.height());
    for (size_t i = static_cast<size_t>(at) + 1; i < m_panels.size(); ++i) {
        QWidget* member = m_panels[i];
        miniStackPlace(member, down);
        down.ry() += member->frameGeometry().height();
    }
}

void MiniStack::raise()
{
    // A copy: raising can make Qt deliver events that change the group.
    const std::vector<QWidget*> members = m_panels;
    for (QWidget* window : members)
        window->raise();
}

} // namespace stack
} // namespace uiplatform
} // namespace kvon
