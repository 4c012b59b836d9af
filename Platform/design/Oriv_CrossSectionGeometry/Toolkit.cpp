/*
 * Places an assembly's components side by side into a cross section and answers questions about
 * single references. For each reference the definition comes from the loader, its outline is
 * evaluated with the reference's attributes, and the result is shifted to where the previous
 * component of that side ended, then mirrored if it lies on the left. References must therefore be
 * handled in list order. Calls that need definitions check first that the loader is still
 * available. The quad strip builder is independent of all this and works on its arguments alone.
 */
#include "Toolkit.h"

#include "Assembly.h"
#include "AssemblyCrossSection.h"
#include "Definition.h"
#include "IDefinitionTemplateLoader.h"
#include "QuadStrip.h"

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace vrex::api::ComponentModel {

Toolkit::Toolkit() = default;

Toolkit::Toolkit(std::shared_ptr<kvon::ComponentModel::IDefinitionTemplateLoader> loader) : m_loader(std::move(loader))
{
}

Toolkit::~Toolkit() = default;
// Copies share one loader, which lives until the last of them is gone.
Toolkit::Toolkit(const Toolkit&) = default;
Toolkit& Toolkit::operator=(const Toolkit&) = default;

namespace {

const kvon::ComponentModel::Definition* tkLoad(kvon::ComponentModel::IDefinitionTemplateLoader* loader,
                                               const std::wstring& id)
{
    // The loader throws when it finds no definition; for questions about a single reference that
    // is an ordinary outcome, so it becomes null.
    try {
        return loader ? loader->loadDefinition(id) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The attributes a reference sets that its definition takes.
std::map<std::string, double> tkAttributes(const kvon::ComponentModel::Definition& definition,
                                           const Reference& reference)
{
    // Every reference of a converted street gives a width; a definition
    // whose size is fixed has no such attribute and keeps its own.
    std::map<std::string, double> attributes = reference.attributes;
    // Left in, the width would make evaluateOutline fail with no attribute "width". Other names
    // the definition lacks are kept and do fail there.
    if (!definition.getAttributes().has("width"))
        attributes.erase("width");
    return attributes;
}

} // namespace

bool Toolkit::valid() const
{
    // Asked anew on each call, because the loader can lose its source while this object lives on.
    return m_loader && m_loader->available();
}

bool Toolkit::computeCrossSection(const Assembly& assembly, double station, AssemblyCrossSection& section) const
{
    // Clears the parts and error of an earlier use, so the same section can be passed in again for
    // the next station.
    section = AssemblyCrossSection();
    section.station = station;
    if (!valid()) {
        section.error = m_loader ? "the definitions are no longer available" : "no definition loader";
        return false;
    }
    // One bad component voids the whole section: the parts already built are dropped, so a caller
    // never sees half an assembly. The station stays set.
    const auto fail = [&](const Reference& reference, const std::string& why) {
        section.parts.clear();
        section.error = std::string(reference.left ? "left" : "right") + " component \"" + reference.name
                        + "\": " + why;
        return false;
    };
    // Where the next component of each side starts: the attach point of the
    // last one, in that side's outward coordinates.
    double nextOffset[2] = {0.0, 0.0}, nextElevation[2] = {0.0, 0.0};
    for (const Reference& reference : assembly.references()) {
        const kvon::ComponentModel::Definition* definition = nullptr;
        // Caught here rather than through tkLoad, so that the loader's own message reaches the
        // section's error.
        try {
            definition = m_loader->loadDefinition(reference.definitionId);
        } catch (const std::exception& e) {
            return fail(reference, e.what());
        }
        if (!definition)
            return fail(reference, "Load Definition failed.");
        std::vector<std::pair<double, double>> outline;
        size_t attach = 0;
        std::string error;
        std::map<std::string, double> parameters;
        if (!definition->evaluateOutline(tkAttributes(*definition, reference), outline, attach, error, &parameters))
            return fail(reference, error);
        // Narrowed across only, so its heights (a curb's) stay as they are.
        if (reference.widthFactor < 1.0)
            for (auto& point : outline)
                point.first *= reference.widthFactor;

        // Each side has its own running position, so left and right references may be mixed in the
        // list as long as each side runs from the centreline outwards.
        const int side = reference.left ? 0 : 1;
        const double offset = reference.hasOffset ? reference.offset : nextOffset[side];
        const double elevation = reference.hasElevation ? reference.elevation : nextElevation[side];
        // A lane at offset 0 whose attach point is (3.6, -0.07) makes the next component start at
        // 3.6 and -0.07. With a width factor of 0.5 the outline is already narrowed, so the next
        // one starts at 1.8 and the same height. An explicit offset or elevation also carries on
        // to the components after it.
        nextOffset[side] = offset + outline[attach].first;
        nextElevation[side] = elevation + outline[attach].second;

        CrossSectionPart part;
        part.definitionId = reference.definitionId;
        part.id = reference.id;
        part.name = reference.name;
        // These are the values before the width factor: a lane narrowed to half still reports its
        // full width.
        part.parameters = std::move(parameters);
        part.flipped = reference.left;
        part.material = reference.secondId.empty() ? definition->material() : reference.secondId;
        const double sign = reference.left ? -1.0 : 1.0;
        // Offsets count outwards on both sides, so the sign is applied last, to the sum: offset
        // 3.6 and point 0.5 give x = 4.1 on the right and -4.1 on the left.
        for (const auto& point : outline)
            part.outline.emplace_back(sign * (offset + point.first), elevation + point.second);
        // Mirrored to the left, the outline keeps its turning sense.
        if (reference.left)
            std::reverse(part.outline.begin(), part.outline.end());
        // The front point exists because evaluateOutline refuses outlines of fewer than three
        // points.
        part.min[0] = part.max[0] = part.outline.front().first;
        part.min[1] = part.max[1] = part.outline.front().second;
        for (const auto& point : part.outline) {
            part.min[0] = std::min(part.min[0], point.first);
            part.max[0] = std::max(part.max[0], point.first);
            part.min[1] = std::min(part.min[1], point.second);
            part.max[1] = std::max(part.max[1], point.second);
        }
        section.parts.push_back(std::move(part));
    }
    // An assembly without references also ends here: the result is true with no error, yet the
    // section's valid() is false because it has no parts.
    return true;
}

std::wstring Toolkit::getMaterialId(const Reference& reference) const
{
    // The reference's own style needs no definition, so it is returned even when the loader is
    // gone.
    if (!reference.secondId.empty())
        return reference.secondId;
    const kvon::ComponentModel::Definition* definition = valid() ? tkLoad(m_loader.get(), reference.definitionId) : nullptr;
    return definition ? definition->material() : std::wstring();
}

bool Toolkit::evaluateParameters(const Reference& reference, std::map<std::string, double>& parameters) const
{
    const kvon::ComponentModel::Definition* definition = valid() ? tkLoad(m_loader.get(), reference.definitionId) : nullptr;
    if (!definition)
        return false;
    std::vector<std::pair<double, double>> outline;
    size_t attach = 0;
    std::string error;
    std::map<std::string, double> evaluated;
    if (!definition->evaluateOutline(tkAttributes(*definition, reference), outline, attach, error, &evaluated))
        return false;
    // Handed over only on success. evaluateOutline can fill its map and still fail, so writing
    // straight into the caller's map could leave it changed after a false result.
    parameters = std::move(evaluated);
    return true;
}

bool Toolkit::generateNewId(Reference& reference) const
{
    // Seeded from the clock so that ids of two runs rarely meet in one model.
    static std::atomic<int64_t> next{
        int64_t(std::chrono::system_clock::now().time_since_epoch().count() & 0x3FFFFFFFFFFF) << 8};
    // The counter is atomic and shared by all toolkits in the process, so concurrent calls get
    // different ids. The masked clock keeps 46 bits and the shift adds 8, which stays positive in
    // 64 bits; counting up first means the id is never 0, the value for none.
    reference.id = ++next;
    return true;
}

Toolkit makeComponentToolkit(std::unique_ptr<kvon::ComponentModel::IDefinitionTemplateLoader> loader)
{
    // Ownership turns from sole to shared here, since a Toolkit can be copied.
    return Toolkit(std::shared_ptr<kvon::ComponentModel::IDefinitionTemplateLoader>(std::move(loader)));
}

std::vector<std::pair<double, double>> AssemblyCrossSection::getGradingPolyline() const
{
    std::vector<std::pair<double, double>> polyline;
    const std::pair<double, double>* low = nullptr;
    const std::pair<double, double>* high = nullptr;
    for (const CrossSectionPart& part : parts)
        for (const auto& point : part.outline) {
            // The strict comparison keeps the first point met among those of equal offset, so at a
            // vertical outer edge the order of parts and outline points decides which height is
            // reported.
            if (!low || point.first < low->first)
                low = &point;
            if (!high || point.first > high->first)
                high = &point;
        }
    if (low && high) {
        polyline.push_back(*low);
        polyline.push_back(*high);
    }
    return polyline;
}

namespace {

// The unit right-hand normal of a plan direction; (0, 0) for none.
QuadStripPoint tkRightNormal(double dx, double dy)
{
    const double length = std::hypot(dx, dy);
    // Avoids dividing by zero; a point with this normal stays on the path whatever its offset.
    if (length <= 0.0)
        return QuadStripPoint();
    // A path heading along +y, (0, 1), gives (1, 0), which lies to its right.
    return QuadStripPoint{dy / length, -dx / length, 0.0};
}

} // namespace

QuadStrip Toolkit::createQuadStrip(const std::vector<QuadStripPoint>& path,
                                   const std::pair<std::pair<double, double>, std::pair<double, double>>& offsets,
                                   const std::pair<QuadStripPoint, QuadStripPoint>& ends)
{
    QuadStrip strip;
    if (path.size() < 2)
        return strip;
    std::vector<QuadStripPoint> normals(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        double dx = 0.0, dy = 0.0;
        if (i == 0) {
            dx = ends.first.x, dy = ends.first.y;
        } else if (i + 1 == path.size()) {
            dx = ends.second.x, dy = ends.second.y;
        } else {
            // An inner point takes the direction between its two neighbours, so both quads meeting
            // there use the same normal and share their edge without a gap.
            dx = path[i + 1].x - path[i - 1].x, dy = path[i + 1].y - path[i - 1].y;
        }
        // An end without a direction takes its segment's.
        if (dx == 0.0 && dy == 0.0) {
            // The first point uses the segment after it, all others the one before, so a + 1 stays
            // within the path. This also serves an inner point whose neighbours coincide.
            const std::size_t a = i == 0 ? 0 : i - 1;
            dx = path[a + 1].x - path[a].x, dy = path[a + 1].y - path[a].y;
        }
        normals[i] = tkRightNormal(dx, dy);
    }
    const auto at = [&](std::size_t i, const std::pair<double, double>& offset) {
        return QuadStripPoint{path[i].x + normals[i].x * offset.first, path[i].y + normals[i].y * offset.first,
                              path[i].z + offset.second};
    };
    // For a path from (0, 0) to (0, 10) with offsets 1 and 3 and no heights, the quad is (1, 0),
    // (3, 0), (3, 10), (1, 10). The corner order must stay as QuadStrip::Quad lays it down,
    // because getTriangles cuts by position.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        strip.addQuad({at(i, offsets.first), at(i, offsets.second), at(i + 1, offsets.second),
                       at(i + 1, offsets.first)});
    return strip;
}

} // namespace vrex::api::ComponentModel
