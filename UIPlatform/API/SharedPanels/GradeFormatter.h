#pragma once

// Shows a grade ratio as a percentage: the row receives the display text, the model keeps the number.

#include <Oriv_Platform/Properties/IModificator.h>

namespace kvon {

class GradeFormatter : public Platform::Properties::IModificator {
public:
    GradeFormatter() = default;
    GradeFormatter(const GradeFormatter&) = default;
    GradeFormatter& operator=(const GradeFormatter&) = default;
    ~GradeFormatter() override;

protected:
    void changing(const Platform::Properties::Property& source, const Platform::Properties::Property& target,
                  const Dom& value, bool* veto, const Dom*& newValue, std::unique_ptr<IContext>& context) override;
};

} // namespace kvon
