#pragma once

// Small helpers for the analysis record tests: member names in order, and a
// record written into a fresh object.

#include <Oriv_Json/Dom.h>

#include <string>
#include <vector>

namespace bridgetest {

inline std::vector<std::string> keys(const kvon::Dom& object)
{
    std::vector<std::string> names;
    for (const auto& member : object.objects())
        names.push_back(member.first);
    return names;
}

template <typename Record>
kvon::Dom written(const Record& record)
{
    kvon::Dom value = kvon::Dom::Object();
    record.toDom(value);
    return value;
}

// A record read from JSON text.
template <typename Record>
Record readFrom(const std::string& json)
{
    Record record;
    record.fromDom(kvon::Dom::FromJson(json));
    return record;
}

} // namespace bridgetest
