#include <Oriv_Data/Building.h>

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_FeatureStore/Value.h>

#include <algorithm>
#include <cmath>

namespace kvon {

const std::wstring& Building::_RoofHeight()
{
    static const std::wstring name = L"RoofHeight";
    return name;
}

const std::wstring& Building::_RoofHeightAbsolute()
{
    static const std::wstring name = L"RoofHeightAbsolute";
    return name;
}

const std::wstring& Building::_BaseColor()
{
    static const std::wstring name = L"BaseColor";
    return name;
}

const std::wstring& Building::_RoofMaterial()
{
    static const std::wstring name = L"RoofMaterial";
    return name;
}

const std::wstring& Building::_Height()
{
    static const std::wstring name = L"Height";
    return name;
}

bool Building::KeepHeightsTogether(const fdo::Database& writer, const fdo::TableDef& table, const std::wstring& edited,
                                   const fdo::Value& value, const std::vector<int64_t>& ids)
{
    const bool heightEdited = edited == _Height();
    if ((!heightEdited && edited != _RoofHeight()) || table.IndexOf(_Height()) < 0 || table.IndexOf(_RoofHeight()) < 0
        || ids.empty())
        return true;
    const auto quote = [](const std::wstring& name) { return fdo::Expression::QuoteIdentifier(name); };
    const std::string height = quote(_Height());
    const std::string roof = quote(_RoofHeight());
    const std::string partner = heightEdited ? roof : height;
    const std::string own = heightEdited ? height : roof;
    // The SET reads the row as it was: the base of an absolute roof is its
    // old roof less its old height.
    const std::string absolute = table.IndexOf(_RoofHeightAbsolute()) >= 0
                                     ? "COALESCE(" + quote(_RoofHeightAbsolute()) + ", 0) <> 0"
                                     : std::string("0");
    const std::string moved = heightEdited ? roof + " - " + height + " + ?" : height + " + (? - " + roof + ")";
    const std::string update = "UPDATE " + quote(table.Name()) + " SET " + partner + " = CASE WHEN " + absolute
                               + " THEN " + moved + " ELSE ? END WHERE " + partner + " IS NOT NULL AND (NOT (" + absolute + ") OR "
                               + own + " IS NOT NULL) AND \"ID\" IN (";
    constexpr size_t perStatement = 500;
    for (size_t first = 0; first < ids.size(); first += perStatement) {
        const size_t last = std::min(ids.size(), first + perStatement);
        std::string sql = update;
        std::vector<fdo::Value> binds{value, value};
        for (size_t i = first; i < last; ++i) {
            sql += i == first ? "?" : ",?";
            binds.emplace_back(static_cast<long long>(ids[i]));
        }
        if (!writer.Exec(sql + ")", binds))
            return false;
    }
    return true;
}

double Building::RoofTop(double roofHeight, bool roofAbove, double height, const std::function<double()>& ground)
{
    if (std::isfinite(roofHeight) && roofAbove)
        return roofHeight > 0.0 ? ground() + roofHeight : NAN;
    if (std::isfinite(roofHeight))
        return roofHeight;
    if (std::isfinite(height) && height > 0.0)
        return ground() + height;
    return NAN;
}

} // namespace kvon
