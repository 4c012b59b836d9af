#pragma once

// Whether a shared library whose file name contains `name` is mapped into
// this process: for tests that a feature brought in the library it loads on
// first use.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace oriv::test {

inline bool isLibraryMapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace oriv::test
