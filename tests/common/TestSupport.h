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

// The root of the checkout the tests were built from (shipped data, samples).
QString sourceRoot();

// How long a test waits for what must happen before it calls it a hang:
// generous, since a loaded machine is slow, and reached only by a failing
// test. Never a measure of speed.
constexpr std::chrono::milliseconds hangTimeout{60000};
constexpr int hangTimeoutMs = int(hangTimeout.count());

// Processes Qt events until `done` answers true or the time is up.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = hangTimeout);

} // namespace oriv::test
