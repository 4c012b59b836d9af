/*
 * Keeps a road as a row of adjoining zones, each with a start and end station and a list of
 * component references, plus decorations that have ranges of their own. An edit is checked first
 * and then carried out by cutting zones and changing their reference lists, so a refused request
 * leaves a reason and the model as it was. A component that looks continuous is really one
 * reference per zone, each with its own id; componentRun joins these pieces again by comparing
 * neighbouring zones. Taper lengths are stored in the references at the two ends of such a run,
 * and the drawing methods turn them into width factors. Zone indices, reference indices and runs
 * go stale after a cut and have to be looked up again.
 */
#include "ComponentRoadModel.h"

#include <Oriv_CrossSectionGeometry/Assembly.h>

#include <algorithm>
#include <cmath>

namespace kvon::ComponentModel {

const char* const ComponentRoadModel::STORED_MEMBER = "ComponentModel";

namespace {

// Returns false whatever happens, so a check can refuse and leave its method in one statement. A
// caller that needs no reason passes null.
bool crmRefuse(std::wstring* why, const wchar_t* text)
{
    if (why)
        *why = text;
    return false;
}

const wchar_t* const kOutside = L"The station is outside the road.";
const wchar_t* const kTooShort = L"The range is too short: a piece of the road would vanish.";
const wchar_t* const kBlocked = L"The range lies on a structure of the road and cannot be changed.";
const wchar_t* const kNoComponent = L"The component is not on this road.";
const wchar_t* const kNoDecoration = L"The decoration is not on this road.";

// Tells whether the station is a finite number at all; whether it lies on the road is checked
// separately. Needed because comparisons with NaN are false and would let it slip through range
// tests such as start < roadStart().
bool crmValidStation(double s)
{
    return std::isfinite(s);
}

// A decoration's spacing and transform as stored; a record without them
// (or with a spacing no placement can take) keeps the defaults.
void crmReadPlacement(const Dom& d, RoadDecoration& decoration)
{
    // The value already in the decoration is the fallback, so a missing entry and a refused one
    // end the same way.
    const double spacing = d["Spacing"].asDouble(decoration.spacing);
    if (std::isfinite(spacing) && spacing >= ComponentRoadModel::MinimumDecorationSpacing)
        decoration.spacing = spacing;
    const double shift = d["SpacingOffset"].asDouble(decoration.spacingOffset);
    if (std::isfinite(shift))
        decoration.spacingOffset = shift;
    const Dom& transform = d["Transform"];
    for (const auto& [key, v] : {std::pair{"translation", &decoration.translation},
                                 std::pair{"rotation", &decoration.rotation}, std::pair{"scaling", &decoration.scaling}}) {
        const Dom& a = transform[key];
        // A vector that does not have exactly three entries is skipped as a whole. Within a proper
        // one, a single bad number keeps only its own default.
        if (!a.isArray() || a.size() != 3)
            continue;
        for (int i = 0; i < 3; ++i) {
            const double c = a[i].asDouble((*v)[size_t(i)]);
            if (std::isfinite(c))
                (*v)[size_t(i)] = c;
        }
    }
    decoration.tilting = d["Tilting"].asBool(decoration.tilting);
}

// Keys of the taper lengths in a component reference. A missing key means there is no taper.
const char* const kTransitionIn = "transitionIn";
const char* const kTransitionOut = "transitionOut";

// A negative length reads as 0, and so does NaN, because std::max keeps its first argument when
// the comparison fails.
double crmTaper(const Dom& reference, const char* key)
{
    return reference.has(key) ? std::max(0.0, reference[key].asDouble(0.0)) : 0.0;
}

// Removes the key for a length of zero or less, so that an untapered reference carries no taper
// entry at all.
void crmSetTaper(Dom& reference, const char* key, double length)
{
    if (length > 0.0)
        reference[key] = length;
    else if (reference.has(key))
        reference.remove(key);
}

// A cut piece may be shorter than the tapers it kept: they shrink to fit.
void crmFitTapers(ComponentZone& zone)
{
    // The start taper is served first and the end taper gets what is left. In a piece 12 long with
    // tapers 10 and 5, the start keeps 10 and the end shrinks to 2.
    const double length = zone.end - zone.start;
    for (Dom& reference : zone.references.array()) {
        const double in = std::min(crmTaper(reference, kTransitionIn), length);
        crmSetTaper(reference, kTransitionIn, in);
        crmSetTaper(reference, kTransitionOut, std::min(crmTaper(reference, kTransitionOut), length - in));
    }
}

// Anything other than "left", a missing side included, counts as the right side.
bool crmIsLeft(const Dom& reference)
{
    return reference["side"].asString() == "left";
}

// Where a reference at `index` of `from` goes in `to`: the same place from
// the centre on its side (each side is listed inner to outer, left first).
size_t crmSamePlace(const Dom& from, size_t index, const Dom& to)
{
    // With from = left, left, right and to = left, right: index 2 is the first on the right, so it
    // maps to 1 + 0 = 1. Index 1 is the second on the left, which the target lacks, so it is
    // capped at 1, the end of the left group.
    const bool left = crmIsLeft(from[index]);
    size_t before = 0;
    for (size_t i = 0; i < index; ++i)
        before += crmIsLeft(from[i]) == left ? 1 : 0;
    size_t leftCount = 0;
    for (const Dom& r : to.array())
        leftCount += crmIsLeft(r) ? 1 : 0;
    // The result is a position to insert at and may equal to.size(), or fall on a reference of the
    // other side. A caller that wants an existing reference must check both.
    return left ? std::min(before, leftCount) : leftCount + std::min(before, to.size() - leftCount);
}

} // namespace

// Starts the road afresh with a single zone. Both checks come before the clearing, so a refused
// call keeps the former zones and decorations.
bool ComponentRoadModel::initialize(const Dom& assemblyReferences, double start, double end, std::wstring* why)
{
    if (!crmValidStation(start) || !crmValidStation(end) || end - start < MinimumLength)
        return crmRefuse(why, kTooShort);
    if (!assemblyReferences.isArray() || assemblyReferences.size() == 0)
        return crmRefuse(why, L"The assembly has no components.");
    m_zones.clear();
    m_decorations.clear();
    // Numbering has to restart before withNewIds hands out the first ids below.
    m_nextId = 1;
    ComponentZone zone;
    zone.start = start;
    zone.end = end;
    zone.references = withNewIds(assemblyReferences);
    m_zones.push_back(std::move(zone));
    return true;
}

// Reads everything into local lists and moves them into the members at the very end, so damaged
// data leaves the present model untouched.
bool ComponentRoadModel::fromDom(const Dom& stored, std::wstring* why)
{
    if (!stored.isObject() || !stored["Zones"].isArray() || stored["Zones"].size() == 0)
        return crmRefuse(why, L"The road keeps no components.");
    std::vector<ComponentZone> zones;
    int64_t highest = 0;
    for (const Dom& z : stored["Zones"].array()) {
        ComponentZone zone;
        // A missing station becomes NaN, which the check below refuses, rather than 0, which would
        // pass as a real station.
        zone.start = z["Start"].asDouble(NAN);
        zone.end = z["End"].asDouble(NAN);
        // Zones must follow each other without gaps, or stations would be lost.
        if (!crmValidStation(zone.start) || !crmValidStation(zone.end) || zone.end - zone.start < MinimumLength / 2
            || (!zones.empty() && std::abs(zones.back().end - zone.start) > 1e-9) || !z["References"].isArray())
            return crmRefuse(why, L"The road's components are damaged.");
        zone.references = z["References"];
        // Remembers the largest id in use, over components and decorations together, since both
        // draw from the same numbering.
        for (const Dom& r : zone.references.array())
            highest = std::max<int64_t>(highest, r["id"].asInt());
        zones.push_back(std::move(zone));
    }
    std::vector<RoadDecoration> decorations;
    if (stored["Decorations"].isArray())
        for (const Dom& d : stored["Decorations"].array()) {
            RoadDecoration decoration;
            decoration.id = d["Id"].asInt();
            decoration.style = d["Style"].asString();
            decoration.size = d["Size"].asDouble(1.0);
            decoration.start = d["Start"].asDouble();
            decoration.end = d["End"].asDouble();
            decoration.offset = d["Offset"].asDouble();
            crmReadPlacement(d, decoration);
            highest = std::max(highest, decoration.id);
            decorations.push_back(std::move(decoration));
        }
    m_zones = std::move(zones);
    m_decorations = std::move(decorations);
    // The counter never starts at or below an id already in use. With a stored NextId of 5 and a
    // highest id of 9 it becomes 10.
    m_nextId = std::max<int64_t>(stored["NextId"].asInt(1), highest + 1);
    return true;
}

// Writes the same structure that fromDom reads. The id counter is stored too, so ids of deleted
// items are not handed out again after loading.
Dom ComponentRoadModel::toDom() const
{
    Dom stored = Dom::Object();
    stored["Version"] = 1;
    stored["NextId"] = static_cast<long long>(m_nextId);
    // Made an array even if there are no zones to append.
    Dom& zones = stored["Zones"].toArray();
    for (const ComponentZone& zone : m_zones) {
        Dom z = Dom::Object();
        z["Start"] = zone.start;
        z["End"] = zone.end;
        z["References"] = zone.references;
        zones.append(std::move(z));
    }
    Dom& decorations = stored["Decorations"].toArray();
    for (const RoadDecoration& decoration : m_decorations) {
        Dom d = Dom::Object();
        d["Id"] = static_cast<long long>(decoration.id);
        d["Style"] = decoration.style;
        d["Size"] = decoration.size;
        d["Start"] = decoration.start;
        d["End"] = decoration.end;
        d["Offset"] = decoration.offset;
        d["Spacing"] = decoration.spacing;
        d["SpacingOffset"] = decoration.spacingOffset;
        Dom& transform = d["Transform"].toObject();
        for (const auto& [key, v] : {std::pair{"translation", &decoration.translation},
                                     std::pair{"rotation", &decoration.rotation}, std::pair{"scaling", &decoration.scaling}}) {
            Dom& a = transform[key].toArray();
            for (const double c : *v)
                a.append(Dom(c));
        }
        d["Tilting"] = decoration.tilting;
        decorations.append(std::move(d));
    }
    return stored;
}

// Only ever lengthens the road, by stretching its first and last zone. With zones from 0 to 100,
// extendTo(-5, 80) moves the start to -5 and leaves the end at 100. Tapers are lengths measured
// from a zone's end, so those at the road's ends move along with it.
bool ComponentRoadModel::extendTo(double start, double end)
{
    if (m_zones.empty())
        return false;
    bool changed = false;
    if (crmValidStation(start) && start < m_zones.front().start) {
        m_zones.front().start = start;
        changed = true;
    }
    if (crmValidStation(end) && end > m_zones.back().end) {
        m_zones.back().end = end;
        changed = true;
    }
    return changed;
}

// Gives the references as stored, without taper widths, and an empty array for a station outside
// the road.
Dom ComponentRoadModel::sectionAt(double station) const
{
    const size_t zone = zoneAt(station);
    return zone == npos ? Dom::Array() : m_zones[zone].references;
}

size_t ComponentRoadModel::zoneAt(double station) const
{
    // Searches from the last zone back, so a station on a seam belongs to the later zone. With
    // zones 0 to 50 and 50 to 100, station 50 gives index 1.
    for (size_t z = m_zones.size(); z-- > 0;)
        if (station >= m_zones[z].start && station <= m_zones[z].end)
            return z;
    return npos;
}

// The zone is passed along with the station because a seam belongs to two zones, and each has its
// own section there. An unknown zone gives an empty array.
Dom ComponentRoadModel::drawnReferencesAt(size_t zone, double station) const
{
    if (zone >= m_zones.size())
        return Dom::Array();
    // Works on a copy, as widthFactor is meant for drawing and must not get into the stored
    // references.
    Dom references = m_zones[zone].references;
    for (size_t i = 0; i < references.size(); ++i) {
        ComponentRun run;
        if (!references[i].has("id") || !componentRun(references[i]["id"].asInt(), run))
            continue;
        // The width grows in a straight line over the taper. For a run starting at 0 with a start
        // taper of 10, station 4 gives 0.4, and from station 10 on the factor stays 1. Where both
        // tapers apply, the smaller factor counts.
        double factor = 1.0;
        // Tapers matter only in the run's first and last zone, because each lies wholly within its
        // end piece.
        if (zone == run.first && run.in > 0.0)
            factor = std::min(factor, (station - run.start) / run.in);
        if (zone == run.last && run.out > 0.0)
            factor = std::min(factor, (run.end - station) / run.out);
        factor = std::clamp(factor, 0.0, 1.0);
        // Full width is left unmarked, so a missing widthFactor stands for 1.
        if (factor < 1.0)
            references[i]["widthFactor"] = factor;
    }
    return references;
}

// Wraps the drawn references in the form that Assembly::fromDom reads and passes its result on.
bool ComponentRoadModel::drawnAssemblyAt(size_t zone, double station,
                                         vrex::api::ComponentModel::Assembly& assembly) const
{
    Dom body = Dom::Object();
    body[vrex::api::ComponentModel::Assembly::REFERENCES_TAG] = drawnReferencesAt(zone, station);
    return assembly.fromDom(body);
}

// Lists the stations in a zone where the drawn section starts, ends or changes its slope. For a
// zone from 0 to 100 whose component has tapers 10 and 20, these are 0, 10, 80 and 100. Between
// two neighbours every width changes linearly.
std::vector<double> ComponentRoadModel::drawnBreaks(size_t zone) const
{
    std::vector<double> breaks;
    if (zone >= m_zones.size())
        return breaks;
    const ComponentZone& here = m_zones[zone];
    breaks = {here.start, here.end};
    for (size_t i = 0; i < here.references.size(); ++i) {
        ComponentRun run;
        if (!here.references[i].has("id") || !componentRun(here.references[i]["id"].asInt(), run))
            continue;
        if (zone == run.first && run.in > 0.0)
            breaks.push_back(run.start + run.in);
        if (zone == run.last && run.out > 0.0)
            breaks.push_back(run.end - run.out);
    }
    std::sort(breaks.begin(), breaks.end());
    // Several components often share a taper end, so stations within 1e-9 of the last one kept are
    // dropped; this relies on the sorting above.
    std::vector<double> inside;
    for (double b : breaks)
        if (b >= here.start && b <= here.end && (inside.empty() || b - inside.back() > 1e-9))
            inside.push_back(b);
    return inside;
}

// Searches the zones in order. When the id is not found, zone and index are left as they were.
bool ComponentRoadModel::findComponent(int64_t id, size_t& zone, size_t& index) const
{
    for (size_t z = 0; z < m_zones.size(); ++z)
        for (size_t i = 0; i < m_zones[z].references.size(); ++i)
            if (m_zones[z].references[i]["id"].asInt() == id) {
                zone = z;
                index = i;
                return true;
            }
    return false;
}

// Gives the range of the zone that holds this id, which is one piece; the whole length of a
// continued component comes from componentRun.
bool ComponentRoadModel::componentRange(int64_t id, double& start, double& end) const
{
    size_t zone = 0, index = 0;
    if (!findComponent(id, zone, index))
        return false;
    start = m_zones[zone].start;
    end = m_zones[zone].end;
    return true;
}

// The pointer goes into m_decorations and is good only until that list changes.
const RoadDecoration* ComponentRoadModel::findDecoration(int64_t id) const
{
    for (const RoadDecoration& decoration : m_decorations)
        if (decoration.id == id)
            return &decoration;
    return nullptr;
}

// Common check for edits that cut the road or change a stretch of it. It expects start before end;
// a reversed range is refused as too short.
bool ComponentRoadModel::checkRange(double start, double end, std::wstring* why) const
{
    if (!crmValidStation(start) || !crmValidStation(end) || start < roadStart() - 1e-9 || end > roadEnd() + 1e-9)
        return crmRefuse(why, kOutside);
    if (end - start < MinimumLength)
        return crmRefuse(why, kTooShort);
    // A range that merely touches a blocked stretch is allowed. With 40 to 60 blocked, 20 to 40
    // passes and 20 to 41 does not.
    for (const auto& [from, to] : m_blocked)
        if (start < to && end > from)
            return crmRefuse(why, kBlocked);
    // A cut this close to an existing seam would leave a sliver of a zone.
    for (const ComponentZone& zone : m_zones)
        for (double cut : {start, end})
            if (cut > zone.start && cut < zone.end
                && (cut - zone.start < MinimumLength || zone.end - cut < MinimumLength))
                return crmRefuse(why, kTooShort);
    return true;
}

// Finds the component and checks its entire zone, so a blocked stretch anywhere in that zone locks
// all of the zone's components.
bool ComponentRoadModel::editableComponent(int64_t id, size_t& zone, size_t& index, std::wstring* why) const
{
    if (!findComponent(id, zone, index))
        return crmRefuse(why, kNoComponent);
    return checkRange(m_zones[zone].start, m_zones[zone].end, why);
}

// Ids must be unique across the road because findComponent stops at the first match, so each copy
// of a list needs fresh ones.
Dom ComponentRoadModel::withNewIds(const Dom& references)
{
    Dom copy = references;
    for (Dom& r : copy.array())
        r["id"] = static_cast<long long>(newId());
    return copy;
}

// Splits the zone that holds the station in two with equal contents. A station on a seam or
// outside the road cuts nothing, which lets callers cut at both ends of a range without asking
// first. Limits are not checked here; the caller has to do that.
void ComponentRoadModel::cutAt(double station, bool keepLater)
{
    for (size_t z = 0; z < m_zones.size(); ++z) {
        ComponentZone& zone = m_zones[z];
        if (station <= zone.start || station >= zone.end)
            continue;
        ComponentZone later;
        later.start = station;
        later.end = zone.end;
        // Only one half may keep the old ids. Keeping them in the later half lets a selected
        // component hold its id when the part before the cut is to be removed.
        if (keepLater) {
            later.references = zone.references;
            zone.references = withNewIds(zone.references);
        } else {
            later.references = withNewIds(zone.references);
        }
        zone.end = station;
        // The component runs on across the new seam, so neither half may taper there.
        for (Dom& r : zone.references.array())
            crmSetTaper(r, kTransitionOut, 0.0);
        for (Dom& r : later.references.array())
            crmSetTaper(r, kTransitionIn, 0.0);
        // Cutting 0 to 100 at 95 leaves an end taper of 20 in a piece only 5 long, so it shrinks
        // to 5. The fitting must come before the insertion, which can invalidate the reference to
        // the zone.
        crmFitTapers(zone);
        crmFitTapers(later);
        m_zones.insert(m_zones.begin() + static_cast<std::ptrdiff_t>(z) + 1, std::move(later));
        return;
    }
}

// Puts the component into every zone of the range, cutting the zones at its ends first. The range
// may be given in either direction.
bool ComponentRoadModel::insertComponent(size_t seam, const Dom& reference, double start, double end,
                                         int64_t* inserted, std::wstring* why)
{
    if (start > end)
        std::swap(start, end);
    if (!reference.isObject() || reference["definition"].asString().empty())
        return crmRefuse(why, L"No component is chosen.");
    // Must pass before the first cut, as the cuts are not taken back.
    if (!checkRange(start, end, why))
        return false;
    cutAt(start);
    cutAt(end);
    int64_t first = 0;
    for (ComponentZone& zone : m_zones) {
        // After the cuts a zone lies either wholly inside the range or wholly outside it.
        if (zone.start < start - 1e-9 || zone.end > end + 1e-9)
            continue;
        Dom added = reference;
        // One copy per zone, each with its own id. The caller receives the id of the first piece,
        // and componentRun can find the rest from it.
        added["id"] = static_cast<long long>(newId());
        if (!first)
            first = added["id"].asInt();
        Dom::Elements& list = zone.references.array();
        // A seam past the end of a shorter zone list appends. Seam 5 in a zone with three
        // references becomes position 3.
        const size_t at = std::min(seam, list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    }
    if (inserted)
        *inserted = first;
    return true;
}

// Removes only the piece in its own zone; pieces in neighbouring zones stay.
bool ComponentRoadModel::deleteComponent(int64_t id, std::wstring* why)
{
    size_t zone = 0, index = 0;
    if (!editableComponent(id, zone, index, why))
        return false;
    if (m_zones[zone].references.size() < 2)
        return crmRefuse(why, L"A zone of the road cannot lose its last component.");
    m_zones[zone].references.removeAt(index);
    return true;
}

// Affects one piece only. Since componentRun compares the flipped state, a piece flipped in the
// middle of a run no longer joins its neighbours.
bool ComponentRoadModel::flipComponent(int64_t id, std::wstring* why)
{
    size_t zone = 0, index = 0;
    if (!editableComponent(id, zone, index, why))
        return false;
    Dom& reference = m_zones[zone].references[index];
    const bool flipped = !reference["flipped"].asBool(false);
    // The unflipped state is stored as a missing key.
    if (flipped)
        reference["flipped"] = true;
    else
        reference.remove("flipped");
    return true;
}

// Changes the definition of this one piece and keeps its id, side, tapers and attributes.
// Neighbours with the former definition are no longer part of its run.
bool ComponentRoadModel::replaceComponent(int64_t id, const std::string& definitionId, std::wstring* why)
{
    if (definitionId.empty())
        return crmRefuse(why, L"No component is chosen.");
    size_t zone = 0, index = 0;
    if (!editableComponent(id, zone, index, why))
        return false;
    m_zones[zone].references[index]["definition"] = definitionId;
    return true;
}

// The pointer leads into the zone's own list, so any edit that cuts zones or changes that list may
// invalidate it. Null means the id is not on the road.
const Dom* ComponentRoadModel::findReference(int64_t id) const
{
    size_t zone = 0, index = 0;
    return findComponent(id, zone, index) ? &m_zones[zone].references[index] : nullptr;
}

// Sets the value on this piece alone. Attributes are not compared by componentRun, so the run
// stays joined even when its pieces differ in them.
bool ComponentRoadModel::setComponentAttribute(int64_t id, const std::string& attribute, double value,
                                               std::wstring* why)
{
    if (attribute.empty() || !std::isfinite(value))
        return crmRefuse(why, L"The value is not a number.");
    size_t zone = 0, index = 0;
    if (!editableComponent(id, zone, index, why))
        return false;
    Dom& reference = m_zones[zone].references[index];
    // The attribute holder is made on first use, and also replaces a value that is not an object.
    if (!reference["attributes"].isObject())
        reference["attributes"] = Dom::Object();
    reference["attributes"][attribute] = value;
    return true;
}

// Collects the pieces that make up one continuous component, starting from the one with the given
// id and going outwards zone by zone. Nothing stored links the pieces; they belong together by
// definition, side, flipped state and place.
bool ComponentRoadModel::componentRun(int64_t id, ComponentRun& run) const
{
    size_t zone = 0, index = 0;
    if (!findComponent(id, zone, index))
        return false;
    run.own = zone;
    // One entry per zone of the road; those outside the run stay npos, which callers test before
    // using an index.
    run.indices.assign(m_zones.size(), npos);
    run.indices[zone] = index;
    // A neighbour carries the component on when it holds its like at the same place.
    const auto follow = [&](size_t from, size_t to) {
        const Dom& here = m_zones[from].references[run.indices[from]];
        // Places count from the road's centre, so differing numbers of components on the other
        // side do not break a run.
        const size_t at = crmSamePlace(m_zones[from].references, run.indices[from], m_zones[to].references);
        if (at >= m_zones[to].references.size())
            return false;
        const Dom& there = m_zones[to].references[at];
        if (there["definition"].asString() != here["definition"].asString() || crmIsLeft(there) != crmIsLeft(here)
            || there["flipped"].asBool(false) != here["flipped"].asBool(false))
            return false;
        run.indices[to] = at;
        return true;
    };
    run.first = run.last = zone;
    // Each step compares with the piece just found, so the run ends at the first zone without a
    // match, even if a like component appears again farther on.
    while (run.first > 0 && follow(run.first, run.first - 1))
        --run.first;
    while (run.last + 1 < m_zones.size() && follow(run.last, run.last + 1))
        ++run.last;
    run.start = m_zones[run.first].start;
    run.end = m_zones[run.last].end;
    // Only the outer ends are read: the start taper from the first piece and the end taper from
    // the last.
    run.in = crmTaper(m_zones[run.first].references[run.indices[run.first]], kTransitionIn);
    run.out = crmTaper(m_zones[run.last].references[run.indices[run.last]], kTransitionOut);
    return true;
}

// Gives the tapers of the whole run, whichever of its pieces the id names.
bool ComponentRoadModel::componentTransitions(int64_t id, double& in, double& out) const
{
    ComponentRun run;
    if (!componentRun(id, run))
        return false;
    in = run.in;
    out = run.out;
    return true;
}

std::vector<std::pair<double, double>> ComponentRoadModel::taperRanges() const
{
    std::vector<std::pair<double, double>> ranges;
    for (const ComponentZone& zone : m_zones)
        for (const Dom& reference : zone.references.array()) {
            // A run's tapers are kept in its end pieces, at the run's ends.
            if (const double in = crmTaper(reference, kTransitionIn); in > 0.0)
                ranges.emplace_back(zone.start, zone.start + in);
            if (const double out = crmTaper(reference, kTransitionOut); out > 0.0)
                ranges.emplace_back(zone.end - out, zone.end);
        }
    return ranges;
}

bool ComponentRoadModel::setComponentStart(int64_t id, double station, std::wstring* why)
{
    return setComponentEndAt(id, true, station, why);
}

bool ComponentRoadModel::setComponentEnd(int64_t id, double station, std::wstring* why)
{
    return setComponentEndAt(id, false, station, why);
}

// Moves one end of the whole run, not just of the piece named by the id. Shortening cuts at the
// new station and removes the pieces left behind; lengthening cuts there and adds copies up to it.
// In both cases the taper at the moved end goes along.
bool ComponentRoadModel::setComponentEndAt(int64_t id, bool atStart, double station, std::wstring* why)
{
    size_t z = 0, i = 0;
    ComponentRun run;
    if (!editableComponent(id, z, i, why) || !componentRun(id, run))
        return false;
    if (!crmValidStation(station))
        return crmRefuse(why, kOutside);
    const double current = atStart ? run.start : run.end;
    if (std::abs(station - current) < 1e-9)
        return crmRefuse(why, L"The component already ends there.");
    // What stays must hold the tapers and the sub-selected piece.
    const double keep = std::max(MinimumLength, run.in + run.out);
    const ComponentZone& own = m_zones[run.own];
    if (atStart ? station > std::min(run.end - keep, own.end - MinimumLength) + 1e-9
                : station < std::max(run.start + keep, own.start + MinimumLength) - 1e-9)
        return crmRefuse(why, run.in + run.out > 0.0 ? L"The component would be shorter than its transitions."
                                                     : kTooShort);
    // Only the stretch between the old and the new end is altered, so only that is checked against
    // the road's ends, blocked stretches and seams.
    const double from = std::min(station, current), to = std::max(station, current);
    if (!checkRange(from, to, why))
        return false;
    const char* taperKey = atStart ? kTransitionIn : kTransitionOut;
    const double taper = atStart ? run.in : run.out;
    const bool shorten = atStart ? station > run.start : station < run.end;
    if (shorten) {
        // Every piece in the stretch left behind goes; its zone keeps a component.
        for (size_t zone = run.first; zone <= run.last; ++zone)
            if (m_zones[zone].start < to - 1e-9 && m_zones[zone].end > from + 1e-9
                && m_zones[zone].references.size() < 2)
                return crmRefuse(why, L"A zone of the road cannot lose its last component.");
        // The piece that holds on keeps its id: the later one for a start.
        cutAt(station, atStart);
        // The cut added a zone and cleared the tapers at the new seam, so the old indices and
        // lengths no longer hold. The wanted taper was saved beforehand.
        if (!componentRun(id, run))
            return crmRefuse(why, kNoComponent);
        // Removes one reference from each zone in the stretch; the zones themselves remain with
        // their other components.
        for (size_t zone = m_zones.size(); zone-- > 0;)
            if (run.indices[zone] != npos && m_zones[zone].start >= from - 1e-9 && m_zones[zone].end <= to + 1e-9)
                m_zones[zone].references.removeAt(run.indices[zone]);
        // The run is read again because removing pieces has moved its end. The saved taper then
        // goes to the new end piece and is shortened if that piece is too small.
        if (taper > 0.0 && componentRun(id, run)) {
            const size_t end = atStart ? run.first : run.last;
            crmSetTaper(m_zones[end].references[run.indices[end]], taperKey, taper);
            crmFitTapers(m_zones[end]);
        }
        return true;
    }
    // Makes the new end fall on a seam, so the stretch to be filled consists of whole zones.
    cutAt(station);
    if (!componentRun(id, run))
        return crmRefuse(why, kNoComponent);
    const size_t edge = atStart ? run.first : run.last;
    // Place and contents are taken from the run's present end piece, which serves as the pattern
    // for each added one.
    const Dom home = m_zones[edge].references;
    const size_t homeIndex = run.indices[edge];
    Dom copy = home[homeIndex];
    // Inner pieces must have no taper; only the outermost one receives it below.
    crmSetTaper(copy, kTransitionIn, 0.0);
    crmSetTaper(copy, kTransitionOut, 0.0);
    // The taper moves to the piece that is now the component's end.
    Dom* outermost = nullptr;
    ComponentZone* outermostZone = nullptr;
    for (ComponentZone& zone : m_zones) {
        if (zone.start < from - 1e-9 || zone.end > to + 1e-9)
            continue;
        Dom added = copy;
        added["id"] = static_cast<long long>(newId());
        Dom::Elements& list = zone.references.array();
        // Inserts at the same place from the centre, so that componentRun will join the new piece
        // to the run.
        const size_t at = crmSamePlace(home, homeIndex, zone.references);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
        // Zones are visited by rising station. For a moved start the first one filled is the
        // outermost, for a moved end the last one.
        if (!outermost || !atStart) {
            outermost = &zone.references[at];
            outermostZone = &zone;
        }
    }
    if (outermost && taper > 0.0) {
        // Set on the new end piece and cleared on the former one in the same step, or the
        // component would narrow in its middle.
        crmSetTaper(*outermost, taperKey, taper);
        crmSetTaper(m_zones[edge].references[homeIndex], taperKey, 0.0);
        crmFitTapers(*outermostZone);
    }
    return true;
}

// Sets the taper at one end of the run, whichever piece the id names. A length of 0 removes it;
// one above 0 but below MinimumLength is refused.
bool ComponentRoadModel::setComponentTransition(int64_t id, bool atStart, double length, std::wstring* why)
{
    size_t z = 0, i = 0;
    ComponentRun run;
    if (!editableComponent(id, z, i, why) || !componentRun(id, run))
        return false;
    if (!std::isfinite(length) || length < 0.0)
        return crmRefuse(why, L"The transition length must be a positive number.");
    if (length > 0.0 && length < MinimumLength)
        return crmRefuse(why, kTooShort);
    // A taper lies within the component's end piece, beside the other taper.
    const size_t end = atStart ? run.first : run.last;
    const ComponentZone& piece = m_zones[end];
    // The other taper takes up room only when the run is a single piece. In a piece from 0 to 30
    // with an end taper of 20, the start taper can be at most 10.
    const double other = run.first == run.last ? (atStart ? run.out : run.in) : 0.0;
    if (length + other > piece.end - piece.start + 1e-9)
        return crmRefuse(why, L"The transition would be longer than the component's end piece.");
    crmSetTaper(m_zones[end].references[run.indices[end]], atStart ? kTransitionIn : kTransitionOut, length);
    return true;
}

bool ComponentRoadModel::setComponentMaterial(int64_t id, const std::string& material, std::wstring* why)
{
    size_t zone = 0, index = 0;
    if (!editableComponent(id, zone, index, why))
        return false;
    // An assembly reference keeps its material override as its style.
    Dom& reference = m_zones[zone].references[index];
    // An empty material removes the override. The change concerns this one piece and does not
    // break its run.
    if (material.empty())
        reference.remove("style");
    else
        reference["style"] = material;
    return true;
}

// Takes over style, size, offset, spacing and rotation for the decoration with the same id. Its
// range, translation, scaling and tilting stay as stored, whatever the passed record holds.
bool ComponentRoadModel::updateDecoration(const RoadDecoration& changed, std::wstring* why)
{
    if (changed.style.empty())
        return crmRefuse(why, L"No decoration style is chosen.");
    if (!std::isfinite(changed.size) || changed.size <= 0.0 || !std::isfinite(changed.offset))
        return crmRefuse(why, L"The decoration's size must be greater than zero.");
    if (!std::isfinite(changed.spacing) || changed.spacing < MinimumDecorationSpacing
        || !std::isfinite(changed.spacingOffset))
        return crmRefuse(why, L"The spacing of a decoration must be at least 0.5 m.");
    for (const double angle : changed.rotation)
        if (!std::isfinite(angle))
            return crmRefuse(why, L"The rotation of a decoration must be a number of degrees.");
    for (RoadDecoration& decoration : m_decorations)
        if (decoration.id == changed.id) {
            decoration.style = changed.style;
            decoration.size = changed.size;
            decoration.offset = changed.offset;
            decoration.spacing = changed.spacing;
            decoration.spacingOffset = changed.spacingOffset;
            decoration.rotation = changed.rotation;
            return true;
        }
    return crmRefuse(why, kNoDecoration);
}

// Finds where the component may be split: at least SplitMargin from both ends of its own piece and
// outside its tapers. False means that no such station is left.
bool ComponentRoadModel::splitWindow(int64_t id, double& lower, double& upper) const
{
    ComponentRun run;
    if (!componentRun(id, run))
        return false;
    const double start = m_zones[run.own].start;
    const double end = m_zones[run.own].end;
    // The run's tapers are reserved: the piece that holds one keeps it whole.
    const double reservedStart = run.own == run.first ? run.in : 0.0;
    const double reservedEnd = run.own == run.last ? run.out : 0.0;
    lower = std::max(start + SplitMargin, start + reservedStart);
    upper = std::min(end - SplitMargin, end - reservedEnd);
    return upper >= lower;
}

bool ComponentRoadModel::splitComponent(int64_t id, double station, std::wstring* why)
{
    double lower = 0.0, upper = 0.0;
    size_t zone = 0, index = 0;
    if (!findComponent(id, zone, index))
        return crmRefuse(why, kNoComponent);
    // Written as a negated "inside" test so that a NaN station is refused as well.
    if (!splitWindow(id, lower, upper) || !(station >= lower - 1e-9 && station <= upper + 1e-9))
        return crmRefuse(why, L"The component cannot be split there: it must keep 2 units on each side.");
    // Cuts the whole zone, so its other components are split at this station too. The window
    // looked only at the chosen component; tapers of the others may be shortened by the cut.
    return splitAssembly(station, why);
}

// Allows a cut strictly inside the road, at least MinimumLength from every seam. A station exactly
// on the edge of a blocked stretch is accepted.
bool ComponentRoadModel::splitAssembly(double station, std::wstring* why)
{
    if (!crmValidStation(station) || station <= roadStart() || station >= roadEnd())
        return crmRefuse(why, kOutside);
    for (const ComponentZone& zone : m_zones)
        if (std::abs(zone.start - station) < MinimumLength || std::abs(zone.end - station) < MinimumLength)
            return crmRefuse(why, kTooShort);
    for (const auto& [from, to] : m_blocked)
        if (station > from && station < to)
            return crmRefuse(why, kBlocked);
    cutAt(station);
    return true;
}

bool ComponentRoadModel::replaceAssembly(double start, double end, const Dom& assemblyReferences, std::wstring* why)
{
    if (start > end)
        std::swap(start, end);
    if (!assemblyReferences.isArray() || assemblyReferences.size() == 0)
        return crmRefuse(why, L"The assembly has no components.");
    if (!checkRange(start, end, why))
        return false;
    cutAt(start);
    cutAt(end);
    for (ComponentZone& zone : m_zones)
        if (zone.start >= start - 1e-9 && zone.end <= end + 1e-9)
            zone.references = withNewIds(assemblyReferences);
    return true;
}

// Adds a copy under a new id; the id in the passed record is ignored. Blocked stretches are not
// considered, as a decoration does not cut the road.
bool ComponentRoadModel::placeDecoration(const RoadDecoration& decoration, int64_t* placed, std::wstring* why)
{
    RoadDecoration added = decoration;
    if (added.start > added.end)
        std::swap(added.start, added.end);
    if (added.style.empty())
        return crmRefuse(why, L"No decoration is chosen.");
    if (!crmValidStation(added.start) || !crmValidStation(added.end) || added.start < roadStart() - 1e-9
        || added.end > roadEnd() + 1e-9 || !std::isfinite(added.offset))
        return crmRefuse(why, kOutside);
    // Written as not greater than zero, so that a NaN size is refused too.
    if (added.end - added.start < MinimumLength || !(added.size > 0.0))
        return crmRefuse(why, kTooShort);
    if (!std::isfinite(added.spacing) || added.spacing < MinimumDecorationSpacing || !std::isfinite(added.spacingOffset))
        return crmRefuse(why, L"The spacing of a decoration must be at least 0.5 m.");
    added.id = newId();
    m_decorations.push_back(added);
    if (placed)
        *placed = added.id;
    return true;
}

bool ComponentRoadModel::splitDecoration(int64_t id, double station, std::wstring* why)
{
    auto it = std::find_if(m_decorations.begin(), m_decorations.end(),
                           [id](const RoadDecoration& d) { return d.id == id; });
    if (it == m_decorations.end())
        return crmRefuse(why, kNoDecoration);
    if (!crmValidStation(station) || station - it->start < MinimumLength || it->end - station < MinimumLength)
        return crmRefuse(why, L"The decoration cannot be split there.");
    // The later piece begins as a full copy, so style, size, offset and transform carry over.
    RoadDecoration later = *it;
    later.start = station;
    // Its instances keep their places: the pattern runs on from the first piece's.
    later.spacingOffset = std::fmod(it->start + it->spacingOffset - station, it->spacing);
    if (later.spacingOffset < 0.0)
        later.spacingOffset += it->spacing;
    later.id = newId();
    // Shortened before the insertion, because inserting into the vector invalidates the iterator.
    it->end = station;
    m_decorations.insert(it + 1, later);
    return true;
}

// Unlike placeDecoration, it does not swap a reversed range but refuses it as too short. The
// spacing offset is kept and counts from the start, so moving the start shifts the instances as
// well.
bool ComponentRoadModel::setDecorationRange(int64_t id, double start, double end, std::wstring* why)
{
    auto it = std::find_if(m_decorations.begin(), m_decorations.end(),
                           [id](const RoadDecoration& d) { return d.id == id; });
    if (it == m_decorations.end())
        return crmRefuse(why, kNoDecoration);
    if (!crmValidStation(start) || !crmValidStation(end) || start < roadStart() - 1e-9 || end > roadEnd() + 1e-9)
        return crmRefuse(why, kOutside);
    if (end - start < MinimumLength)
        return crmRefuse(why, kTooShort);
    it->start = start;
    it->end = end;
    return true;
}

// Leaves the zones and their components alone, and its id is not given out again.
bool ComponentRoadModel::deleteDecoration(int64_t id, std::wstring* why)
{
    auto it = std::find_if(m_decorations.begin(), m_decorations.end(),
                           [id](const RoadDecoration& d) { return d.id == id; });
    if (it == m_decorations.end())
        return crmRefuse(why, kNoDecoration);
    m_decorations.erase(it);
    return true;
}

} // namespace kvon::ComponentModel
