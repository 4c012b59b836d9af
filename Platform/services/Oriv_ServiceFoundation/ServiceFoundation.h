#pragma once

// The cloud-service foundation: sign-in state, the signed-in identity and
// the service environment. This machine has no network and no cloud
// account, so the foundation is always offline: nobody is signed in, a
// sign-in is not available and nothing is ever sent or received. It says
// so; it does not pretend.

#include <QObject>
#include <QString>

#include <memory>
#include <string>

class QSettings;
class QWidget;

namespace kvon {

class NetworkHandler;

// Which cloud deployment the application talks to; local copies of cloud
// models are kept apart per environment.
enum ServiceEnvironmentType : int {
    ServiceEnvironmentDev = 0,
    ServiceEnvironmentStaging = 1,
    ServiceEnvironmentProd = 2,
    ServiceEnvironmentDevProd = 3
};

// The signed-in user: texts 0 id, 1 display name, 2 user name, 3 and 4
// first and last name. Empty while nobody is signed in.
struct QuasilInfo {
    std::wstring texts[5];
    const std::wstring& id() const { return texts[0]; }
    const std::wstring& displayName() const { return texts[1]; }
    const std::wstring& userName() const { return texts[2]; }
    const std::wstring& firstName() const { return texts[3]; }
    const std::wstring& lastName() const { return texts[4]; }
};

// Which deployment the foundation talks to. Without a cloud client the
// application keeps its folders under the production environment's names.
class ServiceFoundationConfiguration {
public:
    ServiceEnvironmentType GetServiceEnvironmentType() const { return ServiceEnvironmentProd; }
};

// Names of the foundation's settings in the application's user settings.
namespace ServiceFoundationRegistryKey {
// Whether local models are offered beside cloud ones (bool, default true).
extern const char* const AllowLocalModels;
} // namespace ServiceFoundationRegistryKey

class ServiceFoundation : public QObject {
    Q_OBJECT

public:
    // Makes the process's foundation for the application's locale and user
    // settings, unless it exists. Main thread.
    static void Create(const QString& locale, QSettings* settings);
    // Destroys it (application shut-down); harmless without one. Pointers
    // from Instance are invalid afterwards.
    static void Destroy();
    // The process's foundation; with create, made (offline) on first use,
    // otherwise null until then. Any thread.
    static ServiceFoundation* Instance(bool create);

    // True: this build has no cloud service, so sign-in is not available.
    bool IsOffline() const;
    // False: there is no network connection to the cloud service here. The
    // flag (whether to check afresh) changes nothing offline.
    bool IsConnected(bool check) const;
    // Always false: there is no sign-in without the cloud service.
    bool IsLoginValid() const;
    // False: a sign-in that never happened cannot expire.
    bool IsLoginExpired() const;
    // The signed-in user's identity; empty while nobody is signed in.
    std::wstring GetQuasilId() const;
    // The signed-in user's record; empty texts while nobody is signed in.
    QuasilInfo GetQuasilInfo() const;
    const ServiceFoundationConfiguration& GetConfiguration() const;
    // Whether the internet and the cloud service can be reached: never here.
    NetworkHandler* GetNetworkHandler() const;

    // Signs the user in. Offline a sign-in is not available: logs so and
    // returns false without showing anything; LoggingIn and LoggedIn are
    // not emitted.
    bool Login(QWidget* parent);
    // Signs the user out. Offline nobody is signed in and the service
    // cannot be told: logs so and returns false; LoggedOut is not emitted.
    bool Logout();

    ~ServiceFoundation() override;
    ServiceFoundation(const ServiceFoundation&) = delete;
    ServiceFoundation& operator=(const ServiceFoundation&) = delete;

Q_SIGNALS:
    // A sign-in began / succeeded.
    void LoggingIn();
    void LoggedIn();
    // The signed-in session expired / the user signed out. Offline nobody is
    // signed in, so neither is ever raised.
    void Expired();
    void LoggedOut();

private:
    ServiceFoundation();

    ServiceFoundationConfiguration m_configuration;
    std::unique_ptr<NetworkHandler> m_networkHandler;
};

} // namespace kvon
