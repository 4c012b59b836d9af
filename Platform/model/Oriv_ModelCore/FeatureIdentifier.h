#pragma once

// The identity of a model feature beyond its row: the row, the feature's
// GUID, the model context it belongs to, and a text identifier that keys the
// data kept outside the model (extension data, analysis results).

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <string>

namespace kvon::ModelCore {

struct FeatureIdentifier {
    FeatureIdentifier() = default;
    FeatureIdentifier(const ClassFeatureID& id, std::wstring guid, int64_t modelContext, std::wstring identifier)
        : classFeatureID(id), guid(std::move(guid)), modelContext(modelContext), identifier(std::move(identifier))
    {
    }

    ClassFeatureID classFeatureID;
    std::wstring guid;
    int64_t modelContext = 0;
    std::wstring identifier;
};

} // namespace kvon::ModelCore
