#include "JsonParser.h"

#include "IJsonDeserializer.h"

#include <nlohmann/json.hpp>

#include <istream>
#include <limits>

namespace kvon {

namespace {

// nlohmann's SAX events turned into the deserializer's.
class JsonParserSax : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit JsonParserSax(IJsonDeserializer& target) : m_target(target) {}

    bool null() override { return note(m_target.ProcessNull()); }
    bool boolean(bool value) override { return note(m_target.ProcessBool(value)); }
    bool number_integer(number_integer_t value) override { return note(m_target.ProcessInteger(value)); }
    bool number_unsigned(number_unsigned_t value) override
    {
        // Beyond the signed range an integer keeps its size as a double.
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max()))
            return note(m_target.ProcessDouble(static_cast<double>(value)));
        return note(m_target.ProcessInteger(static_cast<int64_t>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override { return note(m_target.ProcessDouble(value)); }
    bool string(string_t& value) override { return note(m_target.ProcessString(value)); }
    bool binary(binary_t&) override { return note(false); }
    bool start_object(std::size_t) override
    {
        m_target.BeginObject();
        return true;
    }
    bool key(string_t& value) override
    {
        m_target.ProcessKey(value);
        return true;
    }
    bool end_object() override
    {
        m_target.EndObject();
        return true;
    }
    bool start_array(std::size_t) override
    {
        m_target.BeginArray();
        return true;
    }
    bool end_array() override { return note(m_target.EndArray()); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override
    {
        m_error = ex.what();
        return false;
    }

    bool stopped() const { return m_stopped; }
    const std::string& error() const { return m_error; }

private:
    bool note(bool go)
    {
        m_stopped = m_stopped || !go;
        return go;
    }

    IJsonDeserializer& m_target;
    bool m_stopped = false;
    std::string m_error;
};

} // namespace

bool JsonParser::FromStream(IJsonDeserializer* deserializer, std::istream& in, std::string* error)
{
    if (!deserializer) {
        if (error)
            *error = "no deserializer";
        return false;
    }
    JsonParserSax sax(*deserializer);
    const bool ok = nlohmann::json::sax_parse(in, &sax, nlohmann::json::input_format_t::json, true);
    if (!ok && error)
        *error = sax.stopped() ? std::string("the parse was stopped") : sax.error();
    return ok;
}

} // namespace kvon
