#pragma once

// QColor <-> Color. Kept apart from Color.h so that the math headers stay
// free of Qt; including this header needs Qt GUI.

#include <Oriv_Platform/Math/Color.h>

#include <QColor>

namespace kvon {

inline QColor toQColor(const Color& c)
{
    return QColor(c.r, c.g, c.b, c.a);
}

// An invalid QColor gives the default colour (all four bytes 0). Colours of
// other models (HSV, CMYK) are converted by Qt.
inline Color toColor(const QColor& c)
{
    if (!c.isValid())
        return Color();
    return Color(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                 static_cast<uint8_t>(c.blue()), static_cast<uint8_t>(c.alpha()));
}

} // namespace kvon
