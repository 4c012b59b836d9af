#include <Oriv_Data/DatabaseTable.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/GeoPackage.h>
#include <Oriv_Data/StoredValue.h>

#include <Oriv_Platform/Log.h>
#include <Oriv_Data/FrameConversion.h>
#include <Oriv_Platform/Geo/MetricFrame.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QUuid>

namespace kvon {

namespace {

std::string tableSelectSql(const fdo::TableDef& def)
{
    return "SELECT * FROM " + fdo::Expression::QuoteIdentifier(def.Name());
}

bool tableFilterSql(const Database* db, const fdo::TableDef& def, const fdo::Expression& filter, std::string& where,
                    std::vector<fdo::Value>& binds)
{
    std::wstring error;
    const MetricFrame* frame = db ? db->GetMetricFrame() : nullptr;
    const std::unique_ptr<FrameConversion::FilterMapper> mapper =
        frame ? std::make_unique<FrameConversion::FilterMapper>(*frame) : nullptr;
    if (!filter.ToSql(&def, where, binds, &error, mapper.get())) {
        KVON_LOG(Log::Warning, "Filter refused on " << QString::fromStdWString(def.Name()) << ": "
                                         << QString::fromStdWString(error));
        return false;
    }
    return true;
}

} // namespace

const std::wstring& DatabaseTable::_ID() { static const std::wstring s = L"ID"; return s; }
const std::wstring& DatabaseTable::_Guid() { static const std::wstring s = L"Guid"; return s; }
const std::wstring& DatabaseTable::_Geometry() { static const std::wstring s = L"Geometry"; return s; }
const std::wstring& DatabaseTable::_MinX() { static const std::wstring s = L"MinX"; return s; }
const std::wstring& DatabaseTable::_MinY() { static const std::wstring s = L"MinY"; return s; }
const std::wstring& DatabaseTable::_MaxX() { static const std::wstring s = L"MaxX"; return s; }
const std::wstring& DatabaseTable::_MaxY() { static const std::wstring s = L"MaxY"; return s; }

fdo::Expression DatabaseTable::CreateFilterByID(int64_t id)
{
    return fdo::Expression::CreateValueFilter(_ID(), fdo::Expression::Op_Equal, fdo::Value(static_cast<long long>(id)));
}

fdo::Expression DatabaseTable::CreateFilterByGuid(const std::wstring& guid)
{
    return fdo::Expression::CreateValueFilter(_Guid(), fdo::Expression::Op_Equal, fdo::Value(guid));
}

DatabaseTable::DatabaseTable(const Database* db, ClassID classID) : m_db(db), m_classID(classID)
{
    if (m_db)
        m_def = m_db->GetTableDef(classID);
    if (!m_def)
        m_classID = -1;
}

DatabaseTable::DatabaseTable(const Database* db, const std::wstring& className)
    : DatabaseTable(db, db ? db->GetClassID(className) : ClassID(-1))
{
}

DatabaseTable::~DatabaseTable()
{
    endQuery();
}

bool DatabaseTable::isValid() const
{
    return m_def != nullptr;
}

bool DatabaseTable::ensureReader() const
{
    if (!m_def)
        return false;
    if (!m_reader)
        m_reader = m_db->GetPooledConnection();
    return static_cast<bool>(m_reader);
}

bool DatabaseTable::loadCurrent(fdo::Statement& stmt)
{
    auto row = std::make_unique<fdo::Row>(m_def);
    const int n = std::min(stmt.columnCount(), m_def->ColumnCount());
    for (int i = 0; i < n; ++i)
        row->Set(i, StoredValueAs(stmt.value(i), (*m_def)[i].Type));
    if (const MetricFrame* frame = m_db->GetMetricFrame())
        FrameConversion::RowToFrame(*frame, *row);
    m_current = std::move(row);
    m_pending.clear();
    return true;
}

// ---- Reading ----

bool DatabaseTable::queryID(int64_t id)
{
    endQuery();
    m_current.reset();
    m_pending.clear();
    if (!ensureReader())
        return false;
    bool found = false;
    m_reader->Query(tableSelectSql(*m_def) + " WHERE \"ID\" = ?", {fdo::Value(static_cast<long long>(id))},
                    [&](fdo::Statement& st) { found = found || loadCurrent(st); });
    return found;
}

bool DatabaseTable::querySequential(const fdo::Expression& filter, const std::wstring& orderColumn, bool asc)
{
    endQuery();
    m_current.reset();
    m_pending.clear();
    if (!ensureReader())
        return false;
    std::string where;
    std::vector<fdo::Value> binds;
    if (!tableFilterSql(m_db, *m_def, filter, where, binds))
        return false;
    std::string sql = tableSelectSql(*m_def) + " WHERE " + where + " ORDER BY ";
    if (!orderColumn.empty()) {
        if (m_def->IndexOf(orderColumn) < 0)
            return false;
        sql += fdo::Expression::QuoteIdentifier(orderColumn) + (asc ? " ASC, " : " DESC, ");
    }
    sql += asc ? "\"ID\" ASC" : "\"ID\" DESC";
    // The same query with other values bound (each tile's box) is parsed
    // once per connection.
    auto st = std::make_unique<fdo::Statement>(m_reader->PrepareKept(sql));
    if (!st->isValid() || !st->bindAll(binds))
        return false;
    m_query = std::move(st);
    return true;
}

bool DatabaseTable::readNext()
{
    if (!m_query)
        return false;
    if (!m_query->step()) {
        m_current.reset();
        m_pending.clear();
        m_query.reset(); // ends the read transaction of the connection
        return false;
    }
    return loadCurrent(*m_query);
}

void DatabaseTable::endQuery()
{
    m_query.reset();
}

int64_t DatabaseTable::getID() const
{
    return m_current ? m_current->Get(0).AsInt64() : -1;
}

std::wstring DatabaseTable::getGuid() const
{
    return get(_Guid()).AsString();
}

fdo::Row DatabaseTable::getRow() const
{
    fdo::Row row = m_current ? *m_current : fdo::Row(m_def);
    if (!m_current)
        for (int i = 0; m_def && i < m_def->ColumnCount(); ++i)
            row.Set(i, fdo::Value::Null());
    for (const auto& p : m_pending)
        row.Set(p.first, p.second);
    return row;
}

fdo::Value DatabaseTable::get(const std::wstring& column) const
{
    const int i = m_def ? m_def->IndexOf(column) : -1;
    if (i < 0)
        return fdo::Value();
    auto p = m_pending.find(i);
    if (p != m_pending.end())
        return p->second;
    return m_current ? m_current->Get(i) : fdo::Value::Null();
}

bool DatabaseTable::isNull(const std::wstring& column) const
{
    return get(column).IsNull();
}

BBox2d DatabaseTable::getExtent() const
{
    const fdo::Value v[4] = {get(_MinX()), get(_MinY()), get(_MaxX()), get(_MaxY())};
    for (const auto& x : v)
        if (x.IsNull())
            return {};
    return BBox2d(Vec2d(v[0].AsReal(), v[1].AsReal()), Vec2d(v[2].AsReal(), v[3].AsReal()));
}

QByteArray DatabaseTable::getGeometry() const
{
    return get(_Geometry()).AsBlob();
}

bool DatabaseTable::getGeometryBuffer(GeometryBuffer& out) const
{
    const QByteArray blob = getGeometry();
    if (blob.isEmpty()) {
        out.Reset(out.dimensionality(), out.ignore_z());
        return false;
    }
    std::string error;
    if (!out.LoadFromDaz(blob.constData(), static_cast<size_t>(blob.size()), &error)) {
        KVON_LOG(Log::Warning, "Unreadable geometry of feature " << getID() << " of "
                                                       << QString::fromStdWString(m_def->Name()) << ": "
                                                       << QString::fromStdString(error));
        return false;
    }
    return true;
}

bool DatabaseTable::queryIsEmpty(const fdo::Expression& filter) const
{
    return queryCount(filter) <= 0;
}

int64_t DatabaseTable::queryCount(const fdo::Expression& filter) const
{
    if (!ensureReader())
        return -1;
    std::string where;
    std::vector<fdo::Value> binds;
    if (!tableFilterSql(m_db, *m_def, filter, where, binds))
        return -1;
    fdo::Statement st = m_reader->PrepareKept("SELECT COUNT(*) FROM " + fdo::Expression::QuoteIdentifier(m_def->Name())
                                              + " WHERE " + where);
    if (!st.bindAll(binds) || !st.step())
        return -1;
    return st.int64(0);
}

std::vector<int64_t> DatabaseTable::queryIDs(const fdo::Expression& filter, const std::wstring& orderColumn,
                                             bool asc) const
{
    std::vector<int64_t> ids;
    if (!ensureReader())
        return ids;
    std::string where;
    std::vector<fdo::Value> binds;
    if (!tableFilterSql(m_db, *m_def, filter, where, binds))
        return ids;
    std::string order;
    if (!orderColumn.empty()) {
        if (m_def->IndexOf(orderColumn) < 0) {
            KVON_LOG(Log::Warning, "No column " << QString::fromStdWString(orderColumn) << " to order "
                                     << QString::fromStdWString(m_def->Name()) << " by");
            return ids;
        }
        order = fdo::Expression::QuoteIdentifier(orderColumn) + (asc ? " ASC, " : " DESC, ");
    }
    order += asc ? "\"ID\" ASC" : "\"ID\" DESC";
    fdo::Statement st = m_reader->PrepareKept("SELECT \"ID\" FROM " + fdo::Expression::QuoteIdentifier(m_def->Name())
                                              + " WHERE " + where + " ORDER BY " + order);
    if (!st.bindAll(binds))
        return ids;
    while (st.step())
        ids.push_back(st.int64(0));
    return ids;
}

BBox2d DatabaseTable::queryExtent(const fdo::Expression& filter) const
{
    if (!ensureReader())
        return {};
    std::string where;
    std::vector<fdo::Value> binds;
    if (!tableFilterSql(m_db, *m_def, filter, where, binds))
        return {};
    fdo::Statement st = m_reader->PrepareKept(
        "SELECT MIN(\"MinX\"), MIN(\"MinY\"), MAX(\"MaxX\"), MAX(\"MaxY\") FROM "
        + fdo::Expression::QuoteIdentifier(m_def->Name()) + " WHERE (" + where
        + ") AND \"MinX\" IS NOT NULL AND \"MinY\" IS NOT NULL AND \"MaxX\" IS NOT NULL AND \"MaxY\" IS NOT NULL");
    if (!st.bindAll(binds) || !st.step() || st.isNull(0))
        return {};
    BBox2d box(Vec2d(st.value(0).AsReal(), st.value(1).AsReal()), Vec2d(st.value(2).AsReal(), st.value(3).AsReal()));
    const MetricFrame* frame = m_db->GetMetricFrame();
    return !frame || frame->ToFrame(box) ? box : BBox2d();
}

// ---- Writing ----

void DatabaseTable::set(const std::wstring& column, const fdo::Value& value)
{
    const int i = m_def ? m_def->IndexOf(column) : -1;
    if (i <= 0) { // unknown, or the id, which the store assigns
        if (i == 0)
            KVON_LOG(Log::Warning, "The ID of a feature cannot be set");
        return;
    }
    m_pending[i] = StoredValueAs(value, (*m_def)[i].Type);
}

void DatabaseTable::setExtent(const BBox2d& box)
{
    const bool empty = box.isEmpty();
    set(_MinX(), empty ? fdo::Value::Null() : fdo::Value(box.min[0]));
    set(_MinY(), empty ? fdo::Value::Null() : fdo::Value(box.min[1]));
    set(_MaxX(), empty ? fdo::Value::Null() : fdo::Value(box.max[0]));
    set(_MaxY(), empty ? fdo::Value::Null() : fdo::Value(box.max[1]));
}

void DatabaseTable::setGeometryBuffer(const GeometryBuffer& geometry)
{
    if (!m_def)
        return;
    if (geometry.point_count() == 0) {
        set(_Geometry(), fdo::Value::Null());
        return;
    }
    if (m_srsId == INT32_MIN && ensureReader())
        m_srsId = GeoPackage::SrsIdOfTable(*m_reader, m_def->Name());
    const std::vector<uint8_t> blob = geometry.SaveToDaz(m_srsId == INT32_MIN ? 0 : m_srsId);
    set(_Geometry(), QByteArray(reinterpret_cast<const char*>(blob.data()), static_cast<int>(blob.size())));
}

void DatabaseTable::extentFromPendingGeometry()
{
    const int i = m_def->IndexOf(_Geometry());
    const auto p = m_pending.find(i);
    if (i < 0 || p == m_pending.end() || p->second.IsNull())
        return;
    const QByteArray blob = p->second.AsBlob();
    BBox2d box;
    if (GeometryBuffer::ReadDazBBox2d(blob.constData(), static_cast<size_t>(blob.size()), box))
        setExtent(box);
}

bool DatabaseTable::storedPending(std::map<int, fdo::Value>& stored) const
{
    stored = m_pending;
    const MetricFrame* frame = m_db->GetMetricFrame();
    if (!frame)
        return true;
    const auto design = stored.find(m_def->IndexOf(FrameConversion::DesignGeometryColumn()));
    if (design != stored.end() && !design->second.IsNull())
        FrameConversion::DesignGeometryToStored(*frame, design->second);
    const int geometry = m_def->IndexOf(_Geometry());
    const auto g = stored.find(geometry);
    const int extent[4] = {m_def->IndexOf(_MinX()), m_def->IndexOf(_MinY()), m_def->IndexOf(_MaxX()),
                           m_def->IndexOf(_MaxY())};
    BBox2d box;
    if (g != stored.end() && !g->second.IsNull()) {
        // The extent follows the stored geometry, as the index does.
        if (!FrameConversion::BlobToStored(*frame, g->second)) {
            KVON_LOG(Log::Warning, "A geometry of " << QString::fromStdWString(m_def->Name())
                                                    << " does not convert into the model's stored system: not written");
            return false;
        }
        const QByteArray converted = g->second.AsBlob();
        if (!GeometryBuffer::ReadDazBBox2d(converted.constData(), size_t(converted.size()), box))
            box = BBox2d();
    } else {
        bool all = true;
        for (int i : extent) {
            const auto e = stored.find(i);
            all = all && i >= 0 && e != stored.end() && !e->second.IsNull();
        }
        if (!all)
            return true;
        box = BBox2d(Vec2d(stored[extent[0]].AsReal(), stored[extent[1]].AsReal()),
                     Vec2d(stored[extent[2]].AsReal(), stored[extent[3]].AsReal()));
        if (!frame->ToStored(box))
            box = BBox2d();
    }
    if (box.isEmpty() || extent[0] < 0 || extent[1] < 0 || extent[2] < 0 || extent[3] < 0)
        return true;
    stored[extent[0]] = fdo::Value(box.min.x);
    stored[extent[1]] = fdo::Value(box.min.y);
    stored[extent[2]] = fdo::Value(box.max.x);
    stored[extent[3]] = fdo::Value(box.max.y);
    return true;
}

void DatabaseTable::clearPending()
{
    m_pending.clear();
}

int64_t DatabaseTable::insert()
{
    if (!m_def)
        return -1;
    extentFromPendingGeometry();
    const int guidIndex = m_def->IndexOf(_Guid());
    if (guidIndex > 0 && (m_pending.find(guidIndex) == m_pending.end() || m_pending[guidIndex].IsNull()))
        m_pending[guidIndex] = fdo::Value(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString());

    std::map<int, fdo::Value> stored;
    if (!storedPending(stored))
        return -1;
    std::string cols, marks;
    std::vector<fdo::Value> binds;
    for (const auto& p : stored) {
        if (!cols.empty()) {
            cols += ", ";
            marks += ", ";
        }
        cols += fdo::Expression::QuoteIdentifier((*m_def)[p.first].Name);
        marks += '?';
        binds.push_back(p.second);
    }
    const std::string table = fdo::Expression::QuoteIdentifier(m_def->Name());
    const std::string sql = cols.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                         : "INSERT INTO " + table + "(" + cols + ") VALUES(" + marks + ")";

    std::lock_guard<std::recursive_mutex> lock(m_db->StoreLock());
    const fdo::Database& w = m_db->WriterConnection();
    if (!w.Exec(sql, binds))
        return -1;
    const int64_t id = w.LastInsertRowId();
    endQuery();
    w.Query(tableSelectSql(*m_def) + " WHERE \"ID\" = ?", {fdo::Value(static_cast<long long>(id))},
            [this](fdo::Statement& st) { loadCurrent(st); });
    m_pending.clear();
    return id;
}

bool DatabaseTable::update()
{
    if (!m_def || !m_current)
        return false;
    if (m_pending.empty())
        return true;
    extentFromPendingGeometry();
    const int64_t id = getID();
    std::map<int, fdo::Value> stored;
    if (!storedPending(stored))
        return false;
    std::string sets;
    std::vector<fdo::Value> binds;
    for (const auto& p : stored) {
        if (!sets.empty())
            sets += ", ";
        sets += fdo::Expression::QuoteIdentifier((*m_def)[p.first].Name) + " = ?";
        binds.push_back(p.second);
    }
    binds.emplace_back(static_cast<long long>(id));
    std::lock_guard<std::recursive_mutex> lock(m_db->StoreLock());
    const fdo::Database& w = m_db->WriterConnection();
    if (!w.Exec("UPDATE " + fdo::Expression::QuoteIdentifier(m_def->Name()) + " SET " + sets + " WHERE \"ID\" = ?",
                binds)
        || w.Changes() != 1)
        return false;
    for (const auto& p : m_pending)
        m_current->Set(p.first, p.second);
    m_pending.clear();
    return true;
}

bool DatabaseTable::remove(const fdo::Expression& filter)
{
    if (!m_def)
        return false;
    std::string where;
    std::vector<fdo::Value> binds;
    if (!tableFilterSql(m_db, *m_def, filter, where, binds))
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_db->StoreLock());
    const bool ok = m_db->WriterConnection().Exec(
        "DELETE FROM " + fdo::Expression::QuoteIdentifier(m_def->Name()) + " WHERE " + where, binds);
    if (ok && m_current) {
        // The current row may be gone.
        fdo::Statement st = m_db->WriterConnection().Prepare("SELECT 1 FROM "
                                                             + fdo::Expression::QuoteIdentifier(m_def->Name())
                                                             + " WHERE \"ID\" = ?");
        st.bind(1, fdo::Value(static_cast<long long>(getID())));
        if (!st.step()) {
            m_current.reset();
            m_pending.clear();
        }
    }
    return ok;
}

bool DatabaseTable::removeID(int64_t id)
{
    return remove(CreateFilterByID(id));
}

} // namespace kvon
