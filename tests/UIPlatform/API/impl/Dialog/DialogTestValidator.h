#pragma once

// A validator whose state the test sets, as a row's validator would after
// judging a value.

#include <Oriv_Platform/Properties/IValidator.h>

#include <memory>
#include <string>

namespace oriv::test::dialogs {

class DialogTestValidator : public kvon::Platform::Properties::IValidator {
public:
    static std::shared_ptr<DialogTestValidator> Create() { return std::make_shared<DialogTestValidator>(); }

    State check(const kvon::Dom&, bool& veto) override
    {
        veto = false;
        return getState();
    }
    std::string getMessage() const override { return std::string(); }

    using IValidator::setState;
};

} // namespace oriv::test::dialogs
