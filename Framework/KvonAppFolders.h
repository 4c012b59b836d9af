#pragma once

// The application's folders: resources, local library, tile cache, user
// data and cloud models, found at start-up in "settings.ini" and the
// settings stores and handed to the core-model manager; and the names of
// the log files. The application's folder operations delegate here and
// this calls back through the application's own (virtual) operations, so a
// derived application's folders count throughout.

#include <QString>

#include <string>

class QSettings;

namespace kvon {

class KvonApplication;
enum ServiceEnvironmentType : int; // <Oriv_ServiceFoundation/ServiceFoundation.h>

class KvonAppFolders {
public:
    explicit KvonAppFolders(KvonApplication& app)
        : m_app(app)
    {
    }

    // The stores read and written; null keeps nothing.
    void setSettings(QSettings* user, const QSettings* system)
    {
        m_user = user;
        m_system = system;
    }

    bool initializePaths();
    bool CreatePathAndSetValueUserSettings(const QString& key, const QString& path);

    QString GetAssetsDataPath() const;
    QString GetResourceDataPath() const;
    QString GetLocalLibraryDataPath() const;
    QString GetI18nResourceDataPath() const;
    QString GetUserDataPath() const;
    QString GetModelBasePath() const;
    QString GetCloudModelEnvPath(ServiceEnvironmentType environment) const;
    QString GetModelStoragePath(ServiceEnvironmentType environment, const std::wstring& name) const;
    QString GetUserDataSourcePath() const;
    QString GetUserSaveAsPath() const;
    QString GetAppDataPath() const;
    QString GetDefaultUserDataPath() const;
    QString GetDefaultCloudModelCachePath() const;
    QString GetDefaultTileCachePath() const;

    bool SetResourceDataPath(const QString& path);
    bool SetLocalLibraryDataPath(const QString& path);
    void SetLocalTileCachePath(const QString& path);
    void SetUserDataPath(const QString& path);
    void SetModelBasePath(const QString& path);
    void SetUserDataSourcePath(const QString& path);
    void SetUserSaveAsPath(const QString& path);

    QString GetAppLogPath() const;
    QString GenerateNewLogFileName(const QString& prefix, const QString& extension) const;
    QString GetAppLogFileName() const;

private:
    KvonApplication& m_app;
    QSettings* m_user = nullptr;
    const QSettings* m_system = nullptr;
    // Chosen on first request, then kept for the session.
    mutable QString m_appLogFileName;
};

} // namespace kvon
