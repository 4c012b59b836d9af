/*
 * Gives drawn basins their storage design. For a basin, featurizeMarkup first builds an analysis
 * record from the markup's outline, taking the volume from the enclosing site or else the draining
 * watershed, then lets the featurizer create and save the feature, and finally fills in the berm,
 * slope and material values and saves again. Bioretention areas skip the record and the design
 * values. The site and watershed lookups and the volume calculation are static and hold no state,
 * so they can be called apart from that path; the record passed by reference carries their
 * results.
 */
#include "StorageDesignServices.h"

#include "DrainageBasinFeature.h"
#include "DrainageBasinRuleInfo.h"
#include "EgSurfaceGenerator.h"
#include "SiteHydrologyRuleInfo.h"
#include "StorageFeaturizers.h"
#include "StorageUtils.h"

#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>

#include <WaterAndUtility/WaterCore/Watershed/WatershedFeature.h>

#include <Oriv_HydrologyEngine/HydrologyMethods.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_ModelCore/IWatershedModel.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ISiteModelInfo.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Tin/TinSurface.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon::storage::core {

namespace {

using ModelCore::CacheManager;

QString storageFixed(double value, int decimals = 2)
{
    return QString::number(value, 'f', decimals);
}

QString storageHectares(double squareMetres)
{
    // There are 10,000 m² in a hectare, so 12,345 m² reads "1.23 ha".
    return storageFixed(squareMetres / 10000.0) + QStringLiteral(" ha");
}

// The analysis record a new basin of this outline starts with.
ModelCore::ModelStorage::DrainageBasinAnalysisData storageRecord(int64_t context, const GeometryBuffer& outline)
{
    SiteHydrologyRuleInfo rule;
    rule.loadClp(); // on failure our typical values stay
    ModelCore::ModelStorage::DrainageBasinAnalysisData record;
    record.aepYears = 10;
    record.idfDataId = RainfallManager::Instance().getModelDefaultRainfall();
    record.preDevelopmentRunoffCoefficient = rule.getPreDevelopmentRunoffCoefficient();
    record.preTimeOfConcentration = rule.getPreDevelopmentTimeOfConcentration();
    record.postDevelopmentRunoffCoefficient = rule.getPostDevelopmentRunoffCoefficient();
    record.postTimeOfConcentration = rule.getPostDevelopmentTimeOfConcentration();
    const ClassFeatureID siteId = StorageDesignServices::EnclosingSite(context, outline);
    const auto site = CacheManager::Instance()->getFeatureAs<ModelCore::ModelSite::ISiteModelInfo>(context, siteId);
    // An enclosing site decides the volume, and the draining watershed is asked only where there
    // is none. A site whose calculation fails doesn't fall back to the watershed.
    if (!site) {
        // WatershedStorage needs somewhere to put its explanation, but nothing here shows it, so
        // the text is dropped.
        std::string source;
        StorageDesignServices::WatershedStorage(context, StorageDesignServices::DrainingWatershed(context, outline),
                                                true, record, source);
        return record;
    }
    double pre = 0.0, post = 0.0, storage = 0.0;
    // Area, flows and volume are written together and only on success; after a failure the record
    // still carries the rule's coefficients, the storm and the rainfall.
    if (StorageUtils::CalculateRequiredStorage(pre, post, storage, record.preDevelopmentRunoffCoefficient,
                                               int(record.preTimeOfConcentration),
                                               record.postDevelopmentRunoffCoefficient,
                                               int(record.postTimeOfConcentration), site->getArea(),
                                               record.aepYears, record.idfDataId, true)) {
        record.siteArea = site->getArea();
        record.preDevelopmentFlow = pre;
        record.postDevelopmentFlow = post;
        record.requiredVolume = storage;
    }
    return record;
}

// The outline with points added on its edges at most `step` apart, so that
// ground lower between two vertices is met too (a long edge gets at most
// 10,000 points).
GeometryBuffer densifiedOutline(const GeometryBuffer& outline, double step)
{
    // An outline without a contour or points gives this empty line back. Only the first contour is
    // followed.
    GeometryBuffer dense(1, GeometryBuffer::Dim_XYZ, false);
    dense.SetGeometryType(GeometryBuffer::GT_LineString);
    if (outline.cntr_count() < 1 || outline.cntr_size(0) < 1)
        return dense;
    const size_t start = outline.cntr_start(0);
    const size_t size = outline.cntr_size(0);
    bool first = true;
    for (size_t i = 0; i < size; ++i) {
        const Vec3d a = outline.GetPoint(start + i);
        const Vec3d b = outline.GetPoint(start + (i + 1) % size); // the ring closes itself
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // A 2.5 m edge at step 1 gives 3 pieces, with points at 0, 0.83 and 1.67 m. The edge's end
        // is left to the next edge, which starts there. The lower bound of 1 keeps a zero-length
        // edge, as where the last vertex repeats the first, from giving no pieces.
        const int pieces = std::min(10000, std::max(1, static_cast<int>(std::ceil(length / step))));
        for (int k = 0; k < pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            const Vec3d p(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0.0);
            // Just the very first point opens the line; a MoveTo at each edge would break it into
            // separate parts.
            if (first)
                dense.MoveTo(p.x, p.y, p.z);
            else
                dense.LineTo(p.x, p.y, p.z);
            first = false;
        }
    }
    return dense;
}

// A new basin's design values: the rule's, its berm over the lowest
// existing ground along its outline, 1 m apart (0 where no terrain reaches it).
void storageDesignBasin(Database* db, DrainageBasinFeature& basin)
{
    DrainageBasinRuleInfo rule;
    rule.loadClp();
    // A reference into the basin, so the assignments below change the feature itself. Saving them
    // is left to the caller.
    DrainageBasinFeature::Values& v = basin.values();
    double lowest = 0.0;
    // A negative result means no minimum was found, so the elevation is put back to 0 whatever the
    // call left in it.
    if (StorageUtils::GetMinElevationAlongPolyline(db, densifiedOutline(v.geometry, 1.0), lowest) < 0)
        lowest = 0.0;
    double top = 0.0, bottom = 0.0;
    // Both elevations are worked out from the lowest ground, so this has to follow the terrain
    // query.
    rule.getElevations(lowest, top, bottom);
    v.bermElevation = top;
    v.bottomElevation = bottom;
    v.bermWidth = rule.getBermWidth();
    v.bermSlope = rule.getBermSlope();
    v.bottomSlope = rule.getBottomSlope();
    v.freeboardHeight = rule.getFreeboardHeight();
    v.maxDepth = rule.getMaxDepth();
    v.bottomMaterial = rule.getDrainageBasinStyle().bottomMaterial;
    v.bermMaterial = DrainageBasinRuleInfo::MaterialGrassDefaultValue;
    v.inside = {DrainageBasinRuleInfo::ToBasinGrading(rule.getInsideGrading())};
    v.outside = {DrainageBasinRuleInfo::ToBasinGrading(rule.getOutsideGrading())};
    // Stands after the last value is set and before the caller's commit, so the basin reacts to
    // its complete design and the outcome is saved with it.
    basin.onGeometryChanged();
}

} // namespace

