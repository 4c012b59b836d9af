/*
 * Compares the sizes and magnitudes in a parsed input configuration with the limits in Caps and
 * returns a list of readable refusals, empty when nothing was refused. capProblems drives the
 * work: it bounds the record counts first, then hands spans, sections and materials to their own
 * checks, which append to one shared CapCheck. Order matters, because later loops rely on counts
 * that earlier steps have bounded, and the final total is worked out only if nothing has been
 * refused by then. The configuration is read and not changed.
 */
#include "InputCaps.h"

#include <BridgeStructure/analysis/Input/Bridge.h>
#include <BridgeStructure/analysis/Input/Configuration.h>
#include <BridgeStructure/analysis/Input/Girder.h>
#include <BridgeStructure/analysis/Input/GirderGroup.h>
#include <BridgeStructure/analysis/Input/GirderLine.h>
#include <BridgeStructure/analysis/Input/Material.h>
#include <BridgeStructure/analysis/Input/Roadway.h>
#include <BridgeStructure/analysis/Input/Section.h>
#include <BridgeStructure/analysis/Input/SectionGirder.h>
#include <BridgeStructure/analysis/Input/Span.h>
#include <BridgeStructure/analysis/Input/SuperStructure.h>
#include <BridgeStructure/analysis/Input/Task.h>
#include <BridgeStructure/analysis/Input/TaskParameters.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kvon::GirderLine {

namespace In = BridgeAnalysis::Input;

// Strengths may come in pascals or megapascals, and the magnitude decides: above 1.0e5 the value
// is divided by a million, otherwise it is returned as it is. So 50000000 becomes 50, while 1860
// stays 1860. NaN fails the comparison and comes back as NaN.
double megapascals(double value) { return value > 1.0e5 ? value / 1.0e6 : value; }

