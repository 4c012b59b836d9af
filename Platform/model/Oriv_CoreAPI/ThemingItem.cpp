/*
 * Reads one property for the features of a class from the model database, splits the values into
 * buckets and answers which colour a feature gets. configure stores the settings and looks the
 * class up; refresh then works on a copy of the settings, queries the rows and fills both the map
 * from feature to bucket index and the bucket list; featureColor joins the two. refresh takes the
 * mutex for short stores and not during the query, so colour lookups need not wait for the
 * database. A failed refresh leaves no feature coloured.
 */
#include "ThemingItem.h"

#include "ThemeClassBreaks.h"

#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <algorithm>
#include <map>

namespace kvon::api {

namespace {

// The types listed are split into buckets as doubles; others, such as text, get one bucket per
// distinct value.
bool themingItemIsNumeric(fdo::DataType type)
{
    switch (type) {
    case fdo::DataType_Boolean:
    case fdo::DataType_Byte:
    case fdo::DataType_Decimal:
    case fdo::DataType_Double:
    case fdo::DataType_Int16:
    case fdo::DataType_Int32:
    case fdo::DataType_Int64:
    case fdo::DataType_Single:
        return true;
    default:
        return false;
    }
}

// The SQL condition of a subset's filter text (every row without one).
bool themingItemWhere(const fdo::TableDef& def, const std::wstring& filterText, std::string& where,
                      std::vector<fdo::Value>& binds, std::wstring& error)
{
    const fdo::Expression filter =
        filterText.empty() ? fdo::Expression() : fdo::Expression::FromFilterString(filterText, &def, &error);
    return filter.IsValid() && filter.ToSql(&def, where, binds, &error);
}

} // namespace

bool ThemingItem::DistinctValues(const Database* db, const std::wstring& className, const std::wstring& propertyName,
                                 const std::wstring& filter, std::vector<fdo::Value>& values)
{
    values.clear();
    const ClassID classId = db ? db->GetClassID(className) : ClassID(-1);
    const std::shared_ptr<const fdo::TableDef> def = classId >= 0 ? db->GetTableDef(classId) : nullptr;
    if (!def || def->IndexOf(propertyName) < 0)
        return false;
    std::wstring error;
    std::string where;
    std::vector<fdo::Value> binds;
    if (!themingItemWhere(*def, filter, where, binds, error))
        return false;
    const fdo::DbHandle connection = db->GetPooledConnection();
    if (!connection)
        return false;
    const std::string column = fdo::Expression::QuoteIdentifier(propertyName);
    // Names cannot be bound as parameters, so they are quoted into the text. The parentheses
    // matter for a filter with OR: without them, a OR b AND c would apply the null test to b
    // alone.
    fdo::Statement query = connection->Prepare("SELECT DISTINCT " + column + " FROM "
                                               + fdo::Expression::QuoteIdentifier(def->Name()) + " WHERE (" + where
                                               + ") AND " + column + " IS NOT NULL ORDER BY " + column);
    if (!query.isValid() || !query.bindAll(binds))
        return false;
    while (query.step())
        values.push_back(query.value(0));
    // step returns false at the end and on an error alike, so failed tells them apart; on an error
    // the values read so far stay in the list.
    return !query.failed();
}

ThemingItem::ThemingItem(const Database* db) : ATheme(db) {}

ThemingItem::~ThemingItem() = default;

bool ThemingItem::isSubsetTheme() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_config.subsetPath.empty();
}

std::wstring ThemingItem::className() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config.className;
}

std::wstring ThemingItem::subsetPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config.subsetPath;
}

ClassID ThemingItem::classNumber() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return ClassID(m_classId);
}

void ThemingItem::configure(const ThemingConfig& config)
{
    const Database* db = database();
    // Looked up before the lock is taken, so this database call does not run while the mutex is
    // held.
    const int64_t classId = db ? db->GetClassID(config.className) : -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config = config;
    m_config.themingType = ThemingType_Feature;
    m_classId = classId;
    // Buckets and feature indexes from the last refresh stay until the next one, but a new
    // transparency shows at once because featureColor reads it from the settings.
    m_needsRefresh = true;
}

// True when the buckets made do not match the number asked for. With 5 asked, 12 individual values
// give true, and so do 3 buckets from a property with 3 distinct values. Without buckets the
// answer is false.
bool ThemingItem::checkRange(uint32_t& buckets) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    buckets = uint32_t(m_buckets.size());
    if (m_buckets.empty())
        return false;
    if (m_config.distribution == ThemingConfig::Distribution_IndividualValues)
        return m_distinctValues != m_config.numBuckets;
    return m_buckets.size() < m_config.numBuckets;
}

bool ThemingItem::isValid() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_classId >= 0 && !m_config.propertyName.empty()
           && (m_config.numBuckets > 0 || m_config.distribution == ThemingConfig::Distribution_IndividualValues);
}

