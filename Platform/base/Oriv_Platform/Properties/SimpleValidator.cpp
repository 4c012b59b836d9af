#include <Oriv_Platform/Properties/SimpleValidator.h>

#include <utility>

namespace kvon::Platform::Properties {

std::shared_ptr<SimpleValidator> SimpleValidator::Create(Check check, const std::string& message, bool isError)
{
    return Create(std::move(check), MessageFunction([message](State) { return message; }), isError);
}

std::shared_ptr<SimpleValidator> SimpleValidator::Create(Check check, MessageFunction message, bool isError)
{
    return std::make_shared<SimpleValidator>(std::move(check), Check(), std::move(message), isError);
}

std::shared_ptr<SimpleValidator> SimpleValidator::Create(Check check, Check warningCheck, MessageFunction message,
                                                         bool isError)
{
    return std::make_shared<SimpleValidator>(std::move(check), std::move(warningCheck), std::move(message),
                                             isError);
}

SimpleValidator::SimpleValidator(Check check, Check warningCheck, MessageFunction message, bool isError)
    : SimpleAbstractValidator(isError)
    , m_check(std::move(check))
    , m_warningCheck(std::move(warningCheck))
    , m_message(std::move(message))
{
}

SimpleValidator::~SimpleValidator() = default;

IValidator::State SimpleValidator::check(const Dom& value, bool& veto)
{
    State state = Valid;
    if (m_check && !m_check(value)) {
        state = failureState();
        veto = true;
    } else if (m_warningCheck && m_warningCheck(value)) {
        state = Warning;
    }
    setState(state);
    return state;
}

std::string SimpleValidator::getMessage() const
{
    const State state = getState();
    return state == Valid || !m_message ? std::string() : m_message(state);
}

} // namespace kvon::Platform::Properties
