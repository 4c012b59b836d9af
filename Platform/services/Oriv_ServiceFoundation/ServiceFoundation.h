#pragma once

// The cloud-service foundation: sign-in state, the signed-in identity and
// the service environment. This machine has no network and no cloud
// account, so the foundation is always offline: nobody is signed in and
// nothing is ever sent or received. It says so; it does not pretend.

#include <string>

namespace kvon {

// Which cloud deployment the application talks to; local copies of cloud
// models are kept apart per environment.
enum ServiceEnvironmentType : int {
    ServiceEnvironmentDev = 0,
    ServiceEnvironmentStaging = 1,
    ServiceEnvironmentProd = 2,
    ServiceEnvironmentDevProd = 3
};

class ServiceFoundation {
public:
    // The process's foundation; with create, made (offline) on first use,
    // otherwise null until then. Any thread.
    static ServiceFoundation* Instance(bool create);

    // Always false: there is no sign-in without the cloud service.
    bool IsLoginValid() const;
    // The signed-in user's identity; empty while nobody is signed in.
    std::wstring GetQuasilId() const;

    ServiceFoundation(const ServiceFoundation&) = delete;
    ServiceFoundation& operator=(const ServiceFoundation&) = delete;

private:
    ServiceFoundation();
    ~ServiceFoundation();
};

} // namespace kvon
