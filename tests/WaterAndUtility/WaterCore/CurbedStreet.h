#pragma once

// A symmetric street of a 4 m roadway, a 0.5 m curb and a 0.5 m sidewalk a
// side, and model-core services that give the tests' street styles.

#include "TestModelCoreServices.h"

#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <string>

namespace water_test {

inline kvon::StreetStyle curbedStreet()
{
    kvon::StreetStyle style;
    style.materialGroup = L"MaterialGroup/Roads";
    style.isSymmetric = true;
    for (const wchar_t* kind : {L"Roadway", L"Curb", L"Sidewalk"}) {
        kvon::StreetStyle::Track track;
        track.classification = kind;
        track.width = kind == std::wstring(L"Roadway") ? 4.0 : 0.5;
        style.buckets[0].tracks.push_back(track);
    }
    return style;
}

class StreetServices : public ModelCoreServices {
public:
    kvon::StyleManager* styles = nullptr;
    kvon::StyleManager* stylePreviewManager() const override { return styles; }
};

} // namespace water_test
