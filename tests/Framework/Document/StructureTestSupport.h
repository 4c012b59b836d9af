/*
 * Registers a feature factory for each structure class type, so that looking a row up in the model
 * core's cache yields a double tied to the fixture's one World. A test adds rows and fills the
 * World's maps; the doubles read those maps when they are called and append their changes to its
 * call list. Links between features are kept as ids and resolved through the cache at call time,
 * so no double holds a pointer to another. The factories go in once the document is open and its
 * session known, and come out before the view is torn down.
 */
#pragma once

// Roads, bridges, tunnels and their parts as the model core hands them out,
// over real rows of a model shown in an active document view. The features
// are test doubles made by the model core's feature factories; they find
// each other through the cache and record every call that changes them as
// "<name>:<call>" in one list, so the order across features shows too.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Services/BridgeFrameworkReactors.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/ITunnelModel.h>

#include <QString>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace structtest {

namespace mc = kvon::ModelCore;
using kvon::BBox2d;
using kvon::ClassFeatureID;

// Takes the lower corner first, then the upper one: box(0, 0, 10, 10), the default extent in
// add(), is the ten by ten square at the origin.
inline BBox2d box(double x0, double y0, double x1, double y1)
{
    return BBox2d(kvon::Vec2d(x0, y0), kvon::Vec2d(x1, y1));
}

// The call list and the Dom values are narrow strings while ids, names and styles are wide; going
// through QString turns them into UTF-8, so characters beyond ASCII survive.
inline std::string utf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// How the features relate and answer; filled by the test.
struct World {
    // The session ownerOf() asks the cache under. It is zero until SetUp() copies the document's
    // session, so owners resolve only after that.
    int64_t ctx = 0;
    // Nothing in the fixture clears this between steps; a test that wants to look at one later
    // step alone has to clear it first.
    std::vector<std::string> calls;
    // Filled by add(). A feature made in another way needs an entry here to be told apart in the
    // call list.
    std::map<ClassFeatureID, std::string> names;
    // Bridge or tunnel -> its road; part -> its bridge, tunnel or pier.
    std::map<ClassFeatureID, ClassFeatureID> owner;
    // This map and the next two are read with operator[], so a feature without an entry answers an
    // empty string and gains an empty entry by being asked.
    std::map<ClassFeatureID, std::wstring> structureIds;
    std::map<ClassFeatureID, std::wstring> streetStyles;
    std::map<ClassFeatureID, std::wstring> tunnelNames;
    // Membership is the answer: a road missing from this set is no component road, and one missing
    // from the next has no style attribute.
    std::set<ClassFeatureID> componentRoads;
    std::set<ClassFeatureID> styledRoads;

    // An id without a name gives "?", so a call on an unexpected feature still appears in the list
    // instead of failing the lookup.
    std::string name(const ClassFeatureID& id) const
    {
        auto found = names.find(id);
        return found == names.end() ? "?" : found->second;
    }
    // A bridge added as "b1" that loses a part added as "p1" leaves "b1:lost p1".
    void record(const ClassFeatureID& id, const std::string& call) { calls.push_back(name(id) + ":" + call); }
    // Null has two causes: no owner is entered, or the owner found is not a T. The second lets one
    // map serve both kinds of parent: for a foundation owned by a pier, asking for a bridge gives
    // null and asking for a component gives the pier.
    template <typename T>
    std::shared_ptr<T> ownerOf(const ClassFeatureID& id) const
    {
        auto found = owner.find(id);
        if (found == owner.end())
            return nullptr;
        return std::dynamic_pointer_cast<T>(mc::CacheManager::Instance()->getFeature(ctx, found->second));
    }
};

// The road is its own update interface, so the removals and the commit that follows them land in
// the call list under the same name and their order can be checked.
class FakeRoad : public mc::IRoadModel, public mc::IFeatureUpdate {
public:
    FakeRoad(World* w, const ClassFeatureID& id, int type, const std::wstring& guid, const BBox2d& extent, int64_t ctx)
        : IRoadModel(id, type, guid, extent, ctx), world(w)
    {
    }
    // Code that works by style zones finds none on this road and has to cope with a null reader.
    std::shared_ptr<mc::IZoneReader> zoneReader() const override { return nullptr; }
    bool isGeometryOnly() const override { return false; }
    bool isEditable() const override { return true; }
    // Both output flags are left unwritten, so the caller keeps whatever it initialised them with.
    bool isEditable(bool&, bool&) const override { return true; }
    bool getReferencePoint(kvon::Vec3d&) const override { return false; }
    // The raw pointer is this object, so it is good only while the caller holds the road itself.
    mc::IFeatureUpdate* getFeatureUpdate() override { return this; }
    // Nothing is stored; the entry only proves that a commit was asked for, and when.
    bool commit() override
    {
        world->record(id(), "commit");
        return true;
    }
    // Reports success but leaves the row and the World's maps as they are, so a structure
    // "removed" here is still found by later lookups.
    bool removeStructure(const std::wstring& structureId) override
    {
        world->record(id(), "removeStructure " + utf8(structureId));
        return true;
    }
    bool removeTunnel(const std::wstring& tunnelName) override
    {
        world->record(id(), "removeTunnel " + utf8(tunnelName));
        return true;
    }
    // Looked up on each call, so a test may change the set after the road was made.
    bool isComponentRoad() const override { return world->componentRoads.count(id()) > 0; }
    bool hasStyleAttribute() const override { return world->styledRoads.count(id()) > 0; }
    bool removeManualStyle(const std::wstring& style) override
    {
        world->record(id(), "removeManualStyle " + utf8(style));
        return true;
    }
    // Borrowed from the fixture, so a double can be used only while that fixture lives.
    World* world;
};

