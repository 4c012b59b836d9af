/*
 * Copies the view's coordinate systems and the kind of its scene once, at construction, and
 * answers every conversion from that copy. LL84 is the hub of a geocentric scene: an earth-centred
 * point is first turned into longitude and latitude and from there into the database or user
 * system, and the way back runs in reverse. In any other scene world and database points are the
 * same numbers, so the steps between them change nothing. The local conversions go through world
 * points and share the world methods' handling of failures.
 */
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
#include <Oriv_Visualization/ICanvas.h>

namespace kvon {

struct CRSHelper::Impl {
    std::shared_ptr<SRSCoordSys> databaseCrs;
    std::shared_ptr<SRSCoordSys> userCrs;
    std::shared_ptr<SRSCoordSys> llCrs;
    // Null when no transform to or from LL84 exists; read only while the scene is geocentric.
    std::shared_ptr<ITransform> worldToDatabase;
    std::shared_ptr<ITransform> databaseToWorld;
    // Whether the view's scene is earth-centred; otherwise it is drawn in the
    // database's own coordinates, and world points are database points.
    bool geocentric = true;

    explicit Impl(KvonView* view)
    {
        llCrs = SRSCoordSys::LL84();
        // Without a view or canvas the flag keeps its default, so world points count as
        // earth-centred.
        if (const ICanvas* canvas = view ? view->canvas() : nullptr)
            geocentric = canvas->isGeocentric();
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
        // The steps stand in the order a point passes them: database to LL84, then LL84 to
        // earth-centred. The other chain is its mirror image.
        if (std::shared_ptr<SRSTransform> dbToLL = SRSTransform::Create(databaseCrs, llCrs))
            databaseToWorld = std::make_shared<CompositeTransform>(
                std::vector<std::shared_ptr<const ITransform>>{dbToLL, fromLL});
    }

    // Looked up on every call; SRSTransform remembers the recent pairs, so
    // this costs little.
    static bool applyBetween(const std::shared_ptr<SRSCoordSys>& from, const std::shared_ptr<SRSCoordSys>& to,
                             Vec3d& point)
    {
        // A missing transform answers false and leaves the point as it came.
        const std::shared_ptr<SRSTransform> transform = SRSTransform::Create(from, to);
        return transform && transform->Transform(point);
    }

    static bool applyTransform(const std::shared_ptr<ITransform>& transform, Vec3d& point)
    {
        return transform && transform->Transform(point);
    }

    bool worldToDb(Vec3d& point) const
    {
        // A scene that is not geocentric succeeds without looking at any system, even when the
        // database has none: (500, 200, 30) comes back as (500, 200, 30).
        return geocentric ? applyTransform(worldToDatabase, point) : true;
    }

    bool dbToWorld(Vec3d& point) const
    {
        return geocentric ? applyTransform(databaseToWorld, point) : true;
    }

    bool worldToLL(Vec3d& point) const
    {
        // World points are database points here, so this needs a transform between real systems
        // and can fail; the geocentric branch below is plain globe maths.
        if (!geocentric)
            return applyBetween(databaseCrs, llCrs, point);
        GlobeMath::Geocentric2LL(point);
        return true;
    }

    bool llToWorld(Vec3d& point) const
    {
        if (!geocentric)
            return applyBetween(llCrs, databaseCrs, point);
        GlobeMath::LL2Geocentric(point);
        return true;
    }

    // The system that world points are in, but for the earth-centred step of
    // a geocentric scene.
    const std::shared_ptr<SRSCoordSys>& sceneCrs() const { return geocentric ? llCrs : databaseCrs; }

    std::shared_ptr<SRSTransform> sceneToUser() const
    {
        // Null covers both no user system and one that cannot be related to the scene. Callers
        // take it as a sign to use the fallback of userSideIsLL, not as a failure.
        return userCrs ? SRSTransform::Create(sceneCrs(), userCrs) : nullptr;
    }

    std::shared_ptr<SRSTransform> userToScene() const
    {
        return userCrs ? SRSTransform::Create(userCrs, sceneCrs()) : nullptr;
    }

    // Without a user system the user side is longitude and latitude; a
    // model in a local engineering system keeps its own coordinates.
    bool userSideIsLL() const
    {
        return geocentric || SRSTransform::Create(databaseCrs, llCrs) != nullptr;
    }
};

namespace {

// May answer null; Impl accepts that and leaves the database and user systems null.
KvonView* crsHelperActiveView()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocumentView() : nullptr;
}

} // namespace

