#pragma once

// Texts the theming models (AThemingModel, ColorTableModel) and the theme
// properties dialog show for class ranges.

#include <QString>

namespace kvon {
namespace ThemingTexts {

// "<empty>", translated once when the library loads.
extern const QString EmptyValue;

// The text of a lower or upper range value or of a break value: the value
// itself, or "<empty>" when it has none.
QString RangeValueText(const QString& value);

} // namespace ThemingTexts
} // namespace kvon
