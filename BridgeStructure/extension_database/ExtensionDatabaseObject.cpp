#include "ExtensionDatabaseObject.h"

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/DateTime.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <QString>

namespace kvon {

ExtensionDatabaseObject::ExtensionDatabaseObject(fdo::Database* db, std::shared_ptr<const fdo::TableDef> def)
    : m_db(db)
    , m_def(def ? std::move(def) : std::make_shared<const fdo::TableDef>())
{
}

// The copy's objects report their changes to the copy.
ExtensionDatabaseObject::ExtensionDatabaseObject(const ExtensionDatabaseObject& other)
    : IJsonDirtyHandler()
    , m_db(other.m_db)
    , m_def(other.m_def)
    , m_current(other.m_current ? std::make_unique<fdo::Row>(*other.m_current) : nullptr)
    , m_pending(other.m_pending)
    , m_jsonColumns(other.m_jsonColumns)
    , m_properties(other.m_properties)
{
    adoptProperties();
}

ExtensionDatabaseObject::ExtensionDatabaseObject(ExtensionDatabaseObject&& other) noexcept
    : IJsonDirtyHandler()
    , m_db(other.m_db)
    , m_def(other.m_def)
    , m_query(std::move(other.m_query))
    , m_current(std::move(other.m_current))
    , m_pending(std::move(other.m_pending))
    , m_jsonColumns(std::move(other.m_jsonColumns))
    , m_properties(std::move(other.m_properties))
    , m_extendedDef(std::move(other.m_extendedDef))
{
    other.m_pending.clear();
    other.m_jsonColumns.clear();
    other.m_properties.clear();
    adoptProperties();
}

ExtensionDatabaseObject::~ExtensionDatabaseObject() = default;

void ExtensionDatabaseObject::adoptProperties()
{
    for (JsonPropertyDescriptor& property : m_properties)
        property.setDirtyHandler(this);
}

const fdo::TableDef* ExtensionDatabaseObject::getExtendedDef() const
{
    if (!m_extendedDef) {
        m_extendedDef = std::make_unique<fdo::TableDef>();
        expandExtendedDef(m_extendedDef.get());
    }
    return m_extendedDef.get();
}

const std::wstring& ExtensionDatabaseObject::_ParentGuid()
{
    static const std::wstring name(L"PARENT_GUID");
    return name;
}

const std::wstring& ExtensionDatabaseObject::_ProposalName()
{
    static const std::wstring name(L"PROPOSAL_NAME");
    return name;
}

void ExtensionDatabaseObject::AddColumn(fdo::TableDef* def, const std::wstring& name, fdo::DataType type,
                                        bool lookup)
{
    fdo::ColumnDef column(name, type);
    column.Lookup = lookup;
    def->AddColumn(column);
}

void ExtensionDatabaseObject::ExpandClassDefinition(fdo::TableDef* def, std::set<std::wstring>& expanded,
                                                    const fdo::CoordSys* /*cs*/, int /*flags*/)
{
    if (!def || !expanded.insert(L"ExtensionDatabaseObject").second)
        return;
    AddColumn(def, DatabaseTable::_ID(), fdo::DataType_Int64);
    def->SetIdentityColumn(DatabaseTable::_ID());
    AddColumn(def, DatabaseTable::_Guid(), fdo::DataType_String);
    AddColumn(def, _ParentGuid(), fdo::DataType_String, true);
    AddColumn(def, _ProposalName(), fdo::DataType_String, true);
}

void ExtensionDatabaseObject::ExpandOwnColumns(fdo::TableDef* def, std::set<std::wstring>& expanded,
                                               const std::wstring& className,
                                               const std::vector<ExtensionColumnSpec>& columns,
                                               const fdo::CoordSys* cs, int flags)
{
    if (!def || !expanded.insert(className).second)
        return;
    ExpandClassDefinition(def, expanded, cs, flags);
    for (const ExtensionColumnSpec& column : columns)
        AddColumn(def, column.name, column.type, column.lookup);
}

void ExtensionDatabaseObject::ExpandJsonProperties(fdo::TableDef* def, const std::wstring& className,
                                                   const std::vector<ExtensionPropertySpec>& properties)
{
    if (!def)
        return;
    def->SetName(className);
    def->SetSchemaName(L"dynamic");
    for (const ExtensionPropertySpec& property : properties)
        def->AddColumn(fdo::ColumnDef(property.name, fdo::DataType_BLOB, property.jsonClassType));
}

fdo::Expression ExtensionDatabaseObject::CreateFilterByGuid(const std::wstring& guid)
{
    return fdo::Expression::CreateValueFilter(DatabaseTable::_Guid(), fdo::Expression::Op_Equal, guid);
}

fdo::Expression ExtensionDatabaseObject::CreateExpressionFilterForProp(const std::wstring& column,
                                                                       const fdo::Expression& operand,
                                                                       fdo::Expression::ComparisonOp op)
{
    return fdo::Expression::CreateComparisonFilter(column, op, operand);
}

fdo::Expression ExtensionDatabaseObject::CreateValueFilterForProp(const std::wstring& column, const fdo::Value& value,
                                                                  fdo::Expression::ComparisonOp op)
{
    return fdo::Expression::CreateValueFilter(column, op, value);
}

fdo::Expression ExtensionDatabaseObject::CreateNullFilterForProp(const std::wstring& column)
{
    return fdo::Expression::CreateNullFilter(column);
}

fdo::Expression ExtensionDatabaseObject::CreateFilterByParentGuid(const std::wstring& guid,
                                                                  fdo::Expression::ComparisonOp op)
{
    return CreateValueFilterForProp(_ParentGuid(), guid, op);
}

fdo::Expression ExtensionDatabaseObject::CreateFilterByProposalName(const std::wstring& name,
                                                                    fdo::Expression::ComparisonOp op)
{
    return CreateValueFilterForProp(_ProposalName(), name, op);
}

fdo::Expression ExtensionDatabaseObject::CreateNullFilterByParentGuid()
{
    return CreateNullFilterForProp(_ParentGuid());
}

fdo::Expression ExtensionDatabaseObject::CreateNullFilterByProposalName()
{
    return CreateNullFilterForProp(_ProposalName());
}

// ---- Cursor ----

std::string ExtensionDatabaseObject::selectSql() const
{
    std::string sql = "SELECT ";
    for (int i = 0; i < m_def->ColumnCount(); ++i)
        sql += (i ? ", " : "") + fdo::Expression::QuoteIdentifier((*m_def)[i].Name);
    return sql + " FROM " + fdo::Expression::QuoteIdentifier(m_def->Name());
}

bool ExtensionDatabaseObject::querySequential(const fdo::Expression& filter)
{
    endQuery();
    if (!m_db || m_def->ColumnCount() == 0)
        return false;
    std::string where;
    std::vector<fdo::Value> binds;
    if (!filter.ToSql(m_def.get(), where, binds))
        return false;
    const std::string order = " ORDER BY " + fdo::Expression::QuoteIdentifier(DatabaseTable::_ID());
    auto stmt = std::make_unique<fdo::Statement>(m_db->Prepare(selectSql() + " WHERE " + where + order));
    if (!stmt->isValid() || !stmt->bindAll(binds))
        return false;
    m_query = std::move(stmt);
    return true;
}

bool ExtensionDatabaseObject::readCurrent()
{
    m_current.reset();
    if (!m_query || !m_query->step())
        return false;
    auto row = std::make_unique<fdo::Row>(m_def);
    for (int i = 0; i < m_def->ColumnCount(); ++i)
        row->Set(i, m_query->value(i));
    m_current = std::move(row);
    return true;
}

bool ExtensionDatabaseObject::readNext()
{
    resetJsonContent();
    m_pending.clear();
    return readCurrent();
}

bool ExtensionDatabaseObject::queryID(int64_t id)
{
    const bool ok = querySequential(fdo::Expression::CreateValueFilter(DatabaseTable::_ID(),
                                                                        fdo::Expression::Op_Equal,
                                                                        static_cast<long long>(id)))
                    && readNext();
    m_query.reset();
    return ok;
}

void ExtensionDatabaseObject::endQuery()
{
    resetJsonContent();
    m_query.reset();
}

// ---- Current row ----

int64_t ExtensionDatabaseObject::getID() const
{
    return m_current ? m_current->Get(DatabaseTable::_ID()).AsInt64() : -1;
}

std::wstring ExtensionDatabaseObject::getGuid() const
{
    return getStringValue(DatabaseTable::_Guid());
}

void ExtensionDatabaseObject::setGuid(const std::wstring& guid)
{
    setValue(DatabaseTable::_Guid(), guid);
}

fdo::Value ExtensionDatabaseObject::getValue(const std::wstring& name) const
{
    if (const JsonPropertyDescriptor* property = getJsonValue(name))
        return property->getValue().IsEmpty() ? fdo::Value::Null() : property->getValue();
    const int at = m_def->IndexOf(name);
    if (at < 0)
        return fdo::Value();
    for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it)
        if (it->first == at)
            return it->second;
    return m_current ? m_current->Get(at) : fdo::Value::Null();
}

