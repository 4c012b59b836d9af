#pragma once

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <signals.h>

#include <set>

namespace kvon {
class Database;
}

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
    // The features of the quantity class types whose extents meet `box` (in
    // the database's coordinates), with the design road of each road row
    // that belongs to one.
    virtual std::set<ClassFeatureID> quantityFeatures(Database* db, const BBox2d& box) const = 0;

    signals::signal<void(bool)> suspendedChanged;
};

} // namespace kvon::ModelCore
