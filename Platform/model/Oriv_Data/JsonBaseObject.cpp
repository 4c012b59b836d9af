#include "JsonBaseObject.h"

#include "DatabaseTable.h"
#include "JsonRegister.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/DateTime.h>

#include <QString>

#include <limits>

namespace kvon {

namespace {

std::string jsonObjectKey(const std::wstring& key)
{
    return QString::fromStdWString(key).toStdString();
}

std::wstring jsonObjectText(const std::string& utf8)
{
    return QString::fromStdString(utf8).toStdWString();
}

// Null when absent.
const Dom* jsonObjectMember(const Dom* node, const std::string& key)
{
    if (!node || !node->isObject())
        return nullptr;
    for (const Dom::Member& member : node->objects())
        if (member.first == key)
            return &member.second;
    return nullptr;
}

// An object of no registered class is described by its members.
void jsonObjectInferColumns(const Dom& object, fdo::TableDef& def)
{
    for (const Dom::Member& member : object.objects()) {
        const std::wstring name = jsonObjectText(member.first);
        if (def.IndexOf(name) >= 0)
            continue;
        const Dom& v = member.second;
        if (v.isObject() || v.isArray())
            def.AddColumn(fdo::ColumnDef(name, fdo::DataType_None, JsonRegister::StoredClass));
        else if (v.isBool())
            def.AddColumn(fdo::ColumnDef(name, fdo::DataType_Boolean));
        else if (v.isInt())
            def.AddColumn(fdo::ColumnDef(name, v.asInt() >= std::numeric_limits<int32_t>::min()
                                                       && v.asInt() <= std::numeric_limits<int32_t>::max()
                                                   ? fdo::DataType_Int32
                                                   : fdo::DataType_Int64));
        else if (v.isDouble())
            def.AddColumn(fdo::ColumnDef(name, fdo::DataType_Double));
        else
            def.AddColumn(fdo::ColumnDef(name, fdo::DataType_String));
    }
}

} // namespace

struct JsonBaseObject::Root {
    Dom data = Dom::Object();
    std::map<std::string, Dom> loaded; // each member as read from its column
    fdo::TableDef extended;
};

JsonBaseObject::JsonBaseObject(std::shared_ptr<Root> root, Dom* node, int classType, Shape shape)
    : m_root(std::move(root))
    , m_node(node)
    , m_classType(classType)
    , m_shape(shape)
{
}

JsonBaseObject::~JsonBaseObject() = default;

fdo::TableDef JsonBaseObject::ExtendedDefinition(const fdo::TableDef* table, ClassType classType)
{
    fdo::TableDef def = JsonRegister::ExpandExtendedClassDefinition(classType);
    for (int i = 0; table && i < table->ColumnCount(); ++i) {
        const fdo::ColumnDef& column = (*table)[i];
        if (column.Type == fdo::DataType_String && column.JsonClassType == JsonRegister::StoredClass
            && def.IndexOf(column.Name) < 0)
            def.AddColumn(fdo::ColumnDef(column.Name, fdo::DataType_None, JsonRegister::StoredClass));
    }
    return def;
}

std::unique_ptr<JsonBaseObject> JsonBaseObject::ForFeature(const DatabaseTable& row, ClassType classType)
{
    auto root = std::make_shared<Root>();
    const fdo::TableDef* table = row.getTableDef();
    root->extended = ExtendedDefinition(table, classType);
    for (const fdo::ColumnDef& column : root->extended.Columns()) {
        Dom value;
        const int at = table ? table->IndexOf(column.Name) : -1;
        if (at >= 0 && (*table)[at].Type == fdo::DataType_String && !row.isNull(column.Name)) {
            bool ok = false;
            value = Dom::FromJson(row.get(column.Name).AsUtf8(), &ok);
            if (!ok)
                value = Dom();
        }
        const std::string key = jsonObjectKey(column.Name);
        root->data[key] = value;
        root->loaded[key] = value;
    }
    Dom* node = &root->data;
    std::unique_ptr<JsonBaseObject> object(new JsonBaseObject(root, node, 0, Shape::Object));
    object->m_def = std::make_unique<fdo::TableDef>(root->extended);
    return object;
}

bool JsonBaseObject::storeInto(DatabaseTable& row) const
{
    const fdo::TableDef* table = row.getTableDef();
    std::vector<std::pair<std::wstring, const Dom*>> changed;
    for (const Dom::Member& member : m_root->data.objects()) {
        const auto it = m_root->loaded.find(member.first);
        if (it != m_root->loaded.end() && it->second == member.second)
            continue;
        const std::wstring name = jsonObjectText(member.first);
        const int at = table ? table->IndexOf(name) : -1;
        if (at < 0 || (*table)[at].Type != fdo::DataType_String)
            return false;
        changed.emplace_back(name, &member.second);
    }
    for (const auto& entry : changed)
        row.set(entry.first, entry.second->isNull() ? fdo::Value::Null() : fdo::Value(entry.second->ToJson()));
    return true;
}

const fdo::TableDef& JsonBaseObject::getExtendedDef() const
{
    if (!m_def) {
        m_def = std::make_unique<fdo::TableDef>();
        if (m_classType > 0 && JsonRegister::IsRegistered(m_classType)) {
            *m_def = JsonRegister::ExpandMemberDefinition(m_classType);
        } else if (m_shape == Shape::List) {
            for (const Dom& element : m_node->array())
                jsonObjectInferColumns(element, *m_def);
        } else {
            jsonObjectInferColumns(*m_node, *m_def);
        }
    }
    return *m_def;
}

bool JsonBaseObject::getIsCollection() const { return m_shape != Shape::Object; }
bool JsonBaseObject::isRecord() const { return m_shape == Shape::Record; }

JsonBaseObject* JsonBaseObject::getValueRecord()
{
    if (m_shape != Shape::Record)
        return nullptr;
    if (!m_record)
        m_record.reset(new JsonBaseObject(m_root, m_node, m_classType, Shape::Object));
    return m_record.get();
}

int JsonBaseObject::count() const
{
    return m_shape == Shape::List ? static_cast<int>(m_node->array().size()) : 0;
}

void JsonBaseObject::rewind() { m_current = -1; }

bool JsonBaseObject::moveNext()
{
    if (m_shape != Shape::List)
        return false;
    if (m_current < count())
        ++m_current;
    return m_current < count();
}

Dom* JsonBaseObject::current() const
{
    if (m_shape != Shape::List)
        return m_node;
    if (m_current < 0 || m_current >= count())
        return nullptr;
    return &m_node->array()[static_cast<size_t>(m_current)];
}

bool JsonBaseObject::isNull(const std::wstring& key) const
{
    const Dom* v = jsonObjectMember(current(), jsonObjectKey(key));
    return !v || v->isNull();
}

bool JsonBaseObject::getBooleanValue(const std::wstring& key) const
{
    const Dom* v = jsonObjectMember(current(), jsonObjectKey(key));
    return v && (v->isBool() ? v->asBool() : v->asInt() != 0);
}

int32_t JsonBaseObject::getInt32Value(const std::wstring& key) const
{
    const Dom* v = jsonObjectMember(current(), jsonObjectKey(key));
    return v ? static_cast<int32_t>(v->asInt()) : 0;
}

int64_t JsonBaseObject::getInt64Value(const std::wstring& key) const
{
    const Dom* v = jsonObjectMember(current(), jsonObjectKey(key));
    return v ? v->asInt() : 0;
}

double JsonBaseObject::getDoubleValue(const std::wstring& key) const
{
    const Dom* v = jsonObjectMember(current(), jsonObjectKey(key));
    return v ? v->asDouble() : 0.0;
}

std::wstring JsonBaseObject::getStringValue(const std::wstring& key) const
{
    const Dom* v = jsonObjectMember(current(), jsonObjectKey(key));
    return v ? jsonObjectText(v->asString()) : std::wstring();
}

std::wstring JsonBaseObject::getDateTimeValue(const std::wstring& key) const
{
    return getStringValue(key);
}

bool JsonBaseObject::write(const std::wstring& key, const Dom& value)
{
    Dom* node = current();
    if (!node || !(node->isObject() || node->isNull()))
        return false;
    const std::string name = jsonObjectKey(key);
    node->toObject();
    (*node)[name] = value;
    // Sub-objects handed out for that member no longer describe it.
    m_children.erase({m_current, key});
    return true;
}

bool JsonBaseObject::setNull(const std::wstring& key) { return write(key, Dom()); }
bool JsonBaseObject::setValue(const std::wstring& key, bool value) { return write(key, Dom(value)); }
bool JsonBaseObject::setValue(const std::wstring& key, int32_t value) { return write(key, Dom(value)); }
bool JsonBaseObject::setValue(const std::wstring& key, int64_t value)
{
    return write(key, Dom(static_cast<long long>(value)));
}
bool JsonBaseObject::setValue(const std::wstring& key, double value) { return write(key, Dom(value)); }
bool JsonBaseObject::setValue(const std::wstring& key, const std::wstring& value)
{
    return write(key, Dom(jsonObjectKey(value)));
}
bool JsonBaseObject::setValue(const std::wstring& key, const DateTime& value)
{
    return value.IsValid() ? write(key, Dom(jsonObjectKey(value.ToISO8601(false)))) : setNull(key);
}

int JsonBaseObject::memberClass(const std::wstring& key) const
{
    const fdo::TableDef& def = getExtendedDef();
    const int at = def.IndexOf(key);
    return at >= 0 ? def[at].JsonClassType : -1;
}

JsonBaseObject* JsonBaseObject::child(const std::wstring& key, bool create)
{
    Dom* node = current();
    if (!node)
        return nullptr;
    const int classType = memberClass(key);
    if (classType == 0)
        return nullptr;
    const bool registered = classType > 0 && JsonRegister::IsRegistered(classType);
    const JsonRegister::Kind kind = registered ? JsonRegister::KindOf(classType) : JsonRegister::Object;
    const std::string name = jsonObjectKey(key);
    if (create) {
        if (!write(key, kind == JsonRegister::List ? Dom::Array() : Dom::Object()))
            return nullptr;
    }
    Dom* member = const_cast<Dom*>(jsonObjectMember(node, name));
    if (!member || member->isNull())
        return nullptr;
    Shape shape = Shape::Object;
    if (registered) {
        shape = kind == JsonRegister::List ? Shape::List : kind == JsonRegister::Record ? Shape::Record : Shape::Object;
        if ((shape == Shape::List) != member->isArray() || (shape != Shape::List && !member->isObject()))
            return nullptr; // stored as something else than its class
    } else if (member->isArray()) {
        shape = Shape::List;
    } else if (!member->isObject()) {
        return nullptr;
    }
    std::unique_ptr<JsonBaseObject>& slot = m_children[{m_current, key}];
    if (!slot)
        slot.reset(new JsonBaseObject(m_root, member, registered ? classType : -1, shape));
    return slot.get();
}

JsonBaseObject* JsonBaseObject::getObjectValue(const std::wstring& key) { return child(key, false); }
JsonBaseObject* JsonBaseObject::createObject(const std::wstring& key) { return child(key, true); }

} // namespace kvon
