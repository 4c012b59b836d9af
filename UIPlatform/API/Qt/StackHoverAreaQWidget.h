#pragma once

// The thin strip that stands in for an auto-hidden, docked stack column at
// the same place in the root widget's layout; pointing at it brings the
// column back. It is styled by the stack's own style sheet.

#include <signals.h>

#include <QWidget>

#include <memory>

class QPushButton;

namespace kvon {

namespace uiplatform::widget {
class Widget;
}

class StackHoverAreaQWidget : public QWidget {
    Q_OBJECT

public:
    // Added, hidden, at the end of the root widget's layout when it has one.
    explicit StackHoverAreaQWidget(std::shared_ptr<uiplatform::widget::Widget> root);
    ~StackHoverAreaQWidget() override;

    bool isHovered() const { return m_hovered; }

    // Resized, shown or hidden.
    signals::signal<void()> hoverStripChanged;
    signals::signal<void()> hoverEntered;
    signals::signal<void()> hoverLeft;

protected:
    bool event(QEvent* event) override;

private:
    std::shared_ptr<uiplatform::widget::Widget> m_root;
    bool m_hovered = false;
};

} // namespace kvon
