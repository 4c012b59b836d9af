#pragma once

// Base of the ready-made validators. On its own it reports the state its
// owner sets (setState) and never stops a value.

#include <Oriv_Platform/Properties/IValidator.h>

namespace kvon::Platform::Properties {

class SimpleAbstractValidator : public IValidator {
public:
    // `isError`: a failed check is an error (else a warning).
    explicit SimpleAbstractValidator(bool isError);
    ~SimpleAbstractValidator() override;

    bool isError() const { return m_isError; }

    State check(const Dom& value, bool& veto) override;
    std::string getMessage() const override;

    using IValidator::setState;

protected:
    State failureState() const { return m_isError ? Error : Warning; }

private:
    bool m_isError;
};

} // namespace kvon::Platform::Properties
