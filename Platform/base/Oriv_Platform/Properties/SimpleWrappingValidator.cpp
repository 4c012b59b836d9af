/*
 * Judges a value with a supplied predicate and records the verdict in the base class, from which
 * getMessage later builds its text on request.
 */
#include <Oriv_Platform/Properties/SimpleWrappingValidator.h>

#include <utility>

namespace kvon::Platform::Properties {

SimpleWrappingValidator::SimpleWrappingValidator(Check check, MessageFunction message, bool isError)
    : SimpleAbstractValidator(isError)
    , m_check(std::move(check))
    , m_message(std::move(message))
{
}

SimpleWrappingValidator::~SimpleWrappingValidator() = default;

// The veto flag is left as it came, whatever the verdict.
IValidator::State SimpleWrappingValidator::check(const Dom& value, bool&)
{
    // With no check set, the value counts as valid.
    const State state = !m_check || m_check(value) ? Valid : failureState();
    setState(state);
    return state;
}

std::string SimpleWrappingValidator::getMessage() const
{
    const State state = getState();
    return state == Valid || !m_message ? std::string() : m_message(state);
}

} // namespace kvon::Platform::Properties
