#pragma once

// A model feature as the cache holds it: an immutable snapshot of one row's
// identity, class type, GUID and extent. Holders keep their snapshot after
// the cache drops it. A new feature (row -1, never cached) takes its row
// once it is stored; one that writes itself back keeps its extent current. Typed features (roads, bridges) derive from it; those
// that can write changes back hand out their update interface.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/FeatureIdentifier.h>
#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <cstdint>
#include <string>

namespace kvon {
class GeometryBuffer;
}

namespace kvon::ModelCore {

class IFeatureUpdate;

// The descriptive texts a feature may keep.
enum class FeatureAttribute : int {
    Name,
    Description,
    CreationDate,
    TerminationDate,
    Tooltip,
    Tag,
    UserData,
    Link,
};

class IFeature {
public:
    IFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid, const BBox2d& extent,
             int64_t context);
    virtual ~IFeature();
    IFeature(const IFeature&) = delete;
    IFeature& operator=(const IFeature&) = delete;

    ClassFeatureID id() const { return m_id; }
    ClassType classType() const { return m_classType; } // -1 unknown
    std::wstring guid() const { return m_guid; }
    BBox2d extent() const { return m_extent; }          // empty when the row has none
    int64_t context() const { return m_context; }       // the cache context it came from
    // Row, GUID and context; the GUID is also its outside text identifier.
    FeatureIdentifier featureIdentifier() const { return FeatureIdentifier(m_id, m_guid, m_context, m_guid); }
    virtual FeatureType featureType() const;
    // The feature's update interface, alive as long as the feature; null for
    // a plain snapshot, which has nothing to write back.
    virtual IFeatureUpdate* getFeatureUpdate();

    // A descriptive text; empty where the feature keeps none. Setting one
    // keeps it pending until the feature's update writes it back; false
    // where the feature cannot keep it.
    virtual std::wstring featureAttribute(FeatureAttribute which) const;
    virtual bool setFeatureAttribute(FeatureAttribute which, const std::wstring& value);
    // Whether the feature holds changes its update has not written yet.
    virtual bool isModified() const;
    virtual void setModified(bool modified);
    // Its stored geometry; false when it has none.
    virtual bool geometryBuffer(GeometryBuffer& geometry) const;

protected:
    // A new feature becomes the row it was stored as; an already stored
    // feature keeps its identity (the cache files it by that).
    bool becomeStored(const ClassFeatureID& id, const BBox2d& extent);
    // A feature that wrote itself back keeps the extent it wrote.
    void updateExtent(const BBox2d& extent) { m_extent = extent; }

private:
    ClassFeatureID m_id;
    const ClassType m_classType;
    const std::wstring m_guid;
    BBox2d m_extent;
    const int64_t m_context;
};

} // namespace kvon::ModelCore
