#pragma once

// Identity of one feature: its class number and its id within that class.
// Ordered by (class, feature), so an ordered container of ids groups the
// features of a class together.

#include <Oriv_Json/Dom.h>

#include <QMetaType>

#include <cstdint>

namespace kvon {

using ClassID = short; // 16-bit class number; -1 = none / all classes

struct ClassFeatureID {
    ClassID classID = -1;
    int64_t featureID = -1;

    ClassFeatureID() = default;
    ClassFeatureID(ClassID c, int64_t f) : classID(c), featureID(f) {}

    bool isValid() const { return classID != -1 && featureID != -1; }

    friend bool operator==(const ClassFeatureID& a, const ClassFeatureID& b)
    {
        return a.classID == b.classID && a.featureID == b.featureID;
    }
    friend bool operator!=(const ClassFeatureID& a, const ClassFeatureID& b) { return !(a == b); }
    friend bool operator<(const ClassFeatureID& a, const ClassFeatureID& b)
    {
        return a.classID != b.classID ? a.classID < b.classID : a.featureID < b.featureID;
    }

    // {"classId": n, "featureId": n}
    Dom toDom() const;
    // Invalid when the value is not such an object or a number is out of range.
    static ClassFeatureID fromDom(const Dom& dom);
};

} // namespace kvon

Q_DECLARE_METATYPE(kvon::ClassFeatureID)
