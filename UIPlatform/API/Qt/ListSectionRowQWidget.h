#pragma once

// The Qt widget of a list-section row: a background frame holding the row's
// items side by side. It reports clicks while hovered and hover changes.

#include <QWidget>

#include <signals.h>

class QFrame;
class QHBoxLayout;

namespace kvon {

class ListSectionRowQWidget : public QWidget {
    Q_OBJECT

public:
    explicit ListSectionRowQWidget(QWidget* parent = nullptr);
    ~ListSectionRowQWidget() override;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isHovered() const { return m_hovered; }

    QFrame* backgroundFrame() const { return m_background; }
    QHBoxLayout* childrenHorizontalLayout() const { return m_childrenLayout; }

    void setVisible(bool visible) override;

    signals::signal<void()> rowClicked;
    signals::signal<void()> hoverChanged;
    signals::signal<void()> visibilityChanged;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QFrame* m_background = nullptr;
    QHBoxLayout* m_childrenLayout = nullptr;
    bool m_selected = false;
    bool m_hovered = false;
};

} // namespace kvon
