/*
 * Converts a class and feature id pair to and from a JSON object; input that cannot be read gives
 * the default pair of -1 and -1.
 */
#include <Oriv_Platform/ClassFeatureID.h>

#include <limits>

namespace kvon {

Dom ClassFeatureID::toDom() const
{
    Dom d = Dom::Object();
    d["classId"] = static_cast<int>(classID);
    d["featureId"] = static_cast<long long>(featureID);
    return d;
}

ClassFeatureID ClassFeatureID::fromDom(const Dom& dom)
{
    if (!dom.isObject() || !dom.has("classId") || !dom.has("featureId"))
        return {};
    const Dom& c = dom["classId"];
    const Dom& f = dom["featureId"];
    if (!c.isInt() || !f.isInt())
        return {};
    const int64_t cls = c.asInt(-1);
    // Checked before the narrowing cast: 65537 would otherwise wrap to class 1.
    if (cls < std::numeric_limits<ClassID>::min() || cls > std::numeric_limits<ClassID>::max())
        return {};
    return ClassFeatureID(static_cast<ClassID>(cls), f.asInt(-1));
}

} // namespace kvon
