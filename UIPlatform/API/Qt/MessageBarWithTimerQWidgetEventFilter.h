#pragma once

// One application-wide event filter that tells the message bars when a main
// window was moved or resized, so that they follow it.

#include <signals.h>

#include <QObject>

namespace kvon {

class MessageBarWithTimerQWidgetEventFilter : public QObject {
    Q_OBJECT

public:
    // Creates the one instance and installs it on the application object,
    // unless it exists already or there is no application object.
    static void install();
    // Removes the instance from the application object and deletes it, if
    // there is one.
    static void uninstall();
    // The instance, or null outside install ... uninstall.
    static MessageBarWithTimerQWidgetEventFilter* Instance();

    signals::signal<void()> mainWindowGeometryChanged;

protected:
    // Never consumes an event.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MessageBarWithTimerQWidgetEventFilter();
    ~MessageBarWithTimerQWidgetEventFilter() override;
};

// The UI platform service calls these from its constructor and destructor
// (main thread only).
void installMessageBarFilter();
void removeMessageBarFilter();

} // namespace kvon
