#pragma once

// Reading and writing helpers shared by the analysis records (private to the
// library). Keys are written only when their value counts as set; a number
// that is not finite has no JSON form and is never handed to the writer.

#include "AnalysisWords.h"

#include <Oriv_Json/Dom.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace kvon::BridgeAnalysis::Json {

std::wstring readText(const Dom& value);
// The text up to its first NUL character.
std::wstring readTextToNul(const Dom& value);
// The low 32 bits of the integer conversion.
uint32_t readUnsigned(const Dom& value);
// Appends the elements when the value is an array; otherwise nothing.
void readNumbers(const Dom& value, std::vector<double>& numbers);
void readUnsigneds(const Dom& value, std::vector<uint32_t>& numbers);
void readTexts(const Dom& value, std::vector<std::wstring>& texts);

void putText(Dom& object, const char* key, const std::wstring& text);
// Only a finite number; the caller has decided that it counts as set.
void putNumber(Dom& object, const char* key, double number);
// Only a number above 0 / at or above 0 (finite, as always).
void putPositive(Dom& object, const char* key, double number);
void putNotNegative(Dom& object, const char* key, double number);
bool allFinite(const std::vector<double>& numbers);
// A non-empty list whose numbers are all finite.
void putNumbers(Dom& object, const char* key, const std::vector<double>& numbers);
// Always an array, also when empty.
void putUnsigneds(Dom& object, const char* key, const std::vector<uint32_t>& numbers);
void putTexts(Dom& object, const char* key, const std::vector<std::wstring>& texts);

template <size_t N>
const char* wordOf(const Word (&words)[N], int32_t value)
{
    for (const Word& word : words)
        if (word.value == value)
            return word.text;
    return nullptr;
}

// Nothing for a value without a word.
template <typename E, size_t N>
void putWord(Dom& object, const char* key, const Word (&words)[N], E value)
{
    if (const char* word = wordOf(words, static_cast<int32_t>(value)))
        object[key] = word;
}

// Exact, whole-text comparison; a word not in the table leaves the field.
template <typename E, size_t N>
void readWord(const Dom& value, const Word (&words)[N], E& field)
{
    const std::string text = value.asString();
    for (const Word& word : words)
        if (text == word.text) {
            field = static_cast<E>(word.value);
            return;
        }
}

// Each element of an array becomes a new record that reads itself.
template <typename Record>
void readRecords(const Dom& value, std::vector<std::shared_ptr<Record>>& records)
{
    if (!value.isArray())
        return;
    for (const Dom& element : value.array()) {
        auto record = std::make_shared<Record>();
        record->fromDom(element);
        records.push_back(record);
    }
}

// An array of the records, each written into a fresh object.
template <typename Record>
void putRecords(Dom& object, const char* key, const std::vector<std::shared_ptr<Record>>& records, bool always = false)
{
    if (records.empty() && !always)
        return;
    Dom& array = object[key].toArray();
    for (const auto& record : records) {
        Dom& element = array.append(Dom::Object());
        if (record)
            record->toDom(element);
    }
}

// A document's text: a fresh object filled by the record, then laid out.
template <typename Record>
std::string documentText(const Record& record, const std::string& indent, const std::string& lineBreak)
{
    Dom value = Dom::Object();
    record.toDom(value);
    return value.ToJson(indent, lineBreak);
}

// The stream's own failure is not passed on: the caller checks the stream.
template <typename Record>
void writeDocument(const Record& record, std::ostream& out, const std::string& indent, const std::string& lineBreak)
{
    Dom value = Dom::Object();
    record.toDom(value);
    value.ToJson(out, indent, lineBreak);
}

} // namespace kvon::BridgeAnalysis::Json
