#pragma once

// The volumes of one structure part: a list of entries, each a volume type
// and a value in cubic metres. JSON form: an array of {"VolumeType": <int>,
// "Value": <real>}.

#include <Oriv_Data/JsonPropertyDescriptor.h>

#include <vector>

namespace kvon {

class ComponentVolumes : public JsonClassObject {
public:
    static constexpr int JsonClassTypeNumber = 1;
    enum VolumeType : int { Precast = 0, CastInPlace = 1, StructuralSteel = 2, Reinforcement = 3 };
    struct Entry {
        int volumeType = -1;
        double value = 0.0;
    };

    // Makes the class known to JsonRegister under its number.
    static void Register();

    int getJsonClassType() const override { return JsonClassTypeNumber; }
    void clear() override;
    bool from(const Dom& value) override;
    void to(Dom& value) const override;

    void append(int volumeType, double value);
    const std::vector<Entry>& entries() const { return m_entries; }
    // A known volume type with a finite value.
    static bool isValid(const Entry& entry);

private:
    std::vector<Entry> m_entries;
};

} // namespace kvon
