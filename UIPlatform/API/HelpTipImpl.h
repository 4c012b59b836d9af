#pragma once

// The help tip: hosts a whole UI widget in a frame with an arrow on its
// right side that points at a point on the screen.

#include <UIPlatform/API/TipBaseImpl.h>

#include <QPoint>

#include <memory>

class QFrame;
class QPushButton;

namespace kvon::uiplatform::widget {
class Widget;
}

namespace kvon {

class HelpTipImpl : public TipBaseImpl {
    Q_OBJECT

public:
    explicit HelpTipImpl(bool clickThrough);
    ~HelpTipImpl() override;

    // Hosts `content` (taken over) in place of the current one; null keeps
    // the current one. Then shows the tip with its right edge at `point`.
    void showHelpTip(const QPoint& point, const QRect& anchor, std::unique_ptr<uiplatform::widget::Widget> content);
    // Hiding also destroys the hosted widget.
    void setVisible(bool visible) override;

    const uiplatform::widget::Widget* getContent() const { return m_content.get(); }

protected:
    // Keeps the arrow at the remembered point when the size changes.
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(const QPoint& point);
    void dropContent();

    QFrame* m_contentFrame = nullptr;
    QFrame* m_rightFrame = nullptr;
    QPushButton* m_rightPositioner = nullptr;
    QPushButton* m_rightAnchor = nullptr;

    std::unique_ptr<uiplatform::widget::Widget> m_content;
    QPoint m_point;
    bool m_hasPoint = false;
};

} // namespace kvon