void StorageDesignServices::Register()
{
    // The service is filed under the interface's type, not this class's, so that users can ask for
    // it by the interface. Unregister has to name the same type.
    DynamicServiceManager::instance().registerService(std::make_shared<StorageDesignServices>(),
                                                      typeid(ModelCore::ModelStorage::IStorageDesignServices));
}

void StorageDesignServices::Unregister()
{
    DynamicServiceManager::instance().unRegisterService(typeid(ModelCore::ModelStorage::IStorageDesignServices));
}

ClassFeatureID StorageDesignServices::EnclosingSite(int64_t context, const GeometryBuffer& outline)
{
    std::vector<std::shared_ptr<ModelCore::IFeature>> sites;
    // An outline without points must stop here: the vertex loop below would find nothing outside
    // and accept the first site that has a shape.
    if (outline.point_count() == 0
        || !CacheManager::Instance()->getFeatures(context, ModelCore::FeatureType_Site, nullptr, sites))
        return ClassFeatureID();
    for (const auto& feature : sites) {
        // A feature that doesn't offer the site interface, or has no outline, is passed over and
        // the search goes on.
        const auto* site = dynamic_cast<const ModelCore::ModelSite::ISiteModelInfo*>(feature.get());
        const std::shared_ptr<GeometryBuffer> shape = site ? site->getGeometry() : nullptr;
        if (!shape)
            continue;
        bool inside = true;
        // The loop ends at the first vertex outside. Where sites overlap, the order in which the
        // cache lists them decides which is returned.
        for (size_t i = 0; i < outline.point_count() && inside; ++i) {
            const Vec3d p = outline.GetPoint(i);
            inside = shape->PointInPolygon(p.x, p.y);
        }
        if (inside)
            return feature->id();
    }
    return ClassFeatureID();
}

