/*
 * Reads typed settings out of one JSON node of a panel schema. The value readers go through
 * member(), which answers with a null value when the handle is invalid, so a caller gets defaults
 * and need not check first. Nothing is cached: each call looks its key up again. Names of types,
 * units and formatters are compared in upper case.
 */
#include "PropertyDefinition.h"

#include <QString>

namespace kvon::LayoutManagement {

class PropertyDefinition_ {
public:
    explicit PropertyDefinition_(std::shared_ptr<const Dom> node)
        : node(std::move(node))
    {
    }
    std::shared_ptr<const Dom> node;
};

namespace {

// Conversion goes through QString, so letters outside ASCII change case too.
std::string propDefUpper(const Dom& value)
{
    return QString::fromStdString(value.asString()).toUpper().toStdString();
}

} // namespace

PropertyDefinition::PropertyDefinition() = default;

// The deleter does nothing, which lets a borrowed node sit in the same kind of pointer as an owned
// one without being freed here.
PropertyDefinition::PropertyDefinition(const Dom& node)
    : m_impl(std::make_shared<PropertyDefinition_>(std::shared_ptr<const Dom>(&node, [](const Dom*) {})))
{
}

PropertyDefinition::PropertyDefinition(std::shared_ptr<const Dom> node)
{
    // A null node leaves the handle without an implementation, the same state the default
    // constructor gives.
    if (node)
        m_impl = std::make_shared<PropertyDefinition_>(std::move(node));
}

PropertyDefinition::PropertyDefinition(std::shared_ptr<PropertyDefinition_> impl)
    : m_impl(std::move(impl))
{
}

PropertyDefinition::PropertyDefinition(const PropertyDefinition&) = default;
PropertyDefinition& PropertyDefinition::operator=(const PropertyDefinition&) = default;
PropertyDefinition::~PropertyDefinition() = default;

bool PropertyDefinition::isValid() const
{
    // Both checks are needed, because the constructor that takes an implementation accepts one
    // whose node is null.
    return m_impl && m_impl->node;
}

const Dom& PropertyDefinition::member(const char* key) const
{
    if (!isValid())
        return Dom::Null();
    return (*m_impl->node)[key];
}

std::string PropertyDefinition::caption() const
{
    return member("CaptionText").asString();
}

std::string PropertyDefinition::tooltip() const
{
    return member("TooltipText").asString();
}

std::string PropertyDefinition::dateFormat() const
{
    return member("DateFormat").asString();
}

std::string PropertyDefinition::getRepresentation() const
{
    return member("Representation").asString();
}

std::string PropertyDefinition::formatter() const
{
    return propDefUpper(member("Formatter"));
}

int PropertyDefinition::dataType() const
{
    static const struct {
        const char* name;
        int type;
    } types[] = {{"BYTE", DataType_Byte},     {"INT16", DataType_Int16},    {"INT32", DataType_Int32},
                 {"INT64", DataType_Int64},   {"DECIMAL", DataType_Decimal}, {"DOUBLE", DataType_Double},
                 {"SINGLE", DataType_Single}};
    // "Int32" becomes "INT32" and gives 6; a name outside the table, such as "String", gives -2.
    const std::string text = propDefUpper(member("DataType"));
    for (const auto& t : types)
        if (text == t.name)
            return t.type;
    return DataType_Other;
}

UnitType PropertyDefinition::unitType() const
{
    // The order must follow the UnitType values from UT_Length upward, since the index is the
    // offset: "AreaUnit" matches index 4 and gives UT_Length + 4.
    static const char* const names[] = {"LENGTHUNIT", "WIDTHUNIT",  "STATIONINGUNIT", "SPEEDUNIT",
                                        "AREAUNIT",   "VOLUMEUNIT", "WEIGHTUNIT",     "STRESSUNIT",
                                        "MOMENTUNIT", "SLOPEUNIT",  "ANGLEUNIT"};
    const std::string text = propDefUpper(member("UnitType"));
    for (int i = 0; i < int(sizeof(names) / sizeof(names[0])); ++i)
        if (text == names[i])
            return static_cast<UnitType>(UT_Length + i);
    return UT_None;
}

Unit PropertyDefinition::unit() const
{
    return propDefUpper(member("Unit")) == "PERCENT" ? UOM_Percent : UOM_None;
}

bool PropertyDefinition::isReadOnly(bool* present) const
{
    // An explicit false and a missing member both return false; only `present` separates them,
    // being true for the first and false for the second.
    const Dom& value = member("isReadOnly");
    if (present)
        *present = !value.isNull();
    return value.asBool(false);
}

bool PropertyDefinition::useBindingHandler() const
{
    return member("useBindingHandler").asBool(false);
}

const Dom& PropertyDefinition::validator() const
{
    return member("Validator");
}

const Dom& PropertyDefinition::node() const
{
    return isValid() ? *m_impl->node : Dom::Null();
}

Dom PropertyDefinition::property(const std::string& key) const
{
    return member(key.c_str());
}

} // namespace kvon::LayoutManagement
