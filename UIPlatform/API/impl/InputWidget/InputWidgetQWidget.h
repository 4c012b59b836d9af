#pragma once

// The floating input window: a frameless tool window whose fields stand in
// one row. What no field takes travels on to the widget beneath it.

#include <signals.h>

#include <QToolBar>

namespace kvon {

class InputWidgetQWidget : public QToolBar {
    Q_OBJECT

public:
    explicit InputWidgetQWidget(QWidget* parent);
    ~InputWidgetQWidget() override;

    // The widget (outside this window) that covers most of the window's
    // corners and centre; null when none does.
    QWidget* findWidgetBeneath() const;

    signals::signal<void(bool)> activeWindowChanged;
    bool avoidMovedOverCursor = false;

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // True while an event is handed to the widget beneath; a widget that
    // sends it back must not start another round.
    bool m_forwarding = false;
};

} // namespace kvon
