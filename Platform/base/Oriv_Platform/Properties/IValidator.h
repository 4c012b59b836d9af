#pragma once

// A binding handler that judges the values passing through it.
//
// Each time a value passes, the validator's verdict becomes its state (kept
// in the state property, which others may watch), and a binding records the
// verdicts of its validators that were not valid: the trace. A property's
// collected state is the union (bitwise or) of the traces of every binding
// reachable from it, so an edited control learns what the validators further
// down the chain (row, view model) said about its value.

#include <Oriv_Platform/Properties/IPropertyBindingHandler.h>
#include <Oriv_Platform/Properties/Property.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon::Platform::Properties {

class IValidator : public virtual IPropertyBindingHandler {
public:
    // Valid is 0; the other states are bits so that they can be combined.
    enum State : int { Valid = 0, Warning = 1, Error = 2 };
    using TraceEntry = std::pair<State, std::string>;

    ~IValidator() override;

    // Judges `value` and keeps the verdict as the state; sets `veto` when the
    // value must not pass on.
    virtual State check(const Dom& value, bool& veto) = 0;
    // The message of the current state; empty while it is valid.
    virtual std::string getMessage() const = 0;

    State getState() const;
    // The state as a property holding the State number (read only).
    const std::shared_ptr<Property>& state() const { return m_state; }

    // The combined state of the traces of every binding reachable from
    // `property` along the bindings' direction, and their (state, message)
    // pairs in the order found. Valid for a null property.
    static State TraceAndCollect(const Property* property, std::vector<TraceEntry>* results = nullptr);
    static void TraceAndClear(const Property* property);

protected:
    IValidator();
    void setState(State state);

    // Runs check; a vetoed value stops the binding step.
    void changing(const Property& source, const Property& target, const Dom& value, bool* veto,
                  const Dom*& newValue, std::unique_ptr<IContext>& context) override;

private:
    std::shared_ptr<Property> m_state;
};

} // namespace kvon::Platform::Properties