bool ThemingItem::refresh()
{
    ThemingConfig config;
    getConfig(config);
    const Database* db = database();
    const ClassID classId = db ? db->GetClassID(config.className) : ClassID(-1);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_classId = classId;
    }
    // The lock is released before setBuckets and name are called, because a std::mutex is not
    // recursive and must not be locked twice by one thread.
    auto fail = [this](const std::string& why) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_featureBuckets.clear();
            m_distinctValues = 0;
        }
        setBuckets({}, 0.0, 0.0);
        KVON_LOG(Log::Warning, "Theme " << QString::fromStdWString(name()).toStdString() << ": " << why);
        return false;
    };
    // A definition can be found only with a database, so db is not null past this check.
    const std::shared_ptr<const fdo::TableDef> def = classId >= 0 ? db->GetTableDef(classId) : nullptr;
    if (!def)
        return fail("no feature class " + QString::fromStdWString(config.className).toStdString());
    const int column = def->IndexOf(config.propertyName);
    if (column < 0)
        return fail("no property " + QString::fromStdWString(config.propertyName).toStdString());

    // A subset's filter that does not parse colours nothing, never the whole class.
    std::wstring parseError;
    std::string where;
    std::vector<fdo::Value> binds;
    if (!themingItemWhere(*def, config.subsetFilter, where, binds, parseError))
        return fail("the subset's filter cannot be used: " + QString::fromStdWString(parseError).toStdString());

    const fdo::DbHandle connection = db->GetPooledConnection();
    if (!connection)
        return fail("the model database cannot be read");
    fdo::Statement query = connection->Prepare("SELECT \"ID\", " + fdo::Expression::QuoteIdentifier(config.propertyName)
                                               + " FROM " + fdo::Expression::QuoteIdentifier(def->Name())
                                               + " WHERE " + where);
    if (!query.isValid() || !query.bindAll(binds))
        return fail(QString::fromStdWString(connection->LastError()).toStdString());

    const bool numeric = themingItemIsNumeric((*def)[column].Type);
    std::vector<std::pair<int64_t, fdo::Value>> rows;
    while (query.step()) {
        // Rows without a value are dropped, so their features belong to no bucket and get no
        // colour.
        fdo::Value value = query.value(1);
        if (!value.IsNull())
            rows.emplace_back(query.int64(0), std::move(value));
    }
    // A query that broke off part way must not pass for a complete one, or the buckets would rest
    // on some of the rows.
    if (query.failed())
        return fail(QString::fromStdWString(connection->LastError()).toStdString());

    std::vector<Bucket> buckets;
    std::unordered_map<int64_t, uint32_t> featureBuckets;
    featureBuckets.reserve(rows.size());
    double min = 0.0, max = 0.0;
    uint32_t distinct = 0;
    if (numeric) {
        std::vector<double> values;
        values.reserve(rows.size());
        for (const auto& row : rows)
            values.push_back(row.second.AsReal());
        if (!values.empty()) {
            const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
            min = *lo;
            max = *hi;
        }
        // Counts the distinct values for checkRange: 3, 1, 3, 2 sorts to 1, 2, 3, 3 and gives 3.
        // The count includes values that Compute leaves out, such as zero under the logarithmic
        // distribution.
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        distinct = uint32_t(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
        const std::vector<ThemeClassBreaks::Range> ranges =
            ThemeClassBreaks::Compute(std::move(values), config.distribution, config.numBuckets);
        const std::vector<Color> colors = BucketColors(config, ranges.size());
        for (size_t i = 0; i < ranges.size(); ++i)
            buckets.push_back({fdo::Value(ranges[i].first), fdo::Value(ranges[i].second), colors[i]});
        for (const auto& row : rows) {
            // The result is -1 for a value outside the buckets, for instance a negative one under
            // the logarithmic distribution; that feature stays without a colour.
            const int bucket = ThemeClassBreaks::BucketOf(ranges, row.second.AsReal());
            if (bucket >= 0)
                featureBuckets.emplace(row.first, uint32_t(bucket));
        }
    } else {
        // Text is themed by its individual values, in their order.
        std::map<fdo::Value, uint32_t> index;
        // Bucket numbers can be given only once all keys are in, because the map's order decides
        // them: b, a, b gives a = 0 and b = 1. The zero stored here is overwritten below.
        for (const auto& row : rows)
            index.emplace(row.second, 0);
        distinct = uint32_t(index.size());
        const std::vector<Color> colors = BucketColors(config, index.size());
        uint32_t i = 0;
        for (auto& entry : index) {
            entry.second = i;
            buckets.push_back({entry.first, entry.first, colors[i]});
            ++i;
        }
        for (const auto& row : rows)
            featureBuckets.emplace(row.first, index[row.second]);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_featureBuckets = std::move(featureBuckets);
        m_distinctValues = distinct;
    }
    setBuckets(std::move(buckets), min, max);
    return true;
}

bool ThemingItem::featureColor(int64_t featureId, Color& color) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_featureBuckets.find(featureId);
    // refresh stores the map and the bucket list in separate steps, so the index is checked
    // against the list before use.
    if (it == m_featureBuckets.end() || it->second >= m_buckets.size())
        return false;
    color = m_buckets[it->second].color;
    // Scales the bucket's own alpha: 200 at 25 percent becomes 200 * 75 / 100 = 150. The clamp
    // keeps the unsigned subtraction from wrapping for settings above 100.
    color.a = uint8_t(color.a * (100u - std::min<unsigned>(m_config.transparency, 100u)) / 100u);
    return true;
}

size_t ThemingItem::coloredFeatureCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_featureBuckets.size();
}

} // namespace kvon::api
