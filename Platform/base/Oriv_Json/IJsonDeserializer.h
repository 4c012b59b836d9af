#pragma once

#include <cstdint>
#include <string>

namespace kvon {

// The events of a JSON document in document order, as JsonParser::FromStream
// gives them. The value events and EndArray return false to stop the parse.
class IJsonDeserializer {
public:
    virtual ~IJsonDeserializer() = default;

    virtual void BeginObject() = 0;
    virtual void ProcessKey(const std::string& key) = 0;
    virtual void EndObject() = 0;
    virtual void BeginArray() = 0;
    virtual bool EndArray() = 0;
    virtual bool ProcessNull() = 0;
    virtual bool ProcessString(const std::string& value) = 0;
    virtual bool ProcessInteger(int64_t value) = 0;
    virtual bool ProcessDouble(double value) = 0;
    virtual bool ProcessBool(bool value) = 0;
};

} // namespace kvon
