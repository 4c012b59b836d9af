#pragma once

#include <QString>

#include <chrono>
#include <functional>

class QApplication;

namespace oriv::test {

// The process's QApplication, made on first use (offscreen unless the
// environment says otherwise).
QApplication& app();
void destroyApp();

// The private home of this test process (XDG folders point below it).
QString homeDir();

// Processes Qt events until `done` answers true or the time is up.
bool waitFor(const std::function<bool()>& done,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

} // namespace oriv::test
