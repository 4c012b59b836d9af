#pragma once

// One group of floating panel windows snapped together, top to bottom.
// Shared by the tracking entries of its members; used by UStaq only.

#include <vector>

class QWidget;

namespace kvon {
namespace uiplatform {
namespace stack {

class MiniStack {
public:
    explicit MiniStack(QWidget* first);

    const std::vector<QWidget*>& panels() const { return m_panels; }

    // Puts `panel` right below (below == 1) or right above `target`.
    void insert(QWidget* panel, QWidget* target, int below);
    // Closes the gap `window` leaves; a group left with one member dissolves.
    void remove(QWidget* window);
    // Restacks the other members edge to edge around `window`.
    void followMove(QWidget* window);
    // Raises the members top to bottom.
    void raise();

private:
    int indexOf(const QWidget* window) const;

    std::vector<QWidget*> m_panels;
};

} // namespace stack
} // namespace uiplatform
} // namespace kvon
