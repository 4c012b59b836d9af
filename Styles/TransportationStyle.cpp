#include "TransportationStyle.h"

#include <Styles/StyleFieldTable.h>

#include <cmath>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

const double TransportationStyle::DefaultCutSlope = 1.0 / 3.0;
const double TransportationStyle::DefaultFillSlope = 1.0 / 3.0;
const double TransportationStyle::DefaultGradingBufferWidth = 10.0;
const bool TransportationStyle::DefaultUseCrossGrade = true;
const bool TransportationStyle::DefaultUseSlopeGrading = false;
const double TransportationStyle::UseAutomaticTransitionLength = -1.0;
const double TransportationStyle::DefaultSublayerWidth = 0.0;
const double TransportationStyle::DefaultSublayerDepth = 0.2;

namespace {

const char* transportationTypeText(TransportationStyle::TransportationType type)
{
    switch (type) {
    case TransportationStyle::Bridge:
        return "Bridge";
    case TransportationStyle::Tunnel:
        return "Tunnel";
    default:
        return "Normal";
    }
}

using TransportationFields = sf::FieldTable<TransportationStyle>;

sf::FieldTable<TransportationStyle::BridgeData> transportationBridgeFields()
{
    using Data = TransportationStyle::BridgeData;
    using Fields = sf::FieldTable<Data>;
    return Fields()
        .group("geometry", Fields().number("thickness", &Data::thickness))
        .group("pylon", Fields()
                            .vec("size", &Data::pylonSize)
                            .number("spacing", &Data::pylonSpacing)
                            .number("spacingOffset", &Data::pylonSpacingOffset)
                            .flag("isHidden", &Data::pylonIsHidden))
        .group("categories", Fields()
                                 .text("bottom", &Data::bottomCategory)
                                 .text("outer", &Data::outerCategory)
                                 .text("pylon", &Data::pylonCategory));
}

sf::FieldTable<TransportationStyle::TunnelData> transportationTunnelFields()
{
    using Data = TransportationStyle::TunnelData;
    using Fields = sf::FieldTable<Data>;
    return Fields()
        .group("geometry", Fields()
                               .number("height", &Data::height)
                               .number("radius", &Data::radius)
                               .number("wallThickness", &Data::wallThickness)
                               .number("centerOffset", &Data::centerOffset)
                               .flag("isCircular", &Data::isCircular)
                               .flag("isHidden", &Data::isHidden))
        .group("categories", Fields()
                                 .text("top", &Data::topCategory)
                                 .text("bottom", &Data::bottomCategory)
                                 .text("inner", &Data::innerCategory)
                                 .text("outer", &Data::outerCategory));
}

// Everything after the type; the bridge or tunnel part only for its type.
const TransportationFields& transportationFields()
{
    using T = TransportationStyle;
    static const TransportationFields fields =
        TransportationFields()
            .text("materialGroup", &T::materialGroup)
            .objectWhen("bridge", &T::bridge, transportationBridgeFields(),
                        [](const T& style) { return style.type == T::Bridge; })
            .objectWhen("tunnel", &T::tunnel, transportationTunnelFields(),
                        [](const T& style) { return style.type == T::Tunnel; })
            .number("offset", &T::offset)
            .flag("isMirrored", &T::isMirrored)
            .number("defaultTransitionLength", &T::defaultTransitionLength)
            .numberUnless("cutSlope", &T::cutSlope, T::DefaultCutSlope)
            .numberUnless("fillSlope", &T::fillSlope, T::DefaultFillSlope)
            .numberUnless("bufferWidth", &T::bufferWidth, T::DefaultGradingBufferWidth)
            .flagUnless("useCrossGrade", &T::useCrossGrade, true)
            .flagUnless("useSlopeGrading", &T::useSlopeGrading, false);
    return fields;
}

} // namespace

TransportationStyle::~TransportationStyle() = default;

bool TransportationStyle::from(const Dom& body)
{
    if (!Style::from(body) || !body.has("type"))
        return false;
    const std::string typeText = body["type"].asString();
    type = typeText == "Bridge" ? Bridge : typeText == "Tunnel" ? Tunnel : Normal;
    transportationFields().read(body, *this);
    return true;
}

void TransportationStyle::to(Dom& body) const
{
    Style::to(body);
    body["type"] = transportationTypeText(type);
    transportationFields().write(body, *this);
}

void TransportationStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    sf::visit(visitor, materialGroup);
}

bool TransportationStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback& callback) const
{
    bool ok = true;
    if (materialGroup.empty()) {
        sf::report(callback, L"Missing material group.");
        ok = false;
    } else if (cache && !sf::resolves(cache, materialGroup, StyleType(10))) {
        sf::report(callback, L"Invalid material group reference.");
        ok = false;
    }
    if (type == Tunnel) {
        if (tunnel.height <= 0) {
            sf::report(callback, L"Invalid tunnel height.");
            ok = false;
        }
        if (tunnel.wallThickness < 0) {
            sf::report(callback, L"Invalid tunnel wall thickness.");
            ok = false;
        }
    }
    if (type == Bridge) {
        if (bridge.thickness < 0) {
            sf::report(callback, L"Invalid bridge wall thickness.");
            ok = false;
        }
        if (bridge.pylonSize.x <= 0 || bridge.pylonSize.y <= 0) {
            sf::report(callback, L"Invalid bridge pier size.");
            ok = false;
        }
        if (bridge.pylonSpacing <= 0) {
            sf::report(callback, L"Invalid bridge pier spacing.");
            ok = false;
        }
    }
    return ok;
}

// --- Custom profiles and decorations ---

