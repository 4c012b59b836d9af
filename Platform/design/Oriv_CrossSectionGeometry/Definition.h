#pragma once

// A component definition: a cross-section polygon of expressions over its
// attributes, and the material of its faces. Its JSON body is kept whole,
// so members this engine does not read survive a round trip.

#include <Oriv_Json/Dom.h>

#include <string>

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

private:
    kvon::Dom m_body = kvon::Dom::Object();
    std::wstring m_material;
};

} // namespace kvon::ComponentModel
