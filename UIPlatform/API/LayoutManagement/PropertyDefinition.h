#pragma once

// One named property definition of a panel schema: caption, data type, unit,
// control, validator and formatter of the rows that name it. A handle: copies
// share the definition's node, which stays alive as long as any handle does.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <memory>
#include <string>

namespace kvon::LayoutManagement {

class PropertyDefinition_;

class PropertyDefinition {
public:
    // Data type numbers of the feature store (fdo::DataType) that a schema
    // names; Other stands for every other or absent "DataType".
    enum DataTypeNumber : int {
        DataType_Other = -2,
        DataType_Byte = 1,
        DataType_Decimal = 3,
        DataType_Double = 4,
        DataType_Int16 = 5,
        DataType_Int32 = 6,
        DataType_Int64 = 7,
        DataType_Single = 8
    };

    PropertyDefinition();
    // Refers to `node`, which the caller keeps alive while the definition is used.
    explicit PropertyDefinition(const Dom& node);
    // Keeps `node` alive itself (an aliasing pointer into the schema document).
    explicit PropertyDefinition(std::shared_ptr<const Dom> node);
    explicit PropertyDefinition(std::shared_ptr<PropertyDefinition_> impl);
    PropertyDefinition(const PropertyDefinition&);
    PropertyDefinition& operator=(const PropertyDefinition&);
    virtual ~PropertyDefinition();

    bool isValid() const;

    // An invalid definition reads every member as absent.
    std::string caption() const;
    std::string tooltip() const;
    std::string dateFormat() const;
    std::string getRepresentation() const;
    // Upper case.
    std::string formatter() const;
    int dataType() const;
    UnitType unitType() const;
    Unit unit() const;
    // `present` (when given) tells whether the member is there and not null.
    bool isReadOnly(bool* present = nullptr) const;
    bool useBindingHandler() const;
    // The "Validator" node; null when absent.
    const Dom& validator() const;
    // A copy of any member; null when absent.
    Dom property(const std::string& key) const;
    // The whole definition; null for an invalid one.
    const Dom& node() const;

private:
    const Dom& member(const char* key) const;

    std::shared_ptr<PropertyDefinition_> m_impl;
};

} // namespace kvon::LayoutManagement
