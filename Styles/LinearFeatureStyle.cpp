#include "LinearFeatureStyle.h"

#include <Styles/StyleFieldTable.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

const char* const kLinearLineTypeNames[] = {"Paint line",  "Paint stripe",   "Breakline",
                                            "Top of curb", "Bottom of curb", "Transverse"};

} // namespace

namespace {

const sf::FieldTable<LinearFeatureStyle>& linearFeatureFields()
{
    using L = LinearFeatureStyle;
    using Geometry = L::Geometry;
    using Materials = L::Materials;
    static const sf::FieldTable<L> fields =
        sf::FieldTable<L>()
            .add(
                [](const Dom& body, L& style) {
                    const std::string name = body["lineType"].asString();
                    style.lineType = L::PaintLine;
                    for (int i = 0; i < 6; ++i)
                        if (name == kLinearLineTypeNames[i])
                            style.lineType = L::LineType(i);
                },
                [](Dom& body, const L& style) {
                    const int line = int(style.lineType);
                    body["lineType"] = kLinearLineTypeNames[line >= 0 && line < 6 ? line : 0];
                })
            .object("geometry", &L::geometry,
                    sf::FieldTable<Geometry>()
                        .number("width", &Geometry::width)
                        .number("heightOffset", &Geometry::heightOffset))
            .object("materials", &L::materials,
                    sf::FieldTable<Materials>().text("tube", &Materials::tube).text("cap", &Materials::cap))
            .text("featureCode", &L::featureCode);
    return fields;
}

} // namespace

LinearFeatureStyle::~LinearFeatureStyle() = default;

bool LinearFeatureStyle::from(const Dom& body)
{
    if (!Style::from(body) || !body.has("lineType"))
        return false;
    linearFeatureFields().read(body, *this);
    return true;
}

void LinearFeatureStyle::to(Dom& body) const
{
    Style::to(body);
    linearFeatureFields().write(body, *this);
}

void LinearFeatureStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    sf::visit(visitor, materials.tube);
    sf::visit(visitor, materials.cap);
}

bool LinearFeatureStyle::readyToUse(const StyleCache* cache, const PathResolver*,
                                    const StyleReportCallback& callback) const
{
    bool ok = true;
    if (!(geometry.width < 0 || geometry.width > 0)) { // zero or NaN
        sf::report(callback, L"Invalid dimensions.");
        ok = false;
    }
    if (materials.tube.empty()) {
        sf::report(callback, L"Missing material.");
        return false;
    }
    if (!cache || sf::resolves(cache, materials.tube, StyleType(11)))
        return ok;
    sf::report(callback, L"Invalid material reference.");
    return false;
}

MarkupStyle::MarkupStyle(const wchar_t* baseAssetType_, const wchar_t* strokeFile_, const wchar_t* fillFile_,
                         double scaleX_, double scaleY_, double fillScale_, double smoothParam_,
                         GeometryBuffer::CornerCurveType smoothType_, Color color_, double heightOffset_,
                         bool drawControlPolyline_, bool allowEdit3d_, bool auxiliaryFlag_,
                         double instanceSpacing_, double spacingVariance_, double scaleVariance_,
                         bool randomRotZ_)
    : baseAssetType(baseAssetType_ ? baseAssetType_ : L"")
    , strokeFile(strokeFile_ ? strokeFile_ : L"")
    , fillFile(fillFile_ ? fillFile_ : L"")
    , scaleX(scaleX_)
    , scaleY(scaleY_)
    , fillScale(fillScale_)
    , smoothParam(smoothParam_)
    , smoothType(smoothType_)
    , color(color_)
    , heightOffset(heightOffset_)
    , drawControlPolyline(drawControlPolyline_)
    , allowEdit3d(allowEdit3d_)
    , auxiliaryFlag(auxiliaryFlag_)
    , instanceSpacing(instanceSpacing_)
    , spacingVariance(spacingVariance_)
    , scaleVariance(scaleVariance_)
    , randomRotZ(randomRotZ_)
{
}

MarkupStyle::~MarkupStyle() = default;

} // namespace kvon
