#pragma once

// A component assembly: references that place definitions across the road
// ("references", each with its "definition" style id and an optional
// "style"), and a second list of references ("decorations"). The JSON body
// is kept whole.

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vrex::api::ComponentModel {

struct Reference {
    std::wstring definitionId;
    std::wstring secondId; // empty when the reference names none
    int64_t id = 0;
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
