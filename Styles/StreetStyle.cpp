/*
 * Maps a street and its three buckets to and from the stored body and checks that they describe a
 * profile. The field tables are layered, tracks inside buckets and buckets inside the street, and
 * the outermost is kept in a static and used for both directions. Decorations go through the
 * shared transportation functions, while custom profiles read and write themselves. The overrides
 * call the base class first, and reading stops if it refuses the body.
 */
#include "StreetStyle.h"

#include <Styles/StyleFieldTable.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

// The order is that of `StreetStyle::buckets`. One index picks both the key and the bucket, so the
// two must change together.
const char* const kStreetBucketKeys[] = {"left", "median", "right"};


sf::FieldTable<StreetStyle::Track> streetTrackFields()
{
    using Track = StreetStyle::Track;
    using Fields = sf::FieldTable<Track>;
    return Fields()
        .text("name", &Track::name)
        .text("classification", &Track::classification)
        .group("geometry", Fields()
                               .number("width", &Track::width)
                               .number("innerHeightOffset", &Track::innerHeightOffset)
                               .number("outerHeightOffset", &Track::outerHeightOffset))
        .group("categories", Fields()
                                 .text("top", &Track::topCategory)
                                 .text("cap", &Track::capCategory)
                                 .text("inner", &Track::innerCategory)
                                 .text("outer", &Track::outerCategory));
}

// Returned by value, so that the reader and the writer of the street table can each own a copy.
sf::FieldTable<StreetStyle::Bucket> streetBucketFields()
{
    using Bucket = StreetStyle::Bucket;
    return sf::FieldTable<Bucket>()
        .list("tracks", &Bucket::tracks, streetTrackFields())
        .list("decorations", &Bucket::decorations, TransportationStyle::ReadDecoration,
              TransportationStyle::WriteDecoration)
        .list(
            "customProfiles", &Bucket::customProfiles,
            [](StreetStyle::CustomProfile2D& profile, const Dom& item) { profile.from(item); },
            [](const StreetStyle::CustomProfile2D& profile, Dom& item) { profile.to(item); })
        .number("heightTransitionZone", &Bucket::heightTransitionZone);
}

const sf::FieldTable<StreetStyle>& streetFields()
{
    using S = StreetStyle;
    using Fields = sf::FieldTable<S>;
    static const Fields fields =
        Fields()
            .add(
                [bucketFields = streetBucketFields()](const Dom& body, S& style) {
                    // The buckets are a fixed array stored under named keys and not as a list,
                    // hence the loop by hand. Bucket 2, for example, is read from "right" inside
                    // "buckets".
                    for (size_t i = 0; i < style.buckets.size(); ++i)
                        bucketFields.read(body["buckets"][kStreetBucketKeys[i]], style.buckets[i]);
                },
                [bucketFields = streetBucketFields()](Dom& body, const S& style) {
                    // Held by reference, so that the writes below land in the body and not in a
                    // copy.
                    Dom& bucketsBody = body["buckets"];
                    for (size_t i = 0; i < style.buckets.size(); ++i)
                        bucketFields.write(bucketsBody[kStreetBucketKeys[i]], style.buckets[i]);
                })
            .group("lanes", Fields()
                                .whole("countForward", &S::countForward)
                                .whole("countBackward", &S::countBackward)
                                .flag("showMarkings", &S::showMarkings))
            .group("categories", Fields()
                                     .text("crossing", &S::crossingCategory)
                                     // Stored bodies carry this spelling.
                                     .text("laneMakring", &S::laneMarkingCategory)
                                     .text("outerMaterial", &S::outerMaterialCategory))
            .flag("isSymmetric", &S::isSymmetric)
            .text("componentStyle", &S::componentStyle);
    return fields;
}

// Any positive extent (or a NaN) makes a track part of the profile.
bool streetTrackDefines(const StreetStyle::Track& track)
{
    // The negation is what lets NaN count, since `v > 0` would be false for it. A track of width 0
    // with offsets 0 and 0.15 defines a profile; one with all three at 0 does not.
    const auto defines = [](double v) { return !(v <= 0); };
    return defines(track.width) || defines(track.innerHeightOffset) || defines(track.outerHeightOffset);
}

} // namespace

StreetStyle::~StreetStyle() = default;

bool StreetStyle::from(const Dom& body)
{
    if (!TransportationStyle::from(body))
        return false;
    streetFields().read(body, *this);
    return true;
}

void StreetStyle::to(Dom& body) const
{
    TransportationStyle::to(body);
    streetFields().write(body, *this);
}

void StreetStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    TransportationStyle::referencedStyles(visitor);
    // Decorations belong to the buckets, so all three buckets are walked, the median included.
    for (const Bucket& bucket : buckets)
        for (const Decoration& decoration : bucket.decorations)
            sf::visit(visitor, decoration.instancedModel);
}

bool StreetStyle::readyToUse(const StyleCache* cache, const PathResolver* resolver,
                             const StyleReportCallback& callback) const
{
    bool ok = TransportationStyle::readyToUse(cache, resolver, callback);
    // Faults are gathered and not returned at once, so a negative zone and a missing profile are
    // reported together. A zone of 0 is allowed.
    if (buckets[0].heightTransitionZone < 0) {
        sf::report(callback, L"Invalid left height transition zone width (must be >= 0.0).");
        ok = false;
    }
    if (buckets[2].heightTransitionZone < 0) {
        sf::report(callback, L"Invalid right height transition zone width (must be >= 0.0).");
        ok = false;
    }
    // One defining track in any bucket is enough. A newly made street holds no tracks and
    // therefore fails here.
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
