#pragma once

// The catalogue dimensions of one structure part: a list of entries, each
// a name and a real value. JSON form: an array of {"Name": <text>,
// "Value": <real>}.

#include <Oriv_Data/JsonPropertyDescriptor.h>

#include <string>
#include <vector>

namespace kvon {

class ComponentDimensions : public JsonClassObject {
public:
    static constexpr int JsonClassTypeNumber = 12;
    struct Entry {
        std::wstring name; // empty: no name
        double value = 0.0;
    };

    // Makes the class known to JsonRegister under its number.
    static void Register();

    int getJsonClassType() const override { return JsonClassTypeNumber; }
    void clear() override;
    bool from(const Dom& value) override;
    void to(Dom& value) const override;

    void append(const std::wstring& name, double value);
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

} // namespace kvon