ClassFeatureID StorageDesignServices::DrainingWatershed(int64_t context, const GeometryBuffer& outline)
{
    const Database* db = CacheManager::DatabaseFromContext(context);
    if (!db || outline.point_count() == 0)
        return ClassFeatureID();
    // The middle is the mean of the vertices, not the centre of the area: corners (0,0), (10,0),
    // (10,10) and (0,10) give (5,5), but extra vertices along one side pull it towards that side.
    Vec2d middle(0.0, 0.0);
    for (size_t i = 0; i < outline.point_count(); ++i) {
        const Vec3d p = outline.GetPoint(i);
        middle = Vec2d(middle.x + p.x, middle.y + p.y);
    }
    middle = Vec2d(middle.x / double(outline.point_count()), middle.y / double(outline.point_count()));
    // The filter narrows each table to the rows meeting the outline, so the features and polygons
    // are loaded for those alone.
    const fdo::Expression meets = CityObject::CreateFilter(DatabaseTable::_Geometry(), outline, 4);
    ClassFeatureID first, holding;
    double holdingArea = 0.0;
    for (const ClassID cls : db->GetClassIDs(ClassType_Watershed)) {
        DatabaseTable rows(db, cls);
        if (!rows.isValid())
            continue;
        for (const int64_t row : rows.queryIDs(meets)) {
            const ClassFeatureID id(cls, row);
            const auto shed =
                CacheManager::Instance()->getFeatureAs<ModelCore::ModelWater::IWatershedModel>(context, id);
            // The area comes from the cached feature but the polygon from its row, so a watershed
            // counts only if both can be had.
            DatabaseTable shape(db, cls);
            GeometryBuffer geometry;
            if (!shed || !shape.queryID(row) || !shape.getGeometryBuffer(geometry))
                continue;
            // Kept as the answer for a basin that touches watersheds while its middle lies in none
            // of them.
            if (!first.isValid())
                first = id;
            // With the middle inside catchments of 50 ha and 8 ha, the 8 ha one wins in either
            // order. Equal areas keep the one found earlier.
            if (geometry.PointInPolygon(middle.x, middle.y)
                && (!holding.isValid() || shed->getArea() < holdingArea)) {
                holding = id;
                holdingArea = shed->getArea();
            }
        }
    }
    return holding.isValid() ? holding : first;
}

