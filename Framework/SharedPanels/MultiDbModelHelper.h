#pragma once

#include <Framework/SharedPanels/DbModelHelper.h>

namespace kvon {

// The stack's view model while several database classes are selected.
class MultiDbModelHelper : public DbModelHelper {
public:
    MultiDbModelHelper();
    ~MultiDbModelHelper() override;

    bool hasData() const override;
    bool isMultiFeatureMode();
};

} // namespace kvon
