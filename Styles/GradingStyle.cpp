/*
 * Reads, writes and checks a grading style that is either a plain width (type 0) or a pair of
 * slopes with an optional limit (type 1), plus two material ids. Reading is lenient: an unknown
 * type or a bad slope is stored, and from returns true once the base class has accepted the body.
 * readyToUse is the gate that rejects such values, reports the reason through the callback, and
 * looks up the materials only when a cache is given.
 */
#include "GradingStyle.h"

#include <Styles/StyleFields.h>

#include <algorithm>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

// A slope is given either as "<side>Slope" (rise over run) or as run and rise;
// it is kept as a run over a rise of 1.
void gradingReadSlope(const Dom& method, const char* slopeKey, const char* runKey, const char* riseKey,
                      double runFallback, double slopeFallback, double& run, double& rise)
{
    if (method[slopeKey].isNull()) {
        run = method[runKey].asDouble(runFallback);
        rise = method[riseKey].asDouble(1.0);
        // Run 3 over rise 2 becomes 1.5 over 1. A rise of 0 leaves an infinite run or a NaN, which
        // gradingSlopeValid later rejects.
        if (rise != 1.0) {
            run = run / rise;
            rise = 1.0;
        }
    } else {
        rise = 1.0;
        // A slope of 0.5 gives run 2. The floor of 0.01 avoids a division by zero and holds the
        // run to at most 100; steep slopes are not clamped.
        run = 1.0 / std::max(method[slopeKey].asDouble(slopeFallback), 0.01);
    }
}

bool gradingSlopeValid(double run, double rise)
{
    // Negated comparisons, so that a NaN fails too and the division below has a positive run.
    if (!(run > 0) || !(rise > 0))
        return false;
    const double slope = rise / run;
    return slope >= 0.01 && slope <= 100.0;
}

bool gradingMaterialAccepted(const StyleCache* cache, const std::wstring& id)
{
    return id.empty() || sf::resolves(cache, id, StyleType(11)) || sf::resolves(cache, id, StyleType(10));
}

} // namespace

GradingStyle::~GradingStyle() = default;

bool GradingStyle::from(const Dom& body)
{
    if (!Style::from(body))
        return false;
    const Dom& method = body["method"];
    type = int32_t(method["type"].asInt(0));
    if (type == 0)
        width = method["width"].asDouble(width);
    if (type == 1) {
        gradingReadSlope(method, "cutSlope", "cutRun", "cutRise", 2.0, 0.5, cutRun, cutRise);
        gradingReadSlope(method, "fillSlope", "fillRun", "fillRise", 3.0, 1.0 / 3.0, fillRun, fillRise);
        limit = method["limit"].asDouble(50.0);
        hasLimit = method.has("limit");
        // A negative limit is treated as absent: with hasLimit off, no limit is written back.
        if (!(limit >= 0)) {
            limit = 50.0;
            hasLimit = false;
        }
    }
    const Dom& material = body["material"];
    cutMaterial = sf::text(material["cutMaterial"]);
    fillMaterial = sf::text(material["fillMaterial"]);
    return true;
}

void GradingStyle::to(Dom& body) const
{
    Style::to(body);
    Dom& method = body["method"];
    method["type"] = int(type);
    if (type == 0) {
        method["width"] = width;
    } else if (type == 1) {
        // Slopes are written as run and rise even if they were read as a slope: 0.5 comes back as
        // run 2, rise 1.
        method["cutRun"] = cutRun;
        method["cutRise"] = cutRise;
        method["fillRun"] = fillRun;
        method["fillRise"] = fillRise;
        if (hasLimit)
            method["limit"] = limit;
    }
    Dom& material = body["material"];
    material["cutMaterial"] = sf::utf8(cutMaterial);
    material["fillMaterial"] = sf::utf8(fillMaterial);
}

void GradingStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    sf::visit(visitor, cutMaterial);
    sf::visit(visitor, fillMaterial);
}

bool GradingStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback& callback) const
{
    if (type != 0 && type != 1) {
        sf::report(callback, L"Grading type is invalid.");
        return false;
    }
    if (type == 0 && width < 0) {
        sf::report(callback, L"Grading width is negative.");
        return false;
    }
    if (type == 1) {
        // The cut result is held back so that a bad fill slope is reported in the same call; the
        // two materials below are handled the same way.
        const bool cutValid = gradingSlopeValid(cutRun, cutRise);
        if (!cutValid)
            sf::report(callback, L"Cut slope is invalid.");
        if (!gradingSlopeValid(fillRun, fillRise)) {
            sf::report(callback, L"Fill slope is invalid.");
            return false;
        }
        if (!cutValid)
            return false;
    }
    if (!cache)
        return true;
    const bool cutOk = gradingMaterialAccepted(cache, cutMaterial);
    const bool fillOk = gradingMaterialAccepted(cache, fillMaterial);
    if (cutOk && fillOk)
        return true;
    if (!cutOk)
        sf::report(callback, L"Invalid cut material.");
    if (!fillOk)
        sf::report(callback, L"Invalid fill material.");
    return false;
}

} // namespace kvon
