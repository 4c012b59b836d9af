#include "StreetStyle.h"

#include <Styles/StyleFields.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

const char* const kStreetBucketKeys[] = {"left", "median", "right"};

void streetReadTrack(StreetStyle::Track& track, const Dom& body)
{
    track.name = sf::text(body["name"]);
    track.classification = sf::text(body["classification"]);
    const Dom& geometry = body["geometry"];
    track.width = geometry["width"].asDouble(track.width);
    track.innerHeightOffset = geometry["innerHeightOffset"].asDouble(track.innerHeightOffset);
    track.outerHeightOffset = geometry["outerHeightOffset"].asDouble(track.outerHeightOffset);
    const Dom& categories = body["categories"];
    track.topCategory = sf::text(categories["top"]);
    track.capCategory = sf::text(categories["cap"]);
    track.innerCategory = sf::text(categories["inner"]);
    track.outerCategory = sf::text(categories["outer"]);
}

void streetWriteTrack(const StreetStyle::Track& track, Dom& body)
{
    body["name"] = sf::utf8(track.name);
    body["classification"] = sf::utf8(track.classification);
    Dom& geometry = body["geometry"];
    geometry["width"] = track.width;
    geometry["innerHeightOffset"] = track.innerHeightOffset;
    geometry["outerHeightOffset"] = track.outerHeightOffset;
    Dom& categories = body["categories"];
    categories["top"] = sf::utf8(track.topCategory);
    categories["cap"] = sf::utf8(track.capCategory);
    categories["inner"] = sf::utf8(track.innerCategory);
    categories["outer"] = sf::utf8(track.outerCategory);
}

// Any positive extent (or a NaN) makes a track part of the profile.
bool streetTrackDefines(const StreetStyle::Track& track)
{
    const auto defines = [](double v) { return !(v <= 0); };
    return defines(track.width) || defines(track.innerHeightOffset) || defines(track.outerHeightOffset);
}

} // namespace

StreetStyle::~StreetStyle() = default;

bool StreetStyle::from(const Dom& body)
{
    if (!TransportationStyle::from(body))
        return false;
    for (size_t i = 0; i < buckets.size(); ++i) {
        const Dom& bucketBody = body["buckets"][kStreetBucketKeys[i]];
        Bucket& bucket = buckets[i];
        sf::readList(bucketBody["tracks"], bucket.tracks, streetReadTrack);
        sf::readList(bucketBody["decorations"], bucket.decorations, TransportationStyle::ReadDecoration);
        sf::readList(bucketBody["customProfiles"], bucket.customProfiles,
                 [](CustomProfile2D& profile, const Dom& item) { profile.from(item); });
        bucket.heightTransitionZone = bucketBody["heightTransitionZone"].asDouble(bucket.heightTransitionZone);
    }
    const Dom& lanes = body["lanes"];
    countForward = int32_t(lanes["countForward"].asInt(countForward));
    countBackward = int32_t(lanes["countBackward"].asInt(countBackward));
    showMarkings = lanes["showMarkings"].asBool(showMarkings);
    const Dom& categories = body["categories"];
    crossingCategory = sf::text(categories["crossing"]);
    // Stored bodies carry this spelling.
    laneMarkingCategory = sf::text(categories["laneMakring"]);
    outerMaterialCategory = sf::text(categories["outerMaterial"]);
    isSymmetric = body["isSymmetric"].asBool(isSymmetric);
    componentStyle = sf::text(body["componentStyle"]);
    return true;
}

void StreetStyle::to(Dom& body) const
{
    TransportationStyle::to(body);
    Dom& bucketsBody = body["buckets"];
    for (size_t i = 0; i < buckets.size(); ++i) {
        const Bucket& bucket = buckets[i];
        Dom& out = bucketsBody[kStreetBucketKeys[i]];
        Dom& tracks = out["tracks"];
        tracks.toArray();
        for (const Track& track : bucket.tracks)
            streetWriteTrack(track, tracks.append());
        Dom& decorations = out["decorations"];
        decorations.toArray();
        for (const Decoration& decoration : bucket.decorations)
            WriteDecoration(decoration, decorations.append());
        Dom& profiles = out["customProfiles"];
        profiles.toArray();
        for (const CustomProfile2D& profile : bucket.customProfiles)
            profile.to(profiles.append());
        out["heightTransitionZone"] = bucket.heightTransitionZone;
    }
    Dom& lanes = body["lanes"];
    lanes["countForward"] = int(countForward);
    lanes["countBackward"] = int(countBackward);
    lanes["showMarkings"] = showMarkings;
    Dom& categories = body["categories"];
    categories["crossing"] = sf::utf8(crossingCategory);
    categories["laneMakring"] = sf::utf8(laneMarkingCategory);
    categories["outerMaterial"] = sf::utf8(outerMaterialCategory);
    body["isSymmetric"] = isSymmetric;
    body["componentStyle"] = sf::utf8(componentStyle);
}

void StreetStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    TransportationStyle::referencedStyles(visitor);
    for (const Bucket& bucket : buckets)
        for (const Decoration& decoration : bucket.decorations)
            sf::visit(visitor, decoration.instancedModel);
}

bool StreetStyle::readyToUse(const StyleCache* cache, const PathResolver* resolver,
                             const StyleReportCallback& callback) const
{
    bool ok = TransportationStyle::readyToUse(cache, resolver, callback);
    if (buckets[0].heightTransitionZone < 0) {
        sf::report(callback, L"Invalid left height transition zone width (must be >= 0.0).");
        ok = false;
    }
    if (buckets[2].heightTransitionZone < 0) {
        sf::report(callback, L"Invalid right height transition zone width (must be >= 0.0).");
        ok = false;
    }
    bool defined = false;
    for (const Bucket& bucket : buckets)
        for (const Track& track : bucket.tracks)
            defined = defined || streetTrackDefines(track);
    if (!defined) {
        sf::report(callback, L"No valid profile definition.");
        ok = false;
    }
    return ok;
}

} // namespace kvon