namespace {

std::string capNumber(double value)
{
    // Six significant digits without trailing zeros: 2.50 prints as "2.5". The longest such text
    // fits well within the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Collects the refusals; each check names what it found and the cap.
struct CapCheck {
    // Messages in the order the checks ran; capProblems also tests whether this is empty to decide
    // if it may go on.
    std::vector<std::string> problems;

    // Not finite, or outside least..most (`least` empty: up to most only).
    void range(const std::string& what, double value, double least, double most, const char* unit)
    {
        // The finite test must come first: comparisons with NaN are false, so a NaN would
        // otherwise pass as within range. Both bounds are inclusive, and at most one message is
        // added per call.
        if (!std::isfinite(value))
            problems.push_back(what + " is not a finite number.");
        else if (value > most || value < least)
            problems.push_back(what + " is " + capNumber(value) + unit + ": the program takes "
                               + (least == -HUGE_VAL ? "at most " : capNumber(least) + " to ") + capNumber(most)
                               + unit + ".");
    }
    void atMost(const std::string& what, double value, double most, const char* unit)
    {
        // Minus infinity as the lower bound lets any finite negative value through and makes the
        // message say "at most" instead of giving a range.
        range(what, value, -HUGE_VAL, most, unit);
    }
    void count(const std::string& what, size_t value, size_t most)
    {
        // A count equal to the cap is accepted.
        if (value > most)
            problems.push_back(what + ": " + std::to_string(value) + ", the program takes at most "
                               + std::to_string(most) + ".");
    }
};

void checkSection(CapCheck& check, In::Section& section, size_t index)
{
    // Names count from 1 by position in the input list. Null entries are skipped by the caller but
    // still use up a number, so the name points to the right record.
    const std::string name = "Section " + std::to_string(index + 1);
    const In::SectionGirder& g = *section.girder();
    const auto& d = g.dimensions();
    check.atMost(name + "'s web depth", d.webDepth(), Caps::WebDepthM, " m");
    check.atMost(name + "'s top flange width", d.topFlangeWidth(), Caps::FlangeWidthM, " m");
    check.atMost(name + "'s bottom flange width", d.btmFlangeWidth(), Caps::FlangeWidthM, " m");
    check.atMost(name + "'s top flange thickness", d.topFlangeThick(), Caps::PlateThicknessM, " m");
    check.atMost(name + "'s bottom flange thickness", d.btmFlangeThick(), Caps::PlateThicknessM, " m");
    check.atMost(name + "'s web thickness", d.webThick(), Caps::PlateThicknessM, " m");
    auto outline = [&](const std::string& what, const std::vector<double>& numbers) {
        // Outlines are flat lists with two numbers to a point, so 8 numbers are 4 points. An
        // oversized list is reported once and its coordinates are not scanned.
        check.count(what + "'s points", numbers.size() / 2, size_t(Caps::OutlinePoints));
        if (numbers.size() / 2 > size_t(Caps::OutlinePoints))
            return;
        for (const double v : numbers)
            if (!std::isfinite(v) || std::abs(v) > Caps::OutlineCoordinate) {
                // The value is already known to be bad, so this call always adds a message; it
                // picks the wording for not finite or out of range. Stopping here gives one
                // message per outline, not one per coordinate.
                check.range(what + "'s coordinate", v, -Caps::OutlineCoordinate, Caps::OutlineCoordinate, "");
                return;
            }
    };
    outline(name + "'s outline", g.outline());
    check.count(name + "'s voids", g.voids().size(), size_t(Caps::Voids));
    // With too many voids the count alone is reported, which keeps both the work and the list of
    // messages bounded.
    if (g.voids().size() <= size_t(Caps::Voids))
        for (size_t k = 0; k < g.voids().size(); ++k)
            outline(name + "'s void " + std::to_string(k + 1), g.voids()[k]);
}

void checkMaterial(CapCheck& check, In::Material& material, size_t index)
{
    const std::string name = "Material " + std::to_string(index + 1);
    const bool concrete = material.materialType() == BridgeAnalysis::MaterialType::CONCRETE;
    // Any material type other than concrete is held to the steel cap.
    const double most = concrete ? Caps::ConcreteMPa : Caps::SteelMPa;
    // Not finite stays not finite through the conversion.
    check.atMost(name + "'s strength", megapascals(material.strength()), most, " MPa");
    check.atMost(name + "'s initial prestress", megapascals(material.initialPrestress()), Caps::SteelMPa, " MPa");
}

void checkSpans(CapCheck& check, In::SuperStructure& s)
{
    const auto& spans = s.spans();
    check.count("Spans", spans.size(), size_t(Caps::Spans));
    if (spans.size() > size_t(Caps::Spans))
        return;
    // Continuous girders have a cap of their own, checked on top of the general span cap above.
    if (s.girderContinuity() == BridgeAnalysis::GirderContinuityType::FULLY_CONTINUOUS)
        check.count("Spans of the continuous girders", spans.size(), size_t(Caps::ContinuousSpans));
    double total = 0.0;
    for (size_t k = 0; k < spans.size(); ++k) {
        if (!spans[k])
            continue;
        In::Span& span = *spans[k];
        const std::string name = "Span " + std::to_string(k + 1);
        check.atMost(name + "'s length", span.effectiveLength(), Caps::SpanM, " m");
        // Only positive finite lengths are added, so a negative length cannot offset the others:
        // 40, -10 and 30 give 70. A length that is not finite has been reported just above.
        if (std::isfinite(span.effectiveLength()) && span.effectiveLength() > 0)
            total += span.effectiveLength();
        check.atMost(name + "'s deck thickness", span.deckThickness(), Caps::DeckThicknessM, " m");
        if (!std::isnan(span.roadwayOverhang())) // unset: taken from the roadway width
            check.atMost(name + "'s roadway overhang", span.roadwayOverhang(), Caps::OverhangM, " m");
        check.atMost(name + "'s superimposed dead load", span.superimposedDeadload(), Caps::SuperimposedKNPerM2,
                     " kN/m2");
        check.count(name + "'s girder spacings", span.girderSpacings().size(), size_t(Caps::GirdersPerSpan));
        for (size_t i = 0; i < span.girderSpacings().size() && i < size_t(Caps::GirdersPerSpan); ++i) {
            const double spacing = span.girderSpacings()[i];
            // Zero is refused as well as negative spacings, which is why the message below has its
            // own wording instead of the inclusive range. Only the first bad spacing of a span is
            // reported.
            if (std::isfinite(spacing) && spacing > 0 && spacing <= Caps::GirderSpacingM)
                continue;
            if (!std::isfinite(spacing))
                check.range(name + "'s girder spacing", spacing, 0.0, Caps::GirderSpacingM, " m");
            else
                check.problems.push_back(name + "'s girder spacing is " + capNumber(spacing)
                                         + " m: the program takes spacings above 0 up to "
                                         + capNumber(Caps::GirderSpacingM) + " m.");
            break;
        }
        const auto& groups = span.girderGroupReferenceIDs();
        check.count(name + "'s girder groups", groups.size(), size_t(Caps::GirdersPerSpan));
        // Skips the lookup below, which searches the girder groups once per reference.
        if (groups.size() > size_t(Caps::GirdersPerSpan))
            continue;
        uint64_t girders = 0;
        for (const auto& ref : groups)
            for (const auto& group : s.girderGroups())
                if (group && group->referenceID() == ref) {
                    // A group stating 0 girders counts as one, so groups of 0, 3 and 4 make 8. The
                    // first group with a matching ID is used, a repeated reference counts again
                    // and an unmatched one adds nothing. The 64-bit sum leaves room for large
                    // counts from the input.
                    girders += std::max<uint64_t>(1, group->numberOfGirders());
                    break;
                }
        check.count(name + "'s girders", size_t(girders), size_t(Caps::GirdersPerSpan));
    }
    if (total > Caps::LineLengthM)
        check.problems.push_back("The spans are " + capNumber(total) + " m long together: the program takes girder "
                                 + "lines up to " + capNumber(Caps::LineLengthM) + " m.");
}

} // namespace

std::vector<std::string> capProblems(In::Configuration& configuration)
{
    CapCheck check;
    // Without a first bridge there is nothing to measure, so the list is empty; that result does
    // not show that a usable bridge exists. Further bridges are not looked at.
    if (configuration.bridges().empty() || !configuration.bridges().front())
        return check.problems;
    In::SuperStructure& s = *configuration.bridges().front()->superStructure();
    check.count("Sections", s.sections().size(), size_t(Caps::Records));
    check.count("Girder records", s.girders().size(), size_t(Caps::Records));
    check.count("Girder groups", s.girderGroups().size(), size_t(Caps::Records));
    check.count("Materials", s.materials().size(), size_t(Caps::Records));
    // Stops before anything walks these lists, so the loops below run over at most Caps::Records
    // entries each.
    if (!check.problems.empty())
        return check.problems;

    checkSpans(check, s);
    // Covers groups that no span refers to, which the span check does not see. The first oversized
    // group is enough.
    for (const auto& group : s.girderGroups())
        if (group && group->numberOfGirders() > uint32_t(Caps::GirdersPerSpan)) {
            check.count("Girders of a girder group", group->numberOfGirders(), size_t(Caps::GirdersPerSpan));
            break;
        }
    for (size_t k = 0; k < s.sections().size(); ++k)
        if (s.sections()[k])
            checkSection(check, *s.sections()[k], k);
    for (size_t k = 0; k < s.materials().size(); ++k)
        if (s.materials()[k])
            checkMaterial(check, *s.materials()[k], k);

    // Unlike the per-span thickness, this one has a lower bound of 0, so a negative value is
    // refused.
    check.range("The superstructure's deck thickness", s.deckThickness(), 0.0, Caps::DeckThicknessM, " m");
    check.atMost("The superstructure's superimposed dead load", s.superimposedDeadload(), Caps::SuperimposedKNPerM2,
                 " kN/m2");
    const In::Roadway& roadway = *s.roadway();
    check.range("The roadway width", roadway.width(), 0.0, Caps::RoadwayWidthM, " m");
    check.atMost("The wearing surface thickness", roadway.wearingSurfaceThickness(), Caps::WearingThicknessM, " m");

    // If several tasks share a type, each is checked but the last one is kept for the total below.
    In::TaskParameters* lines = nullptr;
    In::TaskParameters* design = nullptr;
    for (const auto& task : configuration.tasks()) {
        if (!task)
            continue;
        auto& parameters = *task->taskParameters();
        if (task->taskType() == BridgeAnalysis::TaskType::CREATE_BRIDGE) {
            lines = &parameters;
            check.count("Girder lines", parameters.girderLines().size(), size_t(Caps::GirdersPerSpan));
            for (const auto& line : parameters.girderLines())
                if (line && line->girderLineSpans().size() > size_t(Caps::Spans)) {
                    check.count("Spans of a girder line", line->girderLineSpans().size(), size_t(Caps::Spans));
                    break;
                }
        } else if (task->taskType() == BridgeAnalysis::TaskType::DESIGN_GIRDER) {
            design = &parameters;
            check.count("Girder lines the design task names", parameters.girderLineRefs().size(),
                        size_t(Caps::GirdersPerSpan));
            check.atMost("The permissible factor", parameters.userPermissibleFactor(), Caps::PermissibleFactor, "");
        }
    }
    // Runs only when nothing was refused, so the number of lines and the spans of each are already
    // within their caps and the sum stays small.
    if (lines && check.problems.empty()) {
        // Each line analysed reports a girder per span of the bridge it has.
        size_t girders = 0;
        const std::vector<uint32_t> named = design ? design->girderLineRefs() : std::vector<uint32_t>();
        for (const auto& line : lines->girderLines()) {
            if (!line)
                continue;
            // No named lines means all of them count. A line named twice counts once, since the
            // loop goes over the lines and not the names. A line listing 3 spans on a bridge of 2
            // adds 2.
            if (named.empty() || std::find(named.begin(), named.end(), line->referenceID()) != named.end())
                girders += std::min(line->girderLineSpans().size(), s.spans().size());
        }
        check.count("Girders to report (the girder lines analysed times their spans)", girders,
                    size_t(Caps::ReportedGirders));
    }
    return check.problems;
}

} // namespace kvon::GirderLine