class FakeBridge : public mc::IBridgeModel {
public:
    FakeBridge(World* w, const ClassFeatureID& id, int type, const std::wstring& guid, const BBox2d& extent,
               int64_t ctx)
        : IBridgeModel(id, type, guid, extent, ctx), world(w)
    {
    }
    std::shared_ptr<mc::IRoadModel> hostRoadModel() const override { return world->ownerOf<mc::IRoadModel>(id()); }
    std::wstring structureIdentifier() const override { return world->structureIds[id()]; }
    std::wstring streetStyle() const override { return world->streetStyles[id()]; }
    void setAutomatic(bool automatic) override { world->record(id(), automatic ? "automatic" : "manual"); }
    // markEdited(true, false) leaves "edited piers"; with both flags false the entry is plain
    // "edited".
    void markEdited(bool piers, bool abutments) override
    {
        world->record(id(), std::string("edited") + (piers ? " piers" : "") + (abutments ? " abutments" : ""));
    }
    // The part is dereferenced for its name, so it must not be null.
    void componentRemoved(const std::shared_ptr<mc::IBridgeModelComponent>& part) override
    {
        world->record(id(), "lost " + world->name(part->id()));
    }
    World* world;
};

// One double for piers, abutments, foundations, girders and decks alike; what it belongs to
// depends on the owner map alone, not on its class type.
class FakeBridgePart : public mc::IBridgeModelComponent {
public:
    FakeBridgePart(World* w, const ClassFeatureID& id, int type, const std::wstring& guid, const BBox2d& extent,
                   int64_t ctx)
        : IBridgeModelComponent(id, type, guid, extent, ctx), world(w)
    {
    }
    std::shared_ptr<mc::IBridgeModel> bridgeModel() const override { return world->ownerOf<mc::IBridgeModel>(id()); }
    std::shared_ptr<mc::IBridgeModelComponent> ownerComponent() const override
    {
        return world->ownerOf<mc::IBridgeModelComponent>(id());
    }
    void componentRemoved(const std::shared_ptr<mc::IBridgeModelComponent>& part) override
    {
        world->record(id(), "lost " + world->name(part->id()));
    }
    World* world;
};

class FakeTunnel : public mc::ITunnelModel {
public:
    FakeTunnel(World* w, const ClassFeatureID& id, int type, const std::wstring& guid, const BBox2d& extent,
               int64_t ctx)
        : ITunnelModel(id, type, guid, extent, ctx), world(w)
    {
    }
    std::shared_ptr<mc::IRoadModel> hostRoadModel() const override { return world->ownerOf<mc::IRoadModel>(id()); }
    std::wstring name() const override { return world->tunnelNames[id()]; }
    void componentRemoved(const std::shared_ptr<mc::IFeature>& part) override
    {
        world->record(id(), "lost " + world->name(part->id()));
    }
    World* world;
};

// Records nothing. It names its owner as a plain feature, leaving the caller to find out that it
// is a tunnel.
class FakeTunnelSegment : public mc::IStructureComponentPart {
public:
    FakeTunnelSegment(World* w, const ClassFeatureID& id, int type, const std::wstring& guid, const BBox2d& extent,
                      int64_t ctx)
        : IStructureComponentPart(id, type, guid, extent, ctx), world(w)
    {
    }
    std::shared_ptr<mc::IFeature> ownerFeature() const override { return world->ownerOf<mc::IFeature>(id()); }
    World* world;
};

// The class types the fixture's factories make features of.
enum StructureType : int {
    // The enum is unscoped, so its values convert to the int that the factory registration and
    // add() take.
    RoadDefinitionType = 52,
    BridgeType = 230,
    PierType = 227,
    AbutmentType = 228,
    PierFoundationType = 229,
    GirderType = 231,
    DeckType = 237,
    TunnelType = 243,
    TunnelSegmentType = 244,
};

