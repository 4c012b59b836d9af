#pragma once

// A step that a bound value passes on its way from one property to another:
// it may replace the value, or veto it, and it hears how the step ended.

#include <Oriv_Json/Dom.h>

#include <memory>

namespace kvon::Platform::Properties {

class Property;

class IPropertyBindingHandler {
public:
    // Whatever a handler must keep alive until the binding step ends.
    class IContext {
    public:
        virtual ~IContext();
    };

    // The usual context: the value that replaces the one passed in.
    class DomContext : public IContext {
    public:
        explicit DomContext(Dom value);
        Dom value;
    };

    virtual ~IPropertyBindingHandler();

protected:
    friend class Property;

    // Called with each value on its way from source to target, handlers in
    // list order. To replace the value, put a context holding the new value
    // into `context` and point `newValue` at it (the context is destroyed when
    // the step ends); touching neither passes the value on. Setting *veto
    // stops the value: the change is refused as a whole. The default passes.
    virtual void changing(const Property& source, const Property& target, const Dom& value,
                          bool* veto, const Dom*& newValue, std::unique_ptr<IContext>& context);
    // The step was refused, by a handler of the chain or by the target.
    virtual void changeVetoed(const Property& source, const Property& target, const Dom& value);
    // The target took `value` (the value after all handlers).
    virtual void changed(const Property& source, const Property& target, const Dom& value);
};

} // namespace kvon::Platform::Properties
