#include "PipelineStyle.h"

#include <Styles/StyleFields.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

const char* const kPipeShapeNames[] = {"Circle", "Ellipse", "Rectangle", "Channel"};

// `shapes` is 4 for a pipe and 3 for a connector, which has no channel.
int pipeShape(const Dom& value, int shapes)
{
    const std::string name = value.asString();
    for (int i = 0; i < shapes; ++i)
        if (name == kPipeShapeNames[i])
            return i;
    // Stored bodies carry this misspelling; it is written back correctly.
    if (name == "Rectange")
        return 2;
    return 0;
}

const char* pipeShapeName(int shape, int shapes)
{
    return kPipeShapeNames[shape >= 0 && shape < shapes ? shape : 0];
}

bool pipeDimensionsValid(const Vec<2, double>& size)
{
    const double extent = size.x + size.y;
    return extent < 0 || extent > 0; // zero and NaN fail
}

} // namespace

PipelineStyle::~PipelineStyle() = default;
PipeConnectorStyle::~PipeConnectorStyle() = default;

bool PipelineStyle::from(const Dom& body)
{
    if (!Style::from(body) || !body.has("type"))
        return false;
    type = Shape(pipeShape(body["type"], 4));
    const Dom& geometry = body["geometry"];
    sf::readVec(geometry["size"], size);
    heightOffset = geometry["heightOffset"].asDouble(heightOffset);
    const Dom& materials = body["materials"];
    tubeMaterial = sf::text(materials["tube"]);
    capMaterial = sf::text(materials["cap"]);
    return true;
}

void PipelineStyle::to(Dom& body) const
{
    Style::to(body);
    body["type"] = pipeShapeName(type, 4);
    Dom& geometry = body["geometry"];
    geometry["size"] = sf::vecDom(size);
    geometry["heightOffset"] = heightOffset;
    Dom& materials = body["materials"];
    materials["tube"] = sf::utf8(tubeMaterial);
    materials["cap"] = sf::utf8(capMaterial);
}

void PipelineStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    sf::visit(visitor, tubeMaterial);
    sf::visit(visitor, capMaterial);
}

bool PipelineStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback& callback) const
{
    bool ok = true;
    if (!pipeDimensionsValid(size)) {
        sf::report(callback, L"Invalid dimensions.");
        ok = false;
    }
    if (tubeMaterial.empty()) {
        sf::report(callback, L"Missing material.");
        return false;
    }
    if (!cache || sf::resolves(cache, tubeMaterial, StyleType(11)))
        return ok;
    sf::report(callback, L"Invalid material reference.");
    return false;
}

bool PipeConnectorStyle::from(const Dom& body)
{
    if (!Style::from(body) || !body.has("type"))
        return false;
    type = Shape(pipeShape(body["type"], 3));
    const Dom& geometry = body["geometry"];
    sf::readVec(geometry["size"], size);
    orientation = geometry["orientation"].asDouble(orientation);
    capOffset = geometry["capOffset"].asDouble(capOffset);
    const Dom& materials = body["materials"];
    tubeMaterial = sf::text(materials["tube"]);
    capMaterial = sf::text(materials["cap"]);
    return true;
}

void PipeConnectorStyle::to(Dom& body) const
{
    Style::to(body);
    body["type"] = pipeShapeName(type, 3);
    Dom& geometry = body["geometry"];
    geometry["size"] = sf::vecDom(size);
    geometry["orientation"] = orientation;
    geometry["capOffset"] = capOffset;
    Dom& materials = body["materials"];
    materials["tube"] = sf::utf8(tubeMaterial);
    materials["cap"] = sf::utf8(capMaterial);
}

void PipeConnectorStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    sf::visit(visitor, tubeMaterial);
    sf::visit(visitor, capMaterial);
}

bool PipeConnectorStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback& callback) const
{
    bool ok = true;
    if (!pipeDimensionsValid(size)) {
        sf::report(callback, L"Invalid dimensions.");
        ok = false;
    }
    if (tubeMaterial.empty() && capMaterial.empty()) {
        sf::report(callback, L"Missing material(s).");
        return false;
    }
    if (!cache || sf::resolves(cache, tubeMaterial, StyleType(11)) || sf::resolves(cache, capMaterial, StyleType(11)))
        return ok;
    sf::report(callback, L"No valid material reference.");
    return false;
}

} // namespace kvon
