#pragma once

// Draw-tool settings for tests, read from a real settings file written
// into the test's folder.

#include <Framework/Services/DrawToolSettings.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace drawtooltestsupport {

// Null when the file cannot be written or the settings do not load.
inline std::shared_ptr<kvon::DrawToolSettings> loadSettings(kvon::Database* db, const QString& path,
                                                            const QByteArray& json)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        return nullptr;
    file.close();
    bool skip = false;
    return std::shared_ptr<kvon::DrawToolSettings>(
        kvon::DrawToolSettings::LoadFromFile(db, path.toStdWString().c_str(), skip));
}

} // namespace drawtooltestsupport
