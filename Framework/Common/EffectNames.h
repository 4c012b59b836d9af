#pragma once

// Graphics effect names. Hand-built shapes carry the solid-colour effect with
// a colour of their own. Each including source file holds its own copy.

#include <string>

namespace kvon {
namespace Effects {

static const std::wstring NoEffect = L"";
static const std::wstring SolidColorEffect = L"SolidColorEffect";

} // namespace Effects
} // namespace kvon