// The watershed's runoff after development is its own rational method's
// coefficient and time; before development, and where it has none, the
// site rule's values the basin's record carries.
bool StorageDesignServices::WatershedStorage(int64_t context, const ClassFeatureID& watershed, bool useRainfall,
                                             ModelCore::ModelStorage::DrainageBasinAnalysisData& record,
                                             std::string& source)
{
    using ModelCore::ModelWater::IHydrologyMethod;
    using ModelCore::ModelWater::RationalHydrologyMethod;
    const auto shed =
        CacheManager::Instance()->getFeatureAs<ModelCore::ModelWater::IWatershedModel>(context, watershed);
    // Leaves before the record or the source text is touched, so a caller can pass an id that
    // leads to no watershed.
    if (!shed)
        return false;
    // A watershed without a name, or of another implementation, is called by its row id in the
    // text.
    const auto* named = dynamic_cast<const ModelCore::ModelWater::WatershedFeature*>(shed.get());
    const QString name = named && !named->getName().empty() ? QString::fromStdWString(named->getName())
                                                            : QStringLiteral("%1").arg(watershed.featureID);
    RationalHydrologyMethod rational;
    // The method type is tested first, so the parameters are parsed only when they belong to the
    // rational method. Parameters that can't be parsed count as having none.
    const bool own = shed->getHydrologyMethodType() == IHydrologyMethod::MethodType_Rational
                     && rational.setParameters(shed->getHydrologyParameters());
    const double postC = own ? rational.runoffCoefficient() : record.postDevelopmentRunoffCoefficient;
    // Times are cut to whole minutes, so 7.9 becomes 7. The record's own coefficient and time
    // after development aren't overwritten by the watershed's.
    const int postTc = own ? int(rational.timeOfConcentrationMin()) : int(record.postTimeOfConcentration);
    const double area = shed->getArea();
    // Chained arg calls fill the lowest marker left, so their order must follow the numbers: name
    // and area, years, coefficient, minutes. The text is put together before the calculation but
    // handed out only if that succeeds.
    QString text = QStringLiteral("Required volume for watershed \"%1\" (%2), %3-year storm: runoff coefficient "
                                  "%4 over %5 min before development (the site rule's); ")
                       .arg(name, storageHectares(area))
                       .arg(record.aepYears)
                       .arg(storageFixed(record.preDevelopmentRunoffCoefficient))
                       .arg(int(record.preTimeOfConcentration));
    text += own ? QStringLiteral("the watershed's %1 over %2 min after.").arg(storageFixed(postC)).arg(postTc)
                : QStringLiteral("the watershed has no post-development runoff coefficient, so the site rule's %1 "
                                 "over %2 min is used after.")
                      .arg(storageFixed(postC))
                      .arg(postTc);
    double pre = 0.0, post = 0.0, storage = 0.0;
    if (!StorageUtils::CalculateRequiredStorage(pre, post, storage, record.preDevelopmentRunoffCoefficient,
                                                int(record.preTimeOfConcentration), postC, postTc, area,
                                                record.aepYears, record.idfDataId, useRainfall)) {
        source = QStringLiteral("Watershed \"%1\" drains to this basin, but no required volume could be worked out "
                                "for its %2-year storm.")
                     .arg(name)
                     .arg(record.aepYears)
                     .toStdString();
        // Cleared so that the volume of an earlier calculation doesn't pass for this storm's.
        // Area, flows and status keep what they held.
        record.requiredVolume = 0.0;
        return false;
    }
    source = text.toStdString();
    record.siteArea = area;
    record.preDevelopmentFlow = pre;
    record.postDevelopmentFlow = post;
    record.requiredVolume = storage;
    record.status = 0;
    return true;
}

std::vector<int64_t> StorageDesignServices::featurizeMarkup(Database* db, int64_t markupID, bool bioretention)
{
    std::vector<int64_t> ids;
    if (!db)
        return ids;
    if (bioretention) {
        BioretentionFeaturizer(db, nullptr, L"").FeaturizeMarkup(ids, markupID, 0, nullptr, nullptr);
        return ids;
    }
    const int64_t context = CacheManager::GenerateContext(db);
    Markup markup(db);
    GeometryBuffer outline;
    // If the markup can't be read, the outline stays empty and matches no site or watershed. The
    // featurizer below reads the markup again for itself and then makes nothing.
    if (markup.isValid() && markup.queryID(markupID))
        markup.getGeometryBuffer(outline);
    // The record is an argument here because the basin is created with it; it has to be complete
    // before the feature exists.
    DrainageBasinFeaturizer(db, nullptr, L"", storageRecord(context, outline))
        .FeaturizeMarkup(ids, markupID, 0, nullptr, nullptr);
    // The ids are those of basins already saved once. This second pass needs the stored feature,
    // since the design values are set on it and committed separately.
    for (const int64_t id : ids) {
        const ClassFeatureID basinId(db->GetClassIDs(ClassType_DrainageBasin).front(), id);
        if (auto basin = CacheManager::Instance()->getFeatureAs<DrainageBasinFeature>(context, basinId)) {
            storageDesignBasin(db, *basin);
            // A failed second save is logged and no more: the basin remains and its id is still
            // returned.
            if (!basin->commit())
                KVON_LOG(Log::Warning, "The new drainage basin " << id << " keeps no design values.");
        }
    }
    return ids;
}

std::vector<int64_t> StorageDesignServices::updateMarkupFeatures(Database* db, int64_t markupID, bool bioretention)
{
    std::vector<int64_t> ids;
    short assetClass = -1;
    if (!db)
        return ids;
    if (bioretention)
        BioretentionFeaturizer(db, nullptr, L"").UpdateMarkupFeatures(markupID, ids, assetClass);
    else
        DrainageBasinFeaturizer(db, nullptr, L"").UpdateMarkupFeatures(markupID, ids, assetClass);
    return ids;
}

} // namespace kvon::storage::core
