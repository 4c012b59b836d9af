#pragma once

// A component definition: a cross-section polygon of expressions over its
// attributes, and the material of its faces. Its JSON body is kept whole,
// so members this engine does not read survive a round trip.
//
// "attributes" maps names to numbers (their defaults); "expressions" maps
// further names to expressions over the attributes and each other;
// "coordinates" lists the outline's [x, y] points, numbers or expressions,
// x metres outwards from the component's inner edge, y metres up from it.
// "attach", a point index, is where the next component outwards starts;
// without it, the outermost point, the highest of them.

#include <Oriv_Json/Dom.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kvon::ComponentModel {

class Definition {
public:
    // False for a body that is no object; the definition is then unchanged.
    bool fromDom(const kvon::Dom& body);
    // Writes every member but "styleType" into `body`.
    void toDom(kvon::Dom& body) const;

    const std::wstring& material() const { return m_material; }
    void setMaterial(const std::wstring& material);
    const kvon::Dom& getAttributes() const { return m_body["attributes"]; }
    const kvon::Dom& getExpressions() const { return m_body["expressions"]; }
    // The polygon's points, each an [x, y] pair of numbers or expressions.
    const kvon::Dom& getCoordinates() const { return m_body["coordinates"]; }

    // The outline with `overrides` in place of attributes of the same name,
    // and the index of its attach point. False, with the reason, when an
    // expression fails, an override names no attribute or the outline has
    // fewer than three points.
    // `parameters`, when given, receives every attribute and expression
    // value the outline was evaluated with.
    bool evaluateOutline(const std::map<std::string, double>& overrides,
                         std::vector<std::pair<double, double>>& outline, size_t& attach, std::string& error,
                         std::map<std::string, double>* parameters = nullptr) const;

private:
    kvon::Dom m_body = kvon::Dom::Object();
    std::wstring m_material;
};

} // namespace kvon::ComponentModel
