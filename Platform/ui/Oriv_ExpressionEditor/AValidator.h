#pragma once

#include <QString>

namespace kvon {

// Checks an edited text; the editor accepts only what passes.
class AValidator {
public:
    struct Result {
        int code = 0;
        QString message;
    };

    virtual ~AValidator();
    // True for a valid text; otherwise false, with `result` filled when the
    // validator can say why.
    virtual bool validate(const QString& text, Result& result) = 0;
};

} // namespace kvon
