/*
 * Turns a schema version into dotted text and back: reading takes one to three parts and sets the
 * caller's value only when each part is a whole number from 0 up, so "2.1" gives 2.1.0 and "2.x"
 * gives false.
 */
#include <Oriv_Data/ClassTypes.h>

#include <QString>
#include <QStringList>

namespace kvon {

std::string DbVersion::toString() const
{
    return std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
}

bool DbVersion::fromString(const std::string& text, DbVersion& out)
{
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char('.'));
    if (parts.isEmpty() || parts.size() > 3)
        return false;
    int32_t v[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int n = parts[i].toInt(&ok);
        if (!ok || n < 0)
            return false;
        v[i] = n;
    }
    out = DbVersion(v[0], v[1], v[2]);
    return true;
}

} // namespace kvon
