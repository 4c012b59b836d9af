#pragma once

// Single values between Dom and QVariant, for the Qt-based drivers.

#include <Oriv_Json/Dom.h>

#include <QVariant>

namespace kvon {

QVariant DomToQVariant(const Dom& value);
Dom QVariantToDom(const QVariant& value);

} // namespace kvon
