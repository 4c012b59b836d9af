#pragma once

// A gizmo that takes input events of its view before the view's tools do
// (a button over the scene). The view offers it each event; an event the
// sink takes goes no further.
//
// Main thread only.

class QEvent;

namespace kvon {

class IPlatformEventSink {
public:
    virtual ~IPlatformEventSink() = default;

    // True: the sink took the event.
    virtual bool OnPlatformEvent(QEvent* event) = 0;
};

} // namespace kvon
