#include "RecordJson.h"

#include <Oriv_Platform/Files/StringUtils.h>

#include <algorithm>

namespace kvon::BridgeAnalysis::Json {

std::wstring readText(const Dom& value)
{
    return Utf8ToW(value.asString());
}

std::wstring readTextToNul(const Dom& value)
{
    std::string text = value.asString();
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return Utf8ToW(text);
}

uint32_t readUnsigned(const Dom& value)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(value.asInt(0)) & 0xFFFFFFFFu);
}

void readNumbers(const Dom& value, std::vector<double>& numbers)
{
    if (!value.isArray())
        return;
    for (const Dom& element : value.array())
        numbers.push_back(element.asDouble(0.0));
}

void readUnsigneds(const Dom& value, std::vector<uint32_t>& numbers)
{
    if (!value.isArray())
        return;
    for (const Dom& element : value.array())
        numbers.push_back(readUnsigned(element));
}

void readTexts(const Dom& value, std::vector<std::wstring>& texts)
{
    if (!value.isArray())
        return;
    for (const Dom& element : value.array())
        texts.push_back(readText(element));
}

void putText(Dom& object, const char* key, const std::wstring& text)
{
    if (!text.empty())
        object[key] = ToUtf8(text);
}

void putNumber(Dom& object, const char* key, double number)
{
    if (std::isfinite(number))
        object[key] = number;
}

void putPositive(Dom& object, const char* key, double number)
{
    if (number > 0)
        putNumber(object, key, number);
}

void putNotNegative(Dom& object, const char* key, double number)
{
    if (number >= 0)
        putNumber(object, key, number);
}

bool allFinite(const std::vector<double>& numbers)
{
    return std::all_of(numbers.begin(), numbers.end(), [](double n) { return std::isfinite(n); });
}

void putNumbers(Dom& object, const char* key, const std::vector<double>& numbers)
{
    if (numbers.empty() || !allFinite(numbers))
        return;
    Dom& array = object[key].toArray();
    for (double number : numbers)
        array.append(Dom(number));
}

void putUnsigneds(Dom& object, const char* key, const std::vector<uint32_t>& numbers)
{
    Dom& array = object[key].toArray();
    for (uint32_t number : numbers)
        array.append(Dom(number));
}

void putTexts(Dom& object, const char* key, const std::vector<std::wstring>& texts)
{
    if (texts.empty())
        return;
    Dom& array = object[key].toArray();
    for (const std::wstring& text : texts)
        array.append(Dom(ToUtf8(text)));
}

} // namespace kvon::BridgeAnalysis::Json
