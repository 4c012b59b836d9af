#pragma once

// Validators that judge their values together (for example a height that
// may be negative only while another row says it is absolute). Members are
// forwarding validators, found by name; each change of a member's value asks
// the group for its verdict.

#include <Oriv_Platform/Properties/IValidator.h>

#include <map>
#include <memory>
#include <string>

namespace kvon::Platform::Properties {

class ForwardingValidator;

class AbstractValidatorGroup {
public:
    using Validators = std::map<std::string, std::shared_ptr<ForwardingValidator>>;

    AbstractValidatorGroup();
    virtual ~AbstractValidatorGroup();

    // Adds the validator under its name, replacing a member of that name.
    // The caller also gives the validator the group (setGroup).
    void addValidator(const std::shared_ptr<ForwardingValidator>& validator);
    const Validators& getValidators() const { return m_validators; }

    // The verdict over the members' current values; fills `message` when it
    // is not valid.
    virtual IValidator::State validate(std::string& message) const = 0;

private:
    Validators m_validators;
};

} // namespace kvon::Platform::Properties
