/*
 * Reads, writes and checks the styles of pipes and of the connectors that join them. Each style
 * has one static field table, and both `from` and `to` run it, so the two directions keep the same
 * layout. The base class goes first both ways and settles the style type before the fields are
 * touched. Fitness for use is judged apart from reading: a style can load and still be reported by
 * `readyToUse`.
 */
#include "PipelineStyle.h"

#include <Styles/StyleFieldTable.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

// The index is the value in both Shape enums, so the order must follow them. Channel stays last
// because connectors use just the first three.
const char* const kPipeShapeNames[] = {"Circle", "Ellipse", "Rectangle", "Channel"};

// `shapes` is 4 for a pipe and 3 for a connector, which has no channel.
int pipeShape(const Dom& value, int shapes)
{
    const std::string name = value.asString();
    // A connector stops at index 2, so a stored "Channel" is not found and ends as 0, Circle; a
    // pipe gets 3.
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
    // A value outside the range is written as Circle, and the test also keeps the index inside the
    // array.
    return kPipeShapeNames[shape >= 0 && shape < shapes ? shape : 0];
}

bool pipeDimensionsValid(const Vec<2, double>& size)
{
    const double extent = size.x + size.y;
    return extent < 0 || extent > 0; // zero and NaN fail
}

} // namespace

namespace {

// The shape under "type"; `shapes` as for pipeShape.
template <typename Record>
sf::FieldTable<Record> pipeShapeField(int shapes)
{
    // Both lambdas hold `shapes` by value, since they live on in a static table after this call
    // has returned.
    return sf::FieldTable<Record>().add(
        [shapes](const Dom& body, Record& r) { r.type = typename Record::Shape(pipeShape(body["type"], shapes)); },
        [shapes](Dom& body, const Record& r) { body["type"] = pipeShapeName(r.type, shapes); });
}

const sf::FieldTable<PipelineStyle>& pipelineFields()
{
    using P = PipelineStyle;
    using Fields = sf::FieldTable<P>;
    static const Fields fields =
        pipeShapeField<P>(4)
            .group("geometry", Fields().vec("size", &P::size).number("heightOffset", &P::heightOffset))
            .group("materials", Fields().text("tube", &P::tubeMaterial).text("cap", &P::capMaterial));
    return fields;
}

const sf::FieldTable<PipeConnectorStyle>& pipeConnectorFields()
{
    using C = PipeConnectorStyle;
    using Fields = sf::FieldTable<C>;
    static const Fields fields =
        pipeShapeField<C>(3)
            .group("geometry", Fields()
                                   .vec("size", &C::size)
                                   .number("orientation", &C::orientation)
                                   .number("capOffset", &C::capOffset))
            .group("materials", Fields().text("tube", &C::tubeMaterial).text("cap", &C::capMaterial));
    return fields;
}

} // namespace

PipelineStyle::~PipelineStyle() = default;
PipeConnectorStyle::~PipeConnectorStyle() = default;

bool PipelineStyle::from(const Dom& body)
{
    // These tests come before the table runs, so a refused body leaves the members of this struct
    // as they were.
    if (!Style::from(body) || !body.has("type"))
        return false;
    pipelineFields().read(body, *this);
    return true;
}

void PipelineStyle::to(Dom& body) const
{
    Style::to(body);
    pipelineFields().write(body, *this);
}

void PipelineStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    sf::visit(visitor, tubeMaterial);
    sf::visit(visitor, capMaterial);
}

bool PipelineStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback& callback) const
{
    // Bad dimensions do not end the check, so a material fault can be reported in the same call.
    bool ok = true;
    if (!pipeDimensionsValid(size)) {
        sf::report(callback, L"Invalid dimensions.");
        ok = false;
    }
    if (tubeMaterial.empty()) {
        sf::report(callback, L"Missing material.");
        return false;
    }
    // Type 11 is the material style. Without a cache the name cannot be looked up, so a non-empty
    // name is accepted and the dimensions alone decide the result.
    if (!cache || sf::resolves(cache, tubeMaterial, StyleType(11)))
        return ok;
    sf::report(callback, L"Invalid material reference.");
    return false;
}

bool PipeConnectorStyle::from(const Dom& body)
{
    if (!Style::from(body) || !body.has("type"))
        return false;
    pipeConnectorFields().read(body, *this);
    return true;
}

void PipeConnectorStyle::to(Dom& body) const
{
    Style::to(body);
    pipeConnectorFields().write(body, *this);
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
    // One name that resolves is enough: a tube material that is not found still passes if the
    // cap's is. A pipe, in contrast, depends on its tube material.
    if (!cache || sf::resolves(cache, tubeMaterial, StyleType(11)) || sf::resolves(cache, capMaterial, StyleType(11)))
        return ok;
    sf::report(callback, L"No valid material reference.");
    return false;
}

} // namespace kvon
