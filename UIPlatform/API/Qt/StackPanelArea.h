#pragma once

// The stack column's scroll area and the layout of the docked panels in
// it, in stack order. The panel widgets belong to their panels, never to
// the column.

#include <QPoint>

class QVBoxLayout;
class QWidget;
class StackQScrollArea;

namespace kvon {

class StackPanelArea {
public:
    // Builds the scroll area in `parent` and adds it to the parent's
    // layout; owned through Qt parentage.
    void build(QWidget* parent);

    StackQScrollArea* scrollArea() const { return m_scrollArea; }
    // The widget inside the scroll area that holds the panel layout.
    QWidget* contents() const { return m_contents; }

    // An inserted widget is left hidden: its panel shows it.
    void insert(int index, QWidget* widget);
    bool remove(QWidget* widget);
    void swap(int i, int j);
    int count() const;
    QWidget* at(int index) const;
    // Takes every panel widget out, without a parent.
    void releaseAll();

    // Whether `point` (in `column`'s coordinates) is on the visible
    // vertical scroll bar.
    bool scrollBarAt(const QWidget* column, const QPoint& point) const;

private:
    StackQScrollArea* m_scrollArea = nullptr;
    QWidget* m_contents = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
};

} // namespace kvon
