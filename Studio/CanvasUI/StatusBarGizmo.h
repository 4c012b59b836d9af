#pragma once

// The status bar along the bottom of a studio view: a strip of text that
// shows the view's status line (what tools write while the mouse moves).
// Main thread only.

#include <Oriv_Flarex/TextGizmo.h>

#include <string>

namespace kvon {

class KvonView;

class StatusBarGizmo : public TextGizmo {
public:
    explicit StatusBarGizmo(KvonView* view);
    ~StatusBarGizmo() override;

    // Takes the view's status line when it changed; always true.
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

private:
    std::string m_lastText;
    KvonView* m_view;
};

} // namespace kvon
