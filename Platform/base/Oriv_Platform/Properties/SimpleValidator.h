#pragma once

// A validator made of functions. A value that fails the check is stopped and
// gives the error state (isError) or the warning state. The optional second
// check names a condition worth a warning that still lets the value pass
// (true means warn), for example a value below a design standard.

#include <Oriv_Platform/Properties/SimpleAbstractValidator.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon::Platform::Properties {

class SimpleValidator : public SimpleAbstractValidator {
public:
    using Check = std::function<bool(const Dom&)>;
    // Gives the message of a state that is not valid.
    using MessageFunction = std::function<std::string(State)>;

    static std::shared_ptr<SimpleValidator> Create(Check check, const std::string& message, bool isError);
    static std::shared_ptr<SimpleValidator> Create(Check check, MessageFunction message, bool isError);
    static std::shared_ptr<SimpleValidator> Create(Check check, Check warningCheck, MessageFunction message,
                                                   bool isError);

    SimpleValidator(Check check, Check warningCheck, MessageFunction message, bool isError);
    ~SimpleValidator() override;

    State check(const Dom& value, bool& veto) override;
    std::string getMessage() const override;

private:
    Check m_check;
    Check m_warningCheck;
    MessageFunction m_message;
};

} // namespace kvon::Platform::Properties