bool ExtensionDatabaseObject::isNull(const std::wstring& name) const
{
    if (findJsonProperty(name))
        return !getJsonValue(name)->isSet();
    return getValue(name).IsNull();
}

void ExtensionDatabaseObject::setNull(const std::wstring& name)
{
    if (JsonPropertyDescriptor* property = getJsonValue(name)) {
        property->Reset();
        setDirty(property->storingColumn());
        return;
    }
    setValue(name, fdo::Value::Null());
}

void ExtensionDatabaseObject::setValue(const std::wstring& name, const fdo::Value& value)
{
    if (JsonPropertyDescriptor* property = getJsonValue(name)) {
        property->setValue(value);
        setDirty(property->storingColumn());
        return;
    }
    const int at = m_def->IndexOf(name);
    if (at >= 0)
        m_pending.emplace_back(at, value);
}

void ExtensionDatabaseObject::setValue(const std::wstring& name, const DateTime& value)
{
    setValue(name, fdo::Value(value.ToISO8601(false)));
}

JsonClassObject* ExtensionDatabaseObject::createObject(const std::wstring& property)
{
    JsonPropertyDescriptor* descriptor = getJsonValue(property);
    if (!descriptor)
        return nullptr;
    setDirty(descriptor->storingColumn());
    return descriptor->createObject(this, descriptor->storingColumn());
}

