#pragma once

// Pick information: which feature (class and feature id) and, optionally,
// which part of it was hit. A part id of -1 means the feature as a whole.
// Plain value: copyable, ordered, no Qt.

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <tuple>

namespace kvon {

class ObjectInfo {
public:
    ObjectInfo() = default;
    ObjectInfo(ClassID classId, int64_t featureId, int64_t featurePart = -1)
        : m_classID(classId), m_featureID(featureId), m_featurePart(featurePart)
    {
    }
    explicit ObjectInfo(const ClassFeatureID& id, int64_t featurePart = -1)
        : ObjectInfo(id.classID, id.featureID, featurePart)
    {
    }

    // The object that names nothing.
    static ObjectInfo Undef() { return ObjectInfo(); }

    // A feature (or a part of one) is named.
    bool valid() const { return m_classID != -1 && m_featureID != -1; }

    ClassID classID() const { return m_classID; }
    int64_t featureID() const { return m_featureID; }
    int64_t featurePartID() const { return m_featurePart; }
    ClassFeatureID classFeatureID() const { return ClassFeatureID(m_classID, m_featureID); }

    void setFeaturePart(int64_t part) { m_featurePart = part; }

    // The whole feature this part belongs to.
    ObjectInfo getParentFeature() const { return ObjectInfo(m_classID, m_featureID); }

    friend bool operator==(const ObjectInfo& a, const ObjectInfo& b)
    {
        return a.m_classID == b.m_classID && a.m_featureID == b.m_featureID
               && a.m_featurePart == b.m_featurePart;
    }
    friend bool operator!=(const ObjectInfo& a, const ObjectInfo& b) { return !(a == b); }
    friend bool operator<(const ObjectInfo& a, const ObjectInfo& b)
    {
        return std::tie(a.m_classID, a.m_featureID, a.m_featurePart)
               < std::tie(b.m_classID, b.m_featureID, b.m_featurePart);
    }

private:
    ClassID m_classID = -1;
    int64_t m_featureID = -1;
    int64_t m_featurePart = -1;
};

} // namespace kvon
