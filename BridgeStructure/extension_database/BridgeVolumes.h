#pragma once

// The volumes of a whole structure in three subsets, each a volume list or
// nothing. JSON form: an object with the members "FirstSubset",
// "SecondSubset" and "ThirdSubset", each the form of ComponentVolumes; a
// subset that is null is left out.

#include "ComponentVolumes.h"

#include <memory>

namespace kvon {

class BridgeVolumes : public JsonClassObject {
public:
    static constexpr int JsonClassTypeNumber = 23;
    static constexpr int SubsetCount = 3;

    // Makes the class known to JsonRegister under its number.
    static void Register();

    int getJsonClassType() const override { return JsonClassTypeNumber; }
    void clear() override;
    bool from(const Dom& value) override;
    void to(Dom& value) const override;

    // index 0, 1 or 2; out of range: null (or true for isNull).
    bool isSubsetNull(int index) const;
    ComponentVolumes* createSubset(int index);
    ComponentVolumes* getSubset(int index) const;

    static const char* SubsetKey(int index);

private:
    std::unique_ptr<ComponentVolumes> m_subsets[SubsetCount];
};

} // namespace kvon
