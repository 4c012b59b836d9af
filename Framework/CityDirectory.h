#pragma once

// The paths of the local models of one folder. A model named N in the folder
// F is the database F/N.sqlite beside its files folder F/N.files/, which is
// also the model's version store; its unversioned folder lies inside the
// files folder. A small value: copy and assign freely.
//
// Any thread.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace kvon {

namespace api {
struct CityInfo;
}

class CityDirectory {
public:
    // Keeps the folder. A folder holding characters that a path may not hold
    // is not kept (the folder is empty then; a warning is logged).
    explicit CityDirectory(const QString& folder);

    QString cityDirectory() const;

    // True when the folder exists afterwards: made with its missing parents
    // when needed. False for an empty folder, and when a file is in the way.
    bool checkAndCreateCityDir() const;

    // The absolute path of the database of the model `name`: the folder, the
    // name and ".sqlite" (not added again when the name ends with it). Empty,
    // with an error line, when the model-name rule refuses the name.
    QString cityPath(const QString& name) const;
    // The absolute path of the model's files folder, "F/N.files/". `name` is
    // the model's base name and is used as given.
    QString filesFolder(const QString& name) const;
    // filesFolder(name) followed by the unversioned folder's name.
    QString unverFolder(const QString& name) const;

    // The model databases ("*.sqlite") of the folder, as full paths in name
    // order. The argument is not used.
    QStringList availableCityPaths(const QString& ignored) const;

    // Name, description and user coordinate system of the model at `path`;
    // false when it is no readable model.
    static bool cityInfo(api::CityInfo& info, const QString& path);
    // When the model `name` last changed, as ISO 8601 local time; empty
    // when there is no such model.
    QString modificationDate(const QString& name) const;
    // Bytes of the model `name` on disk (database and files folder).
    uint64_t sizeOnDisk(const QString& name) const;

private:
    QString m_folder;
};

} // namespace kvon
