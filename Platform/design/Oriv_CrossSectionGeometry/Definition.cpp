/*
 * Holds a component definition as its JSON body and turns it into a concrete outline. Evaluation
 * builds up one table of named values in a fixed order: attribute defaults, then overrides, then
 * expressions, and last the coordinates that use them all. The body is not changed by evaluating,
 * so one definition can serve many references with different overrides. The material is held
 * twice, in the body and as a wide string, and the two must change together.
 */
#include "Definition.h"

#include "ExpressionEvaluator.h"

#include "CrossSectionText.h"

#include <cmath>

namespace kvon::ComponentModel {

bool Definition::fromDom(const kvon::Dom& body)
{
    if (!body.isObject())
        return false;
    // Starting from an empty object drops the members of an earlier body, which would otherwise
    // mix with the new ones.
    m_body = kvon::Dom::Object();
    for (const kvon::Dom::Member& member : body.objects())
        if (member.first != "styleType")
            m_body[member.first] = member.second;
    m_material = CrossSectionText::Wide(m_body["material"].asString());
    return true;
}

void Definition::toDom(kvon::Dom& body) const
{
    // Merges into the target: members it already has under other names stay, as does its own
    // "styleType".
    for (const kvon::Dom::Member& member : m_body.objects())
        body[member.first] = member.second;
}

void Definition::setMaterial(const std::wstring& material)
{
    m_material = material;
    m_body["material"] = CrossSectionText::Utf8(material);
}

namespace {

bool definitionValue(const ExpressionEvaluator& values, const kvon::Dom& value, double& out, std::string& error)
{
    if (value.isNumber()) {
        out = value.asDouble();
        if (std::isfinite(out))
            return true;
        error = "a coordinate is no finite number";
        return false;
    }
    if (!value.isString()) {
        error = "a coordinate must be a number or an expression";
        return false;
    }
    return values.evaluate(value.asString(), out, error);
}

} // namespace

bool Definition::evaluateOutline(const std::map<std::string, double>& overrides,
                                 std::vector<std::pair<double, double>>& outline, size_t& attach,
                                 std::string& error, std::map<std::string, double>* parameters) const
{
    ExpressionEvaluator values;
    // An attribute that is not a number stays undefined, so an override cannot name it.
    for (const kvon::Dom::Member& attribute : getAttributes().objects())
        if (attribute.second.isNumber())
            values.define(attribute.first, attribute.second.asDouble());
    // Overrides go in before the expressions, so derived values follow them, and an override that
    // names only an expression is refused.
    for (const auto& entry : overrides) {
        if (!values.has(entry.first)) {
            error = "no attribute \"" + entry.first + "\"";
            return false;
        }
        values.define(entry.first, entry.second);
    }
    // Expressions may use each other in any order: each pass settles those
    // whose names are all known, until none is left or a pass settles none.
    std::vector<const kvon::Dom::Member*> pending;
    for (const kvon::Dom::Member& expression : getExpressions().objects())
        pending.push_back(&expression);
    // With width = 3, a = "b * 2" and b = "width + 1", the first pass fails on a and settles b =
    // 4, and the second gives a = 8. Two expressions that need each other both stay in the list,
    // which ends the loop with the last failure as the reason.
    while (!pending.empty()) {
        std::vector<const kvon::Dom::Member*> left;
        std::string lastError;
        for (const kvon::Dom::Member* expression : pending) {
            double value = 0.0;
            if (definitionValue(values, expression->second, value, lastError))
                values.define(expression->first, value);
            else
                left.push_back(expression);
        }
        if (left.size() == pending.size()) {
            error = lastError;
            return false;
        }
        pending.swap(left);
    }
    // Filled before the coordinates are checked, so the caller can find values here even when the
    // result is false.
    if (parameters)
        *parameters = values.values();

    const kvon::Dom& coordinates = getCoordinates();
    outline.clear();
    for (const kvon::Dom& point : coordinates.array()) {
        if (!point.isArray() || point.size() != 2) {
            error = "a coordinate must be an [x, y] pair";
            return false;
        }
        double x = 0.0, y = 0.0;
        if (!definitionValue(values, point[size_t(0)], x, error) || !definitionValue(values, point[size_t(1)], y, error))
            return false;
        outline.emplace_back(x, y);
    }
    if (outline.size() < 3) {
        error = "an outline needs three points";
        return false;
    }
    const kvon::Dom& attachAt = m_body["attach"];
    if (attachAt.isInt()) {
        if (attachAt.asInt() < 0 || size_t(attachAt.asInt()) >= outline.size()) {
            error = "the attach point is no point of the outline";
            return false;
        }
        attach = size_t(attachAt.asInt());
        return true;
    }
    attach = 0;
    for (size_t i = 1; i < outline.size(); ++i) {
        const auto& p = outline[i];
        const auto& best = outline[attach];
        // For (0, 0), (3.6, -0.07), (3.6, -0.3), (0, -0.2) this settles on index 1: the two outer
        // points tie within the tolerance and the higher one wins.
        if (p.first > best.first + 1e-9 || (std::fabs(p.first - best.first) <= 1e-9 && p.second > best.second))
            attach = i;
    }
    return true;
}

} // namespace kvon::ComponentModel
