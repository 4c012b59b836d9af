#pragma once

// Base of the tip windows: a frameless tool-tip window that fades in, never
// takes the focus and, while shown, watches every event of the application
// to decide when to go away.

#include <UIPlatform/API/Qt/UIPlatformFadingQWindow.h>

#include <QLayout>
#include <QRect>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace kvon {

class TipBaseImpl : public uiplatform::qt::UIPlatformFadingQWindow {
    Q_OBJECT

public:
    // clickThrough: mouse input passes through the tip to what lies below.
    explicit TipBaseImpl(bool clickThrough);
    ~TipBaseImpl() override;

    // The tooltip and help-tip rules: a click, a wheel turn or a window
    // (de)activation closes the tip at once; a key or any leave starts the
    // fade-out; a mouse move keeps it only inside the anchor with no button
    // held. Never consumes an event.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shown, the tip filters the application's events; hidden, it stops.
    void setVisible(bool visible) override;

    // What the tip points at, in global coordinates.
    QRect getAnchor() const { return m_anchor; }
    void setAnchor(const QRect& anchor) { m_anchor = anchor; }

protected:
    // The form the text tips share: the root "verticalLayout" holding the
    // frame "m_Frame", whose "horizontalLayout" holds the label "m_Contents".
    QVBoxLayout* buildTextForm(QLayout::SizeConstraint constraint);

    QFrame* m_frame = nullptr;
    QLabel* m_contents = nullptr;

private:
    QRect m_anchor;
};

} // namespace kvon
