#pragma once

// A binding handler that hands on what a function makes of each value.

#include <Oriv_Platform/Properties/IModificator.h>

#include <functional>
#include <memory>

namespace kvon::Platform::Properties {

class SimpleModificator : public IModificator {
public:
    using Function = std::function<Dom(const Dom&)>;

    static std::shared_ptr<SimpleModificator> Create(Function function);

    explicit SimpleModificator(Function function);
    ~SimpleModificator() override;

protected:
    void changing(const Property& source, const Property& target, const Dom& value, bool* veto,
                  const Dom*& newValue, std::unique_ptr<IContext>& context) override;

private:
    Function m_function;
};

} // namespace kvon::Platform::Properties
