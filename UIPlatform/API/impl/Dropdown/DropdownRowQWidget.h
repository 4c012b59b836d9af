#pragma once

// The Qt frame of one drop-down row: spacer, items side by side, spacer.
// It tells the style sheets "isSelected" and "isHovered" (on itself and
// every widget inside) and reports presses of the left or right button.

#include <signals.h>

#include <QFrame>

class QHBoxLayout;
class QPushButton;

namespace kvon {

class DropdownRowQWidget : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int heightMultiplier READ heightMultiplier WRITE setHeightMultiplier)

public:
    explicit DropdownRowQWidget(QWidget* parent = nullptr);
    ~DropdownRowQWidget() override;

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }
    void setDisableHover(bool disable) { m_hoverDisabled = disable; }
    void setVisible(bool visible) override;
    QSize sizeHint() const override;

    int heightMultiplier() const { return m_heightMultiplier; }
    void setHeightMultiplier(int multiplier);

    QHBoxLayout* childrenLayout() const { return m_childrenLayout; }
    void hideSpacers();
    QPushButton* leftSpacer() const { return m_leftSpacer; }
    QPushButton* rightSpacer() const { return m_rightSpacer; }

    signals::signal<void()> clicked;
    signals::signal<void(bool)> selectedChanged;
    signals::signal<void()> hoveredChanged;
    signals::signal<void(bool)> visibilityChanged;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void writeState(const char* name, bool value);

    QHBoxLayout* m_childrenLayout = nullptr;
    QPushButton* m_leftSpacer = nullptr;
    QPushButton* m_rightSpacer = nullptr;
    bool m_selected = false;
    bool m_hovered = false;
    int m_heightMultiplier = -1;
    bool m_hoverDisabled = false;
};

} // namespace kvon
