#pragma once

// Passes a bound value on to a control, replacing an array (the values of
// several selected objects that differ) by a substitute: by default the
// text "Various values". With a single value set, any other value is
// replaced by it too.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Properties/IModificator.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon {

class VariousValuesHandler : public Platform::Properties::IModificator {
public:
    explicit VariousValuesHandler(Dom various);
    VariousValuesHandler(Dom various, Dom single);
    // Called each time a value passes, so it sees the state of that moment.
    explicit VariousValuesHandler(std::function<Dom()> various);
    ~VariousValuesHandler() override;

    // "Various values", translated once on first use.
    static const std::string& VariousValues();
    // One shared handler giving the VariousValues text.
    static const std::shared_ptr<VariousValuesHandler>& Default();

protected:
    void changing(const Platform::Properties::Property& source, const Platform::Properties::Property& target,
                  const Dom& value, bool* veto, const Dom*& newValue,
                  std::unique_ptr<IContext>& context) override;

private:
    std::function<Dom()> m_various;
    std::function<Dom()> m_single;
};

} // namespace kvon
