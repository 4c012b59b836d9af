#pragma once

// The process-wide property edit policies, one per feature class type; a
// class type without one of its own lets every column be edited.

#include <Framework/Policies/IPropertyEditPolicy.h>
#include <Framework/Policies/PolicySet.h>

#include <memory>

namespace kvon {

class PropertyEditPolicy : public PolicySet<IPropertyEditPolicy> {
public:
    // Created on first use and kept until the process ends.
    static std::shared_ptr<PropertyEditPolicy> Instance();

    PropertyEditPolicy();
    ~PropertyEditPolicy() override;

    // The installed handlers stay: libraries install theirs as they load.
    void configure() override {}
};

} // namespace kvon
