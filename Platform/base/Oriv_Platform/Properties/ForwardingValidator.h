#pragma once

// A member of a validator group. It remembers the last value that came
// through it (the value it was given back when a change was refused) and lets
// its group judge that value together with those of the other members; the
// group's verdict is its state. Without a group every value is valid.

#include <Oriv_Platform/Properties/SimpleAbstractValidator.h>

#include <memory>
#include <string>

namespace kvon::Platform::Properties {

class AbstractValidatorGroup;

class ForwardingValidator : public SimpleAbstractValidator {
public:
    ForwardingValidator();
    ~ForwardingValidator() override;

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    // The group is held weakly: the group holds its members.
    std::shared_ptr<AbstractValidatorGroup> getGroup() const { return m_group.lock(); }
    void setGroup(const std::shared_ptr<AbstractValidatorGroup>& group) { m_group = group; }

    // The value the group judges for this member.
    const Dom& getValue() const { return m_value; }

    State check(const Dom& value, bool& veto) override;
    std::string getMessage() const override;

protected:
    void changeVetoed(const Property& source, const Property& target, const Dom& value) override;

private:
    std::string m_name;
    std::weak_ptr<AbstractValidatorGroup> m_group;
    Dom m_value;
    Dom m_previousValue;
    std::string m_message;
};

} // namespace kvon::Platform::Properties