Mat<3, double> TransportationStyle::CustomProfile2D::Geometry::getTransform() const
{
    const double theta = rotAngle * 0.017453292519943295;
    const double c = theta == 0.0 ? 1.0 : std::cos(theta);
    const double s = theta == 0.0 ? 0.0 : std::sin(theta);
    const double values[9] = {scaling.x * c, scaling.x * s, 0.0, -scaling.y * s, scaling.y * c, 0.0,
                              offset.x, offset.y, 1.0};
    return Mat<3, double>::fromColumnMajor(values);
}

bool TransportationStyle::CustomProfile2D::from(const Dom& body)
{
    profileModel = sf::text(body["profileModel"]);
    profileFile = sf::text(body["profileFile"]);
    category = sf::text(body["category"]);
    style = sf::text(body["style"]);
    relativeToTrack = uint64_t(body["relativeToTrack"].asInt(0));
    doubleSided = body["doubleSided"].asBool(false);
    const Dom& geometryBody = body["geometry"];
    sf::readVec(geometryBody["offset"], geometry.offset);
    sf::readVec(geometryBody["scaling"], geometry.scaling);
    geometry.rotAngle = geometryBody["rotAngle"].asDouble(geometry.rotAngle);
    const Dom& path = geometryBody["profilePath"];
    if (path.isArray()) {
        geometry.profilePath.clear();
        for (const Dom& point : path.array()) {
            Vec<2, double> p;
            if (point.isArray() && point.size() == 2)
                p = Vec<2, double>(point[0].asDouble(0.0), point[1].asDouble(0.0));
            geometry.profilePath.push_back(p);
        }
    }
    return true;
}

void TransportationStyle::CustomProfile2D::to(Dom& body) const
{
    body["profileModel"] = sf::utf8(profileModel);
    body["profileFile"] = sf::utf8(profileFile);
    body["style"] = sf::utf8(style);
    // Signed, so an index read from a negative number writes back the same.
    body["relativeToTrack"] = static_cast<long long>(relativeToTrack);
    body["doubleSided"] = doubleSided;
    body["category"] = sf::utf8(category);
    Dom& out = body["geometry"];
    out["offset"] = sf::vecDom(geometry.offset);
    out["scaling"] = sf::vecDom(geometry.scaling);
    out["rotAngle"] = geometry.rotAngle;
    Dom& path = out["profilePath"];
    path.toArray();
    for (const Vec<2, double>& p : geometry.profilePath)
        path.append(sf::vecDom(p));
}

bool TransportationStyle::ReadDecoration(Decoration& decoration, const Dom& body)
{
    decoration.relativeToTrack = uint64_t(body["relativeToTrack"].asInt(0));
    decoration.instancedModel = sf::text(body["instancedModel"]);
    const Dom& geometry = body["geometry"];
    sf::readVec(geometry["offset"], decoration.offset);
    decoration.spacing = geometry["spacing"].asDouble(decoration.spacing);
    decoration.spacingOffset = geometry["spacingOffset"].asDouble(decoration.spacingOffset);
    decoration.transform.from(body["transform"]);
    decoration.category = sf::text(body["category"]);
    decoration.tilting = body["tilting"].asBool(decoration.tilting);
    return true;
}

void TransportationStyle::WriteDecoration(const Decoration& decoration, Dom& body)
{
    body["relativeToTrack"] = static_cast<long long>(decoration.relativeToTrack);
    body["instancedModel"] = sf::utf8(decoration.instancedModel);
    Dom& geometry = body["geometry"];
    geometry["offset"] = sf::vecDom(decoration.offset);
    geometry["spacing"] = decoration.spacing;
    geometry["spacingOffset"] = decoration.spacingOffset;
    decoration.transform.to(body["transform"]);
    body["category"] = sf::utf8(decoration.category);
    body["tilting"] = decoration.tilting;
}

// --- Sublayers ---

bool SublayersGroup::from(const Dom& body)
{
    sublayerWidth = body["sublayerWidth"].asDouble(TransportationStyle::DefaultSublayerWidth);
    sublayerDepth = body["sublayerDepth"].asDouble(TransportationStyle::DefaultSublayerDepth);
    if (body.has("sublayerMaterial"))
        sublayerMaterial = sf::text(body["sublayerMaterial"]);
    return true;
}

void SublayersGroup::to(Dom& body) const
{
    body["sublayerWidth"] = sublayerWidth;
    body["sublayerDepth"] = sublayerDepth;
    if (!sublayerMaterial.empty())
        body["sublayerMaterial"] = sf::utf8(sublayerMaterial);
}

bool SublayersGroup::isValid() const
{
    return !(sublayerWidth < 0) && !(sublayerDepth < 0);
}

SublayersGroup SublayersGroup::defaultSublayersGroup()
{
    SublayersGroup group;
    group.sublayerWidth = TransportationStyle::DefaultSublayerWidth;
    group.sublayerDepth = TransportationStyle::DefaultSublayerDepth;
    return group;
}

SublayersData::SublayersData(const std::wstring& json)
{
    if (!json.empty())
        from(Dom::FromJson(sf::utf8(json)));
}

bool SublayersData::from(const Dom& body)
{
    sf::readList(body["groups"], groups, [](SublayersGroup& group, const Dom& item) { group.from(item); });
    return true;
}

void SublayersData::to(Dom& body) const
{
    Dom& out = body["groups"];
    out.toArray();
    for (const SublayersGroup& group : groups)
        group.to(out.append());
}

std::string SublayersData::ToJson() const
{
    Dom body;
    to(body);
    return body.ToJson(std::string(), std::string());
}

SublayersData SublayersData::defaultSublayersData()
{
    SublayersData data;
    data.groups.push_back(SublayersGroup::defaultSublayersGroup());
    return data;
}

} // namespace kvon
