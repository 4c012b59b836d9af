#pragma once

// Shows a pair of grades as "low - high" percentages: the row receives the display text, the model keeps the number.

#include <Oriv_Platform/Properties/IModificator.h>

namespace kvon {

class GradingRangeFormatter : public Platform::Properties::IModificator {
public:
    GradingRangeFormatter() = default;
    GradingRangeFormatter(const GradingRangeFormatter&) = default;
    GradingRangeFormatter& operator=(const GradingRangeFormatter&) = default;
    ~GradingRangeFormatter() override;

protected:
    void changing(const Platform::Properties::Property& source, const Platform::Properties::Property& target,
                  const Dom& value, bool* veto, const Dom*& newValue, std::unique_ptr<IContext>& context) override;
};

} // namespace kvon
