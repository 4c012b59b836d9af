#pragma once

// Bridge names made fit to name the folders of their analysis files.

#include <string>

namespace kvon::BridgeAnalysis {

// Replaces ~ # ^ * ? : " < > | / and \ by "_", and puts "_" in front of a
// name that begins with a reserved device name ("CON.", "COM1.", … in any
// case), so the name stays one plain file name on every system.
void makeFileNameSafe(std::wstring& name);

// True for an empty text and for one of printable ASCII only (U+0020 to U+007E).
bool isPrintableAscii(const std::wstring& text);

} // namespace kvon::BridgeAnalysis
