#pragma once

// Turns a drawn shape into model rows: first a markup (a row of the "Markup"
// class keeping the shape, the class it makes and its style), then the
// features of that class made from the markup. A feature takes the markup's
// geometry (its corners rounded as the markup says), the style as its
// manual style, the default properties whose
// names match its class's columns, and the markup as its parent.
//
// Shapes come in the tool's local edit frame, whose world is taken as the
// model's coordinates (null or uninitialised: the same).

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class Database;
class GeometryBuffer;
class LocalCS;

// The class a markup makes and the style it was drawn with.
struct MarkupTypeStyle {
    ClassID classID = -1;
    std::wstring styleName;
};

class MarkupFeaturizer {
public:
    using SavedMarkup = std::pair<int64_t, MarkupTypeStyle>;

    // The chord step of rounded corners, shared with what the draw tools
    // measure while drawing.
    static constexpr double SmoothingStepDegrees = 3.0;

    MarkupFeaturizer(Database* db, const LocalCS* localCS, std::wstring resourcePath);

    // Writes one markup of the shape for features of `classID`; appends it
    // to `saved`. A `spacing` above 0 is kept as the markup's instance
    // spacing; the corner rounding (GeometryBuffer::CornerCurveType and its
    // parameter) is kept for the features, where the markup class has room
    // for it. False (nothing written) without a markup class, for an
    // unknown class or an empty shape.
    bool GenerateAndSaveMarkup(const GeometryBuffer& shape, const std::wstring& drawStyle, ClassID classID,
                               std::vector<SavedMarkup>& saved, double spacing = 0.0, int smoothType = 0,
                               double smoothParam = 0.0) const;

    // Makes the features of a saved markup and appends their ids.
    bool FeaturizeMarkup(int64_t markupID, int geometryType, const std::wstring& styleName, const Dom& properties,
                         std::vector<int64_t>& newIDs) const;
    // Gives the features made from the markup its current geometry (each
    // keeps its geometry type); `featureIDs` receives their ids and
    // `classID` their class. False without such a markup.
    bool UpdateMarkupFeatures(int64_t markupID, std::vector<int64_t>& featureIDs, ClassID& classID) const;

private:
    Database* m_db;
    const LocalCS* m_localCS;
    std::wstring m_resourcePath;
};

} // namespace kvon
