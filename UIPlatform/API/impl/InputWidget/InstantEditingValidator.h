#pragma once

// Judges a value while the user types, by sending it through the handler
// chains that guard the tool's targets; the value itself passes unchanged.
// Its state and message are those of the first chain that refused.

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleAbstractValidator.h>

#include <list>
#include <string>

namespace kvon::uiplatform::inputwidget {

class InstantEditingValidator : public kvon::Platform::Properties::SimpleAbstractValidator {
public:
    using Handlers = kvon::Platform::Properties::Property::Handlers;

    InstantEditingValidator();
    ~InstantEditingValidator() override;

    void addTargetHandlers(const Handlers& handlers) { m_targetHandlers.push_back(handlers); }
    std::string getMessage() const override;

protected:
    void changing(const kvon::Platform::Properties::Property& source,
                  const kvon::Platform::Properties::Property& target, const Dom& value, bool* veto,
                  const Dom*& newValue, std::unique_ptr<IContext>& context) override;

private:
    std::list<Handlers> m_targetHandlers;
    std::string m_message;
};

} // namespace kvon::uiplatform::inputwidget
