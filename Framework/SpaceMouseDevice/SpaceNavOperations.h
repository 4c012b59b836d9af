#pragma once

// The spacenav daemon's client calls, from the space navigator client library
// (libOriv_SpaceNavClient.so), loaded the first time a view asks for a 3-D
// mouse, so that start-up does not map libspnav.

namespace kvon {

// One event from the daemon: a motion of the six axes or a button.
struct SpaceNavEvent {
    enum Type { None = 0, Motion = 1, Button = 2 };
    int type = None;
    int x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
    int button = 0;
    bool press = false;
};

struct SpaceNavOperations {
    // As libspnav's: 0 on success for open/close/devUsbId, -1 on failure.
    int (*open)();
    int (*close)();
    int (*fd)();
    int (*protocol)();
    int (*devName)(char* buffer, int size);
    int (*devUsbId)(unsigned* vendor, unsigned* product);
    int (*setLed)(bool on);
    // > 0 with an event, 0 when none is waiting.
    int (*pollEvent)(SpaceNavEvent* event);
};

// The loaded table; null, with the reason logged as an error, when the library
// cannot be loaded.
const SpaceNavOperations* SpaceNavOperationsTable();

} // namespace kvon
