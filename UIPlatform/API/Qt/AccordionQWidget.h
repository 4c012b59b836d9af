#pragma once

// A container for one content widget that is either open (the content at its
// natural size) or closed (no extent along its axis) and animates between the
// two through its "accordionSize" property.

#include <QEasingCurve>
#include <QSize>
#include <QWidget>

class QPropertyAnimation;

namespace kvon::uiplatform::qt {

class AccordionQWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QSize accordionSize READ accordionSize WRITE setAccordionSize)
    Q_PROPERTY(Direction accordionDirection READ accordionDirection WRITE setAccordionDirection)

public:
    // Bits 0 and 1: the axis (1 horizontal, 2 vertical, 3 both); 4 anchors
    // the content at the right edge, 8 at the bottom edge.
    enum Direction {
        none = 0,
        horizontal = 1,
        vertical = 2,
        anchorRight = 4,
        anchorBottom = 8,
        toTheLeft = 1,
        toTheRight = 5,
        upwards = 2,
        downwards = 10,
        toTheLeftUpwards = 3,
        totheLeftDownwards = 11,
        toTheRightUpwards = 7,
        toTheRightDownwards = 15,
        both = 3,
        anchorBottomRight = 12,
    };
    Q_ENUM(Direction)

    AccordionQWidget(QWidget* parent, Direction direction);
    ~AccordionQWidget() override;

    Direction accordionDirection() const { return m_direction; }
    void setAccordionDirection(Direction direction);
    QSize accordionSize() const { return m_accordionSize; }
    void setAccordionSize(const QSize& size);

    QSize sizeHint() const override { return m_accordionSize; }
    QSize minimumSizeHint() const override { return collapsedSize(); }

    // The first direct child widget, or null.
    QWidget* content() const;
    QSize expandedSize() const;
    QSize collapsedSize() const;
    void expand();
    void collapse();
    // How far open: 0 closed, 1 open.
    double scale() const;
    // Prepares `animation` to open or close this accordion; does not start it.
    void animate(QPropertyAnimation& animation, bool open, int duration, QEasingCurve::Type easing);

protected:
    QSize contentSize() const;
    virtual void doLayout(const QSize& size);
    virtual void adjustContents(const QSize& size);
    void resizeEvent(QResizeEvent* event) override;

private:
    int axis() const { return static_cast<int>(m_direction) & 3; }

    QSize m_accordionSize{-1, -1};
    Direction m_direction;
};

} // namespace kvon::uiplatform::qt
