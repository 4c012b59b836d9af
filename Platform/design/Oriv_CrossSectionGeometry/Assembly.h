#pragma once

// A component assembly: references that place definitions across the road
// ("references", each with its "definition" style id and an optional
// "style", a material of its own), and a second list of references ("decorations"). The JSON body
// is kept whole.

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vrex::api::ComponentModel {

struct Reference {
    std::wstring definitionId;
    std::wstring secondId; // empty when the reference names none
    int64_t id = 0;
    // Where the component lies: "side" "left" or "right" (the default), its
    // inner edge "offset" metres from the centreline and "elevation" metres
    // above it; without them it follows the previous component of its side
    // (the first starts at the centreline). "width" and "attributes" set the
    // definition's attributes.
    bool left = false;
    bool hasOffset = false, hasElevation = false;
    double offset = 0.0, elevation = 0.0;
    std::map<std::string, double> attributes;
    std::string name;
    // "widthFactor": the share of its width the component has here (in a
    // taper); components outside it move in by what it gives up.
    double widthFactor = 1.0;
};

class Assembly {
public:
    static const char* const REFERENCES_TAG; // "references"

    bool fromDom(const kvon::Dom& body);
    void toDom(kvon::Dom& body) const;
    std::vector<Reference> references() const;
    std::vector<Reference> secondReferences() const;
    // Writes the references' ids back, in list order; false when the
    // counts differ.
    bool setReferenceIds(const std::vector<Reference>& references, const std::vector<Reference>& second);

private:
    kvon::Dom m_body = kvon::Dom::Object();
};

} // namespace vrex::api::ComponentModel