// A document view over the sample model whose model core makes the doubles
// above for rows of the structure class types.
class StructureFixture : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        // A failed ASSERT in the base SetUp() returns from that method only; without this check
        // the lines below would go on with a document that may not be open.
        if (HasFatalFailure())
            return;
        world.ctx = doc->sessionHandler();
        ASSERT_TRUE(mc::CacheManager::Instance()->isSessionRegistered(world.ctx));
        for (int type : kTypes) {
            // The lambda keeps a pointer to this fixture, which is why TearDown() has to take each
            // factory out again.
            mc::CacheManager::Instance()->registerFeatureFactory(
                type, [this, type](const kvon::Database*, int64_t ctx, const ClassFeatureID& id, int classType,
                                   const std::wstring& guid, const BBox2d& extent) -> std::shared_ptr<mc::IFeature> {
                    switch (type) {
                    case RoadDefinitionType:
                        return std::make_shared<FakeRoad>(&world, id, classType, guid, extent, ctx);
                    case BridgeType:
                        return std::make_shared<FakeBridge>(&world, id, classType, guid, extent, ctx);
                    case TunnelType:
                        return std::make_shared<FakeTunnel>(&world, id, classType, guid, extent, ctx);
                    case TunnelSegmentType:
                        return std::make_shared<FakeTunnelSegment>(&world, id, classType, guid, extent, ctx);
                    // Five of the nine registered types end here: pier, abutment, pier foundation,
                    // girder and deck.
                    default:
                        return std::make_shared<FakeBridgePart>(&world, id, classType, guid, extent, ctx);
                    }
                });
        }
    }

    void TearDown() override
    {
        // The cache manager outlives the test, and a factory left in it would write to a World
        // that is gone. GoogleTest runs this after a failed SetUp() too.
        for (int type : kTypes)
            mc::CacheManager::Instance()->unregisterFeatureFactory(type);
        DocumentViewFixture::TearDown();
    }

    kvon::Database* db() const { return model->Db(); }

    // The class of that name and type, made on first use.
    kvon::ClassID classOf(const std::wstring& name, int type, const std::vector<fdo::ColumnDef>& columns = {})
    {
        kvon::ClassID id = db()->GetClassID(name);
        // A negative id means there is no such class. An existing class is returned as it is, so
        // the type and columns passed in count only on the first call for a name.
        if (id < 0) {
            QString error;
            id = db()->AddClass(name, type, columns, &error);
            EXPECT_GE(id, 0) << error.toStdString();
        }
        return id;
    }

    // A new row of the class with that extent, known by `name`.
    ClassFeatureID add(const std::wstring& className, int type, const std::string& name,
                       const BBox2d& extent = box(0, 0, 10, 10))
    {
        kvon::DatabaseTable table(db(), classOf(className, type));
        table.setExtent(extent);
        const ClassFeatureID id(table.getClassID(), table.insert());
        // An EXPECT, because ASSERT cannot be used in a function that returns a value; the test
        // goes on with the id and is marked failed.
        EXPECT_GE(id.featureID, 0);
        world.names[id] = name;
        return id;
    }

    // The document's clearance-envelope reactors, the envelope shown being
    // that of `structure`; `toggle` is what hiding it writes.
    struct EnvelopeReactors {
        std::shared_ptr<kvon::Platform::Properties::Property> shown;
        std::shared_ptr<kvon::Platform::Properties::Property> toggle;
    };
    EnvelopeReactors showEnvelopeOf(const ClassFeatureID& structure)
    {
        EnvelopeReactors envelope;
        std::shared_ptr<kvon::BridgeFrameworkReactors> reactors = doc->bridgeReactors();
        EXPECT_TRUE(reactors);
        // The explicit return does the work of an ASSERT; the caller then gets two null
        // properties.
        if (!reactors)
            return envelope;
        envelope.shown =
            reactors->installNewReactor(kvon::BridgeFrameworkReactors::BR_CLEARANCEENVELOPE_GUID, kvon::Dom());
        envelope.toggle =
            reactors->installNewReactor(kvon::BridgeFrameworkReactors::BR_CLEARANCEENVELOPE_TOGGLE, kvon::Dom());
        // The reactor names its structure by GUID, not by row id, so the row must be read before
        // its GUID can be set as the value.
        kvon::DatabaseTable rows(db(), structure.classID);
        EXPECT_TRUE(rows.queryID(structure.featureID));
        EXPECT_TRUE(envelope.shown->setValue(kvon::Dom(utf8(rows.getGuid()))));
        return envelope;
    }

    World world;

private:
    // SetUp() and TearDown() both walk this list, which keeps registration and removal matched. A
    // type added here without a case in the factory's switch becomes a bridge part.
    static constexpr int kTypes[] = {RoadDefinitionType, BridgeType,  PierType,   AbutmentType,     PierFoundationType,
                                     GirderType,         DeckType,    TunnelType, TunnelSegmentType};
};

} // namespace structtest
