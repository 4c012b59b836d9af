#pragma once

// A validator group judged by one function over its members.

#include <Oriv_Platform/Properties/AbstractValidatorGroup.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon::Platform::Properties {

class SimpleValidatorGroup : public AbstractValidatorGroup {
public:
    // Answers whether the members' values (ForwardingValidator::getValue)
    // are valid together; fills the message when they are not.
    using Check = std::function<bool(const Validators& validators, std::string& message)>;

    // `isError`: a failed check is an error (else a warning).
    static std::shared_ptr<SimpleValidatorGroup> Create(Check check, bool isError);

    SimpleValidatorGroup(Check check, bool isError);
    ~SimpleValidatorGroup() override;

    IValidator::State validate(std::string& message) const override;

private:
    Check m_check;
    bool m_isError;
};

} // namespace kvon::Platform::Properties
