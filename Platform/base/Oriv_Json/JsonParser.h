#pragma once

#include <iosfwd>
#include <string>

namespace kvon {

class IJsonDeserializer;

class JsonParser {
public:
    // Reads `in` as one JSON document and hands its events to `deserializer`
    // as they come, without building the document. False for malformed JSON
    // (with the reason in `error`) or when the deserializer stops the parse.
    static bool FromStream(IJsonDeserializer* deserializer, std::istream& in, std::string* error = nullptr);
};

} // namespace kvon
