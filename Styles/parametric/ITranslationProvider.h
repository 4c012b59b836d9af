#pragma once

// Translates the fixed captions of the parametric content controllers; the
// authoring front end supplies it.

#include <string>

namespace kvon::ParametricContent {

class ITranslationProvider {
public:
    virtual ~ITranslationProvider() = default;
    virtual std::string translate(const std::string& text) = 0;
};

} // namespace kvon::ParametricContent