JsonClassObject* ExtensionDatabaseObject::getObjectValue(const std::wstring& property) const
{
    JsonPropertyDescriptor* descriptor = getJsonValue(property);
    return descriptor ? descriptor->getObject() : nullptr;
}

// ---- Writing ----

bool ExtensionDatabaseObject::insert(int64_t* id)
{
    if (id)
        *id = -1;
    if (!m_db)
        return false;
    updateJsonContent();
    std::string names;
    std::string marks;
    std::vector<fdo::Value> binds;
    for (int i = 0; i < m_def->ColumnCount(); ++i) {
        if ((*m_def)[i].Name == m_def->IdentityColumn())
            continue;
        fdo::Value value = fdo::Value::Null();
        for (const auto& pending : m_pending)
            if (pending.first == i)
                value = pending.second;
        names += (names.empty() ? "" : ", ") + fdo::Expression::QuoteIdentifier((*m_def)[i].Name);
        marks += marks.empty() ? "?" : ", ?";
        binds.push_back(value.IsEmpty() ? fdo::Value::Null() : value);
    }
    const std::string sql = "INSERT INTO " + fdo::Expression::QuoteIdentifier(m_def->Name()) + '(' + names
                            + ") VALUES(" + marks + ')';
    if (!m_db->Exec(sql, binds))
        return false;
    m_pending.clear();
    if (id)
        *id = m_db->LastInsertRowId();
    return true;
}

int64_t ExtensionDatabaseObject::writePending(const std::string& where, const std::vector<fdo::Value>& whereBinds)
{
    std::string sets;
    std::vector<fdo::Value> binds;
    for (const auto& pending : m_pending) {
        sets += (sets.empty() ? "" : ", ") + fdo::Expression::QuoteIdentifier((*m_def)[pending.first].Name) + " = ?";
        binds.push_back(pending.second.IsEmpty() ? fdo::Value::Null() : pending.second);
    }
    binds.insert(binds.end(), whereBinds.begin(), whereBinds.end());
    const std::string sql = "UPDATE " + fdo::Expression::QuoteIdentifier(m_def->Name()) + " SET " + sets + " WHERE "
                            + where;
    return m_db->Exec(sql, binds) ? m_db->Changes() : -1;
}

bool ExtensionDatabaseObject::update(int64_t id)
{
    if (!m_db)
        return false;
    updateJsonContent();
    if (m_pending.empty())
        return true;
    if (writePending(fdo::Expression::QuoteIdentifier(DatabaseTable::_ID()) + " = ?",
                     {fdo::Value(static_cast<long long>(id))})
        != 1)
        return false;
    m_pending.clear();
    return true;
}

