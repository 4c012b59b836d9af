#pragma once

#include "Dom.h"
#include "IJsonDeserializer.h"

#include <vector>

namespace kvon {

// Builds the events it receives into a value, as DomReaderJson reads a
// file: a key given twice keeps its first place and its last value. Levels
// deeper than the reader's limit are not built; a value in them stops the
// parse.
class DomJsonDeserializer : public IJsonDeserializer {
public:
    explicit DomJsonDeserializer(Dom& target);

    void BeginObject() override;
    void ProcessKey(const std::string& key) override;
    void EndObject() override;
    void BeginArray() override;
    bool EndArray() override;
    bool ProcessNull() override;
    bool ProcessString(const std::string& value) override;
    bool ProcessInteger(int64_t value) override;
    bool ProcessDouble(double value) override;
    bool ProcessBool(bool value) override;

private:
    Dom* nextSlot();
    bool store(Dom&& value);
    void begin(const Dom& container);
    void end();

    Dom& m_root;
    std::vector<Dom*> m_open; // the containers being filled, innermost last
    std::string m_key;
    bool m_rootTaken = false;
    size_t m_skipped = 0; // levels opened beyond the limit (or after the root)
};

} // namespace kvon
