#pragma once

#include <Oriv_ModelCore/IQuantitiesServices.h>

#include <atomic>

namespace kvon {

// The framework's quantities service: whether quantity work is suspended
// (true until someone says otherwise).
class QuantitiesServicesImpl : public ModelCore::IQuantitiesServices {
public:
    bool isSuspended() const override;
    void setSuspended(bool suspended) override;

private:
    std::atomic<bool> m_suspended{true};
};

} // namespace kvon