// The active view is read only here, so a helper does not follow a later switch to another
// document.
CRSHelper::CRSHelper() : d(std::make_unique<Impl>(crsHelperActiveView())) {}

CRSHelper::CRSHelper(KvonView* view) : d(std::make_unique<Impl>(view)) {}

// Defined where Impl is complete, which unique_ptr needs to delete it.
CRSHelper::~CRSHelper() = default;

const SRSCoordSys* CRSHelper::DatabaseCRS() const
{
    // The pointer is borrowed: the helper's shared ownership keeps the system alive, so don't hold
    // it longer than the helper.
    return d->databaseCrs.get();
}

const SRSCoordSys* CRSHelper::UserCRS() const
{
    return d->userCrs.get();
}

bool CRSHelper::TransformDB2LL(const Vec3d& in, Vec3d& out) const
{
    out = in;
    // Goes straight between the two systems, so the kind of scene plays no part.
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
    return d->dbToWorld(out);
}

bool CRSHelper::TransformWorld2DB(const Vec3d& in, Vec3d& out) const
{
    out = in;
    return d->worldToDb(out);
}

bool CRSHelper::TransformLL2World(const Vec3d& in, Vec3d& out) const
{
    out = in;
    return d->llToWorld(out);
}

bool CRSHelper::TransformWorld2LL(const Vec3d& in, Vec3d& out) const
{
    out = in;
    return d->worldToLL(out);
}

bool CRSHelper::TransformUser2World(const Vec3d& in, Vec3d& out, bool elevationInMeters) const
{
    out = in;
    // Without a user system, or one nothing relates to the scene, the user
    // side is longitude and latitude with heights in metres (as
    // TransformWorld2User gives them).
    if (const std::shared_ptr<SRSTransform> toScene = d->userToScene()) {
        // The transform works in the user system's own unit, so this must come before it: with
        // feet, a height of 10 m becomes about 32.8.
        if (elevationInMeters)
            out.z = UnitConverter::MetersToUnit(d->userCrs->GetUnit(), out.z);
        if (!toScene->Transform(out))
            return false;
        // The scene side of the transform is LL84 in this case, so one step is left to reach
        // earth-centred coordinates.
        if (d->geocentric)
            GlobeMath::LL2Geocentric(out);
        return true;
    }
    // The point is still the plain copy of `in`. In a local engineering scene it passes unchanged
    // and counts as a success.
    return d->userSideIsLL() ? d->llToWorld(out) : true;
}

bool CRSHelper::TransformWorld2User(const Vec3d& in, Vec3d& out, bool elevationInMeters) const
{
    out = in;
    if (const std::shared_ptr<SRSTransform> toUser = d->sceneToUser()) {
        // The steps of TransformUser2World in reverse: leave the globe first, because the
        // transform starts at LL84, and convert the height last.
        if (d->geocentric)
            GlobeMath::Geocentric2LL(out);
        if (!toUser->Transform(out))
            return false;
        // The height is in the user system's unit by now: 100 ft become 30.48 m.
        if (elevationInMeters)
            out.z = UnitConverter::UnitToMeters(d->userCrs->GetUnit(), out.z);
        return true;
    }
    return d->userSideIsLL() ? d->worldToLL(out) : true;
}

bool CRSHelper::UserIsGeographic() const
{
    // Makes the same choice as TransformWorld2User, so the answer fits the coordinates that method
    // gives. A user system that cannot be reached from the scene is not asked.
    if (d->sceneToUser())
        return d->userCrs->IsGeographic();
    return d->userSideIsLL();
}

bool CRSHelper::TransformDB2Local(LocalCS* localCS, const Vec3d& in, Vec3d& out)
{
    out = in;
    if (!localCS || !TransformDB2World(out, out))
        return false;
    // Only the first point through a fresh frame anchors it; later points reuse that anchor, so
    // points that belong together must share one LocalCS. The state is read again afterwards
    // because anchoring may not have succeeded.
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
    // The frame is not anchored here: it must be the one, already initialised, that the local
    // point was made with.
    out = localCS ? localCS->local2WorldPoint(in) : in;
    return d->worldToDb(out);
}

bool CRSHelper::TransformLocal2User(const LocalCS* localCS, const Vec3d& in, Vec3d& out, bool elevationInMeters)
{
    out = localCS ? localCS->local2WorldPoint(in) : in;
    // Passing `out` as both arguments works because the callee copies its input before changing
    // anything.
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
