/*
 * Takes a drawn shape into the database in two steps and keeps the results in step afterwards.
 * GenerateAndSaveMarkup inserts the markup row, whose id the other two methods take.
 * FeaturizeMarkup inserts one feature that points back to the markup by guid, and
 * UpdateMarkupFeatures finds the features again by that guid. Both pass a copy of the markup's
 * geometry through the same rounding helper, so the markup row is not changed by either.
 */
#include "MarkupFeaturizer.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/GeometrySmoothing.h>

#include <QString>

namespace kvon {

namespace {

// A default property as the column's value; an empty value when the two
// do not fit (a text for a number column, say).
fdo::Value markupFeaturizerValue(const Dom& value, fdo::DataType type)
{
    // The caller leaves a column alone on an empty value, so a mismatch costs only that one
    // default. Nothing is converted between kinds: an integer column takes only what isInt
    // accepts.
    switch (type) {
    case fdo::DataType_Boolean: return value.isBool() ? fdo::Value(value.asBool()) : fdo::Value();
    case fdo::DataType_Byte:
    case fdo::DataType_Int16:
    case fdo::DataType_Int32:
    case fdo::DataType_Int64:
        return value.isInt() ? fdo::Value(static_cast<long long>(value.asInt())) : fdo::Value();
    case fdo::DataType_Decimal:
    case fdo::DataType_Double:
    case fdo::DataType_Single: return value.isNumber() ? fdo::Value(value.asDouble()) : fdo::Value();
    case fdo::DataType_String: return value.isString() ? fdo::Value(value.asString()) : fdo::Value();
    default: return fdo::Value();
    }
}

// The markup's geometry as its features take it: corners rounded as the
// markup says.
void markupFeaturizerSmooth(const Markup& markup, GeometryBuffer& geometry)
{
    // Smooth writes to a second buffer that replaces the geometry only on success; otherwise the
    // corners stay as drawn.
    const auto type = GeometryBuffer::CornerCurveType(markup.getSmoothType());
    GeometryBuffer rounded;
    if (GeometrySmoothing::Smooth(geometry, rounded, type, markup.getSmoothParam(), MarkupFeaturizer::SmoothingStepDegrees))
        geometry = std::move(rounded);
}

} // namespace

MarkupFeaturizer::MarkupFeaturizer(Database* db, const LocalCS* localCS, std::wstring resourcePath)
    : m_db(db)
    , m_localCS(localCS)
    , m_resourcePath(std::move(resourcePath))
{
}

bool MarkupFeaturizer::GenerateAndSaveMarkup(const GeometryBuffer& shape, const std::wstring& drawStyle,
                                             ClassID classID, std::vector<SavedMarkup>& saved,
                                             double spacing, int smoothType, double smoothParam) const
{
    // All tests come before the insert, so a refusal here leaves both the database and `saved` as
    // they were.
    if (!m_db || shape.point_count() == 0 || Markup::DbClassID(m_db) < 0
        || m_db->GetClassType(classID) == ClassType_Unknown)
        return false;
    // The points are moved to model coordinates on a copy; the caller's shape stays in the tool's
    // local frame.
    GeometryBuffer model = shape;
    if (m_localCS && m_localCS->isInitialized())
        for (size_t i = 0; i < model.point_count(); ++i)
            model.SetPoint(i, m_localCS->local2WorldPoint(model.GetPoint(i)));
    Markup markup(m_db);
    markup.setGeometryBuffer(model);
    markup.set(Markup::_AssetClassID(), fdo::Value(int(classID)));
    markup.set(Markup::_StyleName(), fdo::Value(drawStyle));
    if (spacing > 0.0)
        markup.setSpacing(spacing);
    // Rounding needs both a curve type and a parameter above 0; with either missing the markup's
    // smoothing is not set.
    if (smoothType != GeometryBuffer::CCT_None && smoothParam > 0.0)
        markup.setSmoothing(smoothType, smoothParam);
    const int64_t id = markup.insert();
    if (id <= 0)
        return false;
    // Appended only once the insert has given an id above 0, so `saved` lists no markup that
    // failed to be written.
    saved.push_back({id, {classID, drawStyle}});
    return true;
}

bool MarkupFeaturizer::FeaturizeMarkup(int64_t markupID, int geometryType, const std::wstring& styleName,
                                       const Dom& properties, std::vector<int64_t>& newIDs) const
{
    if (!m_db)
        return false;
    Markup markup(m_db);
    if (!markup.queryID(markupID))
        return false;
    const ClassID classID = markup.getAssetClassID();
    const auto def = classID >= 0 ? m_db->GetTableDef(classID) : nullptr;
    GeometryBuffer geometry;
    if (!def || !markup.getGeometryBuffer(geometry))
        return false;
    // The caller's type replaces the stored one on this copy before the corners are rounded.
    geometry.SetGeometryType(geometryType);
    markupFeaturizerSmooth(markup, geometry);

    CityObject feature(m_db, classID);
    feature.setGeometryBuffer(geometry);
    bool hasStyle = false, hasParent = false;
    // The loop runs over the class's columns, not over the properties, so a property without a
    // column of its name is ignored. It also notes whether the style and parent columns exist
    // before they are set below.
    for (const fdo::ColumnDef& column : def->Columns()) {
        if (column.Name == CityFeature::_ManualStyle())
            hasStyle = true;
        else if (column.Name == CityObject::_ParentGuid())
            hasParent = true;
        const std::string key = QString::fromStdWString(column.Name).toStdString();
        if (properties.isObject() && properties.has(key)) {
            const fdo::Value value = markupFeaturizerValue(properties[key], column.Type);
            if (!value.IsNull())
                feature.set(column.Name, value);
        }
    }
    // Set after the defaults, so a style given here wins over a default for the same column; an
    // empty one leaves that default in place.
    if (hasStyle && !styleName.empty())
        feature.set(CityFeature::_ManualStyle(), fdo::Value(styleName));
    // This guid is the link UpdateMarkupFeatures searches by; a class without the column gets
    // features that it cannot find later.
    if (hasParent) {
        feature.set(CityObject::_ParentTable(), fdo::Value(Markup::DbTableName()));
        feature.setParentGuid(markup.getGuid());
    }
    const int64_t id = feature.insert();
    if (id <= 0)
        return false;
    newIDs.push_back(id);
    return true;
}

bool MarkupFeaturizer::UpdateMarkupFeatures(int64_t markupID, std::vector<int64_t>& featureIDs,
                                            ClassID& classID) const
{
    // Both outputs are reset first, so no false return leaves ids from an earlier call in the
    // list.
    featureIDs.clear();
    classID = -1;
    if (!m_db)
        return false;
    Markup markup(m_db);
    if (!markup.queryID(markupID))
        return false;
    classID = markup.getAssetClassID();
    GeometryBuffer geometry;
    if (classID < 0 || !m_db->GetTableDef(classID) || !markup.getGeometryBuffer(geometry))
        return false;
    markupFeaturizerSmooth(markup, geometry);
    CityObject features(m_db, classID);
    // One object serves all the rows: each must be loaded by queryID before its geometry is set
    // and updated. An id that no longer loads is skipped.
    for (const int64_t id : features.queryIDs(CityObject::CreateFilterByParentGuid(markup.getGuid()))) {
        if (!features.queryID(id))
            continue;
        GeometryBuffer own;
        // A fresh copy for each feature, so the geometry type taken from one does not carry over
        // to the next.
        GeometryBuffer shape = geometry;
        if (features.getGeometryBuffer(own))
            shape.SetGeometryType(own.geom_type());
        features.setGeometryBuffer(shape);
        // Only features whose update succeeded are listed; the method still returns true when
        // there are none.
        if (features.update())
            featureIDs.push_back(id);
    }
    return true;
}

} // namespace kvon
