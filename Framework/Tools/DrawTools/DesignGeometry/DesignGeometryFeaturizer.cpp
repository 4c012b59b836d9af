/*
 * Supplies what is specific to one asset class while the base featurizer runs the commit. Before
 * the write, prepareGeometry() lets the optional profile adjust the geometry, and
 * prepareNewAsset() fills a new asset with the asset style and the tool defaults. committed() then
 * records the operation for analytics. Style, closed flag, defaults and profile are set at
 * construction, and both profile methods accept a missing profile.
 */
#include "DesignGeometryFeaturizer.h"

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>

#include <QString>

namespace kvon {

DesignGeometryFeaturizer::DesignGeometryFeaturizer(Database* db, short classID, std::wstring assetStyle, bool closed,
                                                   Dom defaults,
                                                   std::shared_ptr<IDesignGeometryFeaturizerProfile> profile)
    : DesignGeometryFeaturizerBase(db)
    , m_assetStyle(std::move(assetStyle))
    , m_closed(closed)
    , m_defaults(std::move(defaults))
    , m_profile(std::move(profile))
{
    setClassID(classID);
}

DesignGeometryFeaturizer::~DesignGeometryFeaturizer() = default;

// The defaults and the profile survive, so a cleared featurizer still applies them to its next new
// asset.
void DesignGeometryFeaturizer::clear()
{
    DesignGeometryFeaturizerBase::clear();
    m_assetStyle.clear();
    m_closed = false;
}

void DesignGeometryFeaturizer::setAssetStyle(const std::wstring& style)
{
    // assetStyle() hands out a reference to this very member, so passing that back in is a
    // self-assignment, skipped here.
    if (&style != &m_assetStyle)
        m_assetStyle = style;
}

std::shared_ptr<ModelCore::IProfileGeomManip> DesignGeometryFeaturizer::getProfileManip() const
{
    return m_profile ? m_profile->getProfileManip() : nullptr;
}

void DesignGeometryFeaturizer::prepareGeometry(DesignGeometryDef& geometry)
{
    if (m_profile)
        m_profile->prepareCommit(&geometry);
}

void DesignGeometryFeaturizer::prepareNewAsset(CityObject& asset) const
{
    const auto* def = asset.getTableDef();
    if (!def)
        return;
    // Only an index above 0 counts as a column the class has, here and in the loop below.
    if (!m_assetStyle.empty() && def->IndexOf(CityFeature::_ManualStyle()) > 0)
        asset.set(CityFeature::_ManualStyle(), fdo::Value(m_assetStyle));
    // The tool's default properties that the class has; the others are not
    // the class's to keep.
    for (const Dom::Member& member : m_defaults.objects()) {
        const std::wstring name = QString::fromStdString(member.first).toStdWString();
        if (def->IndexOf(name) <= 0)
            continue;
        const Dom& value = member.second;
        // The value's own type picks the fdo::Value overload; whatever is neither bool, int nor
        // double goes in as a string.
        if (value.isBool())
            asset.set(name, fdo::Value(value.asBool()));
        else if (value.isInt())
            asset.set(name, fdo::Value(static_cast<long long>(value.asInt())));
        else if (value.isDouble())
            asset.set(name, fdo::Value(value.asDouble()));
        else
            asset.set(name, fdo::Value(value.asString()));
    }
}

void DesignGeometryFeaturizer::committed(bool created)
{
    Analytics::Waypoint waypoint(L"Pravo.DrawToolUsed", L"Pravo.DrawToolUsed.DesignGeomFeaturizer");
    // Without a database the attribute is still added, with an empty name.
    waypoint.addAttribute(L"Pravo.AssetType", db() ? db()->GetDBClassName(classID()) : std::wstring());
    waypoint.addAttribute(L"Pravo.Operation", created ? L"Create" : L"Edit");
    Analytics::WaypointReached(waypoint);
}

} // namespace kvon
