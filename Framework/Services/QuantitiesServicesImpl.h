#pragma once

#include <Oriv_ModelCore/IQuantitiesServices.h>

#include <Oriv_Data/ClassTypes.h>

#include <atomic>
#include <vector>

namespace kvon {

// The framework's quantities service: whether quantity work is suspended
// (true until someone says otherwise).
class QuantitiesServicesImpl : public ModelCore::IQuantitiesServices {
public:
    bool isSuspended() const override;
    void setSuspended(bool suspended) override;
    // Empty without a database.
    std::set<ClassFeatureID> quantityFeatures(Database* db, const BBox2d& box) const override;

    // The class types that take part in quantity take-off.
    static const std::vector<ClassType>& QuantityClassTypes();

private:
    std::atomic<bool> m_suspended{true};
};

} // namespace kvon
