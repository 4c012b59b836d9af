#include "CRSHelper.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Geo/CompositeTransform.h>
#include <Oriv_Platform/Geo/Geocentric2LLTf.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Geo/LL2GeocentricTf.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Units/UnitConverter.h>

namespace kvon {

struct CRSHelper::Impl {
    std::shared_ptr<SRSCoordSys> databaseCrs;
    std::shared_ptr<SRSCoordSys> userCrs;
    std::shared_ptr<SRSCoordSys> llCrs;
    std::shared_ptr<ITransform> worldToDatabase;
    std::shared_ptr<ITransform> databaseToWorld;

    explicit Impl(KvonView* view)
    {
        llCrs = SRSCoordSys::LL84();
        if (KvonModel* model = view ? view->Model() : nullptr) {
            if (Database* db = model->Db())
                databaseCrs = db->GetCoordinateSystem();
            userCrs = model->getUserCS();
        }

        const auto toLL = std::make_shared<Geocentric2LLTf>();
        const auto fromLL = std::make_shared<LL2GeocentricTf>();
        // Without a transform between the database system and LL84 the
        // database side cannot be reached: those steps report failure.
        if (std::shared_ptr<SRSTransform> llToDb = SRSTransform::Create(llCrs, databaseCrs))
            worldToDatabase = std::make_shared<CompositeTransform>(
                std::vector<std::shared_ptr<const ITransform>>{toLL, llToDb});
        if (std::shared_ptr<SRSTransform> dbToLL = SRSTransform::Create(databaseCrs, llCrs))
            databaseToWorld = std::make_shared<CompositeTransform>(
                std::vector<std::shared_ptr<const ITransform>>{dbToLL, fromLL});
    }

    // Looked up on every call; SRSTransform remembers the recent pairs, so
    // this costs little.
    static bool applyBetween(const std::shared_ptr<SRSCoordSys>& from, const std::shared_ptr<SRSCoordSys>& to,
                             Vec3d& point)
    {
        const std::shared_ptr<SRSTransform> transform = SRSTransform::Create(from, to);
        return transform && transform->Transform(point);
    }

    static bool applyTransform(const std::shared_ptr<ITransform>& transform, Vec3d& point)
    {
        return transform && transform->Transform(point);
    }
};

namespace {

KvonView* crsHelperActiveView()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocumentView() : nullptr;
}

} // namespace

CRSHelper::CRSHelper() : d(std::make_unique<Impl>(crsHelperActiveView())) {}

CRSHelper::CRSHelper(KvonView* view) : d(std::make_unique<Impl>(view)) {}

CRSHelper::~CRSHelper() = default;

const SRSCoordSys* CRSHelper::DatabaseCRS() const
{
    return d->databaseCrs.get();
}

const SRSCoordSys* CRSHelper::UserCRS() const
{
    return d->userCrs.get();
}

bool CRSHelper::TransformDB2LL(const Vec3d& in, Vec3d& out) const
{
    out = in;
    return Impl::applyBetween(d->databaseCrs, d->llCrs, out);
}

bool CRSHelper::TransformLL2DB(const Vec3d& in, Vec3d& out) const
{
    out = in;
    return Impl::applyBetween(d->llCrs, d->databaseCrs, out);
}

bool CRSHelper::TransformDB2World(const Vec3d& in, Vec3d& out) const
{
    out = in;
    return Impl::applyTransform(d->databaseToWorld, out);
}

bool CRSHelper::TransformWorld2DB(const Vec3d& in, Vec3d& out) const
{
    out = in;
    return Impl::applyTransform(d->worldToDatabase, out);
}

bool CRSHelper::TransformLL2World(const Vec3d& in, Vec3d& out) const
{
    out = in;
    GlobeMath::LL2Geocentric(out);
    return true;
}

bool CRSHelper::TransformWorld2LL(const Vec3d& in, Vec3d& out) const
{
    out = in;
    GlobeMath::Geocentric2LL(out);
    return true;
}

bool CRSHelper::TransformUser2World(const Vec3d& in, Vec3d& out, bool elevationInMeters) const
{
    out = in;
    // Without a user system, or one nothing relates to the earth, the user
    // side is longitude and latitude with heights in metres (as
    // TransformWorld2User gives them): nothing to convert.
    if (d->userCrs) {
        const std::shared_ptr<SRSTransform> toLL = SRSTransform::Create(d->userCrs, d->llCrs);
        if (!toLL) {
            GlobeMath::LL2Geocentric(out);
            return true;
        }
        if (elevationInMeters)
            out.z = UnitConverter::MetersToUnit(d->userCrs->GetUnit(), out.z);
        if (!toLL->Transform(out))
            return false;
    }
    GlobeMath::LL2Geocentric(out);
    return true;
}

bool CRSHelper::TransformWorld2User(const Vec3d& in, Vec3d& out, bool elevationInMeters) const
{
    out = in;
    GlobeMath::Geocentric2LL(out);
    if (!d->userCrs)
        return true;
    const std::shared_ptr<SRSTransform> toUser = SRSTransform::Create(d->llCrs, d->userCrs);
    if (!toUser)
        return true;
    if (!toUser->Transform(out))
        return false;
    if (elevationInMeters)
        out.z = UnitConverter::UnitToMeters(d->userCrs->GetUnit(), out.z);
    return true;
}

bool CRSHelper::TransformDB2Local(LocalCS* localCS, const Vec3d& in, Vec3d& out)
{
    out = in;
    if (!localCS || !TransformDB2LL(out, out))
        return false;
    GlobeMath::LL2Geocentric(out);
    if (!localCS->isInitialized()) {
        localCS->initialize(out);
        if (!localCS->isInitialized())
            return false;
    }
    out = localCS->world2LocalPoint(out);
    return true;
}

bool CRSHelper::TransformLocal2DB(const LocalCS* localCS, const Vec3d& in, Vec3d& out)
{
    out = localCS ? localCS->local2WorldPoint(in) : in;
    return Impl::applyTransform(d->worldToDatabase, out);
}

bool CRSHelper::TransformLocal2User(const LocalCS* localCS, const Vec3d& in, Vec3d& out, bool elevationInMeters)
{
    out = localCS ? localCS->local2WorldPoint(in) : in;
    return TransformWorld2User(out, out, elevationInMeters);
}

bool CRSHelper::TransformUser2Local(const LocalCS* localCS, const Vec3d& in, Vec3d& out, bool elevationInMeters)
{
    if (!TransformUser2World(in, out, elevationInMeters))
        return false;
    if (localCS)
        out = localCS->world2LocalPoint(out);
    return true;
}

} // namespace kvon