int64_t ExtensionDatabaseObject::update(const fdo::Expression& filter)
{
    if (!m_db)
        return -1;
    std::string where;
    std::vector<fdo::Value> binds;
    if (!filter.ToSql(m_def.get(), where, binds))
        return -1;
    updateJsonContent();
    if (m_pending.empty())
        return 0;
    const int64_t written = writePending(where, binds);
    if (written >= 0)
        m_pending.clear();
    return written;
}

bool ExtensionDatabaseObject::remove(const fdo::Expression& filter)
{
    if (!m_db)
        return false;
    std::string where;
    std::vector<fdo::Value> binds;
    if (!filter.ToSql(m_def.get(), where, binds))
        return false;
    return m_db->Exec("DELETE FROM " + fdo::Expression::QuoteIdentifier(m_def->Name()) + " WHERE " + where, binds);
}

// ---- JSON content ----

void ExtensionDatabaseObject::defineProperty(const std::wstring& name, int jsonClassType, const std::wstring& column,
                                             JsonPropertyDescriptor::Factory make)
{
    m_jsonColumns.push_back({column, 0});
    m_properties.emplace_back(name, jsonClassType, std::move(make));
    m_properties.back().setStoringColumn(static_cast<int16_t>(m_jsonColumns.size() - 1));
}

JsonPropertyDescriptor* ExtensionDatabaseObject::findJsonProperty(const std::wstring& name)
{
    for (JsonPropertyDescriptor& property : m_properties)
        if (property.name() == name)
            return &property;
    return nullptr;
}

const JsonPropertyDescriptor* ExtensionDatabaseObject::findJsonProperty(const std::wstring& name) const
{
    return const_cast<ExtensionDatabaseObject*>(this)->findJsonProperty(name);
}

JsonPropertyDescriptor* ExtensionDatabaseObject::getJsonValue(const std::wstring& name) const
{
    JsonPropertyDescriptor* property = const_cast<ExtensionDatabaseObject*>(this)->findJsonProperty(name);
    if (!property)
        return nullptr;
    const int16_t column = property->storingColumn();
    if (column >= 0 && !(m_jsonColumns[static_cast<size_t>(column)].flags & Loaded))
        loadJsonContent(column);
    return property;
}

void ExtensionDatabaseObject::setDirty(int16_t storingColumn)
{
    if (storingColumn >= 0 && static_cast<size_t>(storingColumn) < m_jsonColumns.size())
        m_jsonColumns[static_cast<size_t>(storingColumn)].flags |= Changed;
}

void ExtensionDatabaseObject::loadJsonContent(int16_t storingColumn) const
{
    if (storingColumn < 0 || static_cast<size_t>(storingColumn) >= m_jsonColumns.size())
        return;
    JsonColumnState& state = m_jsonColumns[static_cast<size_t>(storingColumn)];
    state.flags = Loaded;
    const fdo::Value text = m_current ? m_current->Get(state.columnName) : fdo::Value();
    if (text.IsNull() || text.AsUtf8().empty())
        return;
    bool ok = false;
    const Dom column = Dom::FromJson(text.AsUtf8(), &ok);
    if (!ok || !column.isObject())
        return;
    auto* self = const_cast<ExtensionDatabaseObject*>(this);
    for (JsonPropertyDescriptor& property : m_properties)
        if (property.storingColumn() == storingColumn)
            property.from(column[ToUtf8(property.name())], self);
    state.flags = Loaded;
}

void ExtensionDatabaseObject::resetJsonContent()
{
    for (JsonColumnState& state : m_jsonColumns)
        state.flags = 0;
    for (JsonPropertyDescriptor& property : m_properties)
        property.Reset();
}

void ExtensionDatabaseObject::updateJsonContent()
{
    for (size_t i = 0; i < m_jsonColumns.size(); ++i) {
        JsonColumnState& state = m_jsonColumns[i];
        if (!(state.flags & Changed))
            continue;
        Dom column = Dom::Object();
        bool any = false;
        for (const JsonPropertyDescriptor& property : m_properties) {
            if (property.storingColumn() != static_cast<int16_t>(i) || !property.isSet())
                continue;
            property.to(column[ToUtf8(property.name())]);
            any = true;
        }
        state.flags = static_cast<uint16_t>(state.flags & ~Changed);
        setValue(state.columnName, any ? fdo::Value(column.ToJson("\t", "\r\n")) : fdo::Value::Null());
    }
}

} // namespace kvon
