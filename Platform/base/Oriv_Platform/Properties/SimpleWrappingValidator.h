#pragma once

// A validator that reports but never stops a value: for the side that shows
// a model's value, which must reach the view even when it is not valid (the
// view then shows the verdict).

#include <Oriv_Platform/Properties/SimpleAbstractValidator.h>

#include <functional>
#include <string>

namespace kvon::Platform::Properties {

class SimpleWrappingValidator : public SimpleAbstractValidator {
public:
    using Check = std::function<bool(const Dom&)>;
    using MessageFunction = std::function<std::string(State)>;

    // `isError`: a failed check is an error (else a warning).
    SimpleWrappingValidator(Check check, MessageFunction message, bool isError);
    ~SimpleWrappingValidator() override;

    State check(const Dom& value, bool& veto) override;
    std::string getMessage() const override;

private:
    Check m_check;
    MessageFunction m_message;
};

} // namespace kvon::Platform::Properties
