#include "JsonUtils.h"

#include <nlohmann/json.hpp>

namespace kvon {

std::string JsonUtils::EscapedString(const std::string& text)
{
    // Invalid UTF-8 is replaced rather than thrown on: outside text is data.
    const std::string quoted =
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return quoted.substr(1, quoted.size() - 2);
}

std::string JsonUtils::UnescapedString(const std::string& text)
{
    const nlohmann::json value = nlohmann::json::parse("\"" + text + "\"", nullptr, false);
    return value.is_string() ? value.get<std::string>() : text;
}

} // namespace kvon
