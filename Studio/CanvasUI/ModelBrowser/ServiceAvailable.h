#pragma once

#include <Framework/FeatureOps/IFeatureOpCheckSingleton.h>

namespace kvon {

// Passes while the cloud service can be reached. This build's cloud
// foundation is offline, so the check fails and never changes; the home
// screen then shows what it knows without asking the service.
class ServiceAvailable : public IFeatureOpCheckSingleton<ServiceAvailable, IFeatureOpCheck> {
protected:
    ServiceAvailable() = default;
    ~ServiceAvailable() override = default;

private:
    friend class IFeatureOpCheckSingleton<ServiceAvailable, IFeatureOpCheck>;
    ServiceAvailable(const ServiceAvailable&) = delete;
    ServiceAvailable(ServiceAvailable&&) = delete;

    void initImpl() override;
};

} // namespace kvon
