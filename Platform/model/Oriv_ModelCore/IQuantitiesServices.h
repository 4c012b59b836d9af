#pragma once

#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <signals.h>

namespace kvon::ModelCore {

// Quantity take-off as the model core asks for it. Registered under this
// interface's type.
class IQuantitiesServices : public IDynamicServiceObject {
public:
    IQuantitiesServices();
    ~IQuantitiesServices() override;
    IQuantitiesServices(const IQuantitiesServices&) = delete;
    IQuantitiesServices& operator=(const IQuantitiesServices&) = delete;

    virtual bool isSuspended() const = 0;
    // Emits suspendedChanged, on the calling thread, when the value changes.
    virtual void setSuspended(bool suspended) = 0;

    signals::signal<void(bool)> suspendedChanged;
};

} // namespace kvon::ModelCore
