#include "StreetStyle.h"

#include <QString>

namespace kvon {

namespace {

std::wstring streetText(const Dom& value)
{
    return QString::fromStdString(value.asString()).toStdWString();
}

void readStreetTrack(StreetStyle::Track& track, const Dom& body)
{
    track.name = streetText(body["name"]);
    track.classification = streetText(body["classification"]);
    const Dom& geometry = body["geometry"];
    track.width = geometry["width"].asDouble(track.width);
    track.innerHeightOffset = geometry["innerHeightOffset"].asDouble(track.innerHeightOffset);
    track.outerHeightOffset = geometry["outerHeightOffset"].asDouble(track.outerHeightOffset);
    const Dom& categories = body["categories"];
    track.topCategory = streetText(categories["top"]);
    track.capCategory = streetText(categories["cap"]);
    track.innerCategory = streetText(categories["inner"]);
    track.outerCategory = streetText(categories["outer"]);
}

} // namespace

bool StreetStyle::from(const Dom& body)
{
    if (!TransportationStyle::from(body))
        return false;
    static const char* const bucketKeys[] = {"left", "median", "right"};
    for (size_t i = 0; i < buckets.size(); ++i) {
        const Dom& bucketBody = body["buckets"][bucketKeys[i]];
        Bucket& bucket = buckets[i];
        const Dom& tracks = bucketBody["tracks"];
        bucket.tracks.resize(tracks.isArray() ? tracks.size() : 0);
        for (size_t t = 0; t < bucket.tracks.size(); ++t)
            readStreetTrack(bucket.tracks[t], tracks[t]);
        bucket.heightTransitionZone = bucketBody["heightTransitionZone"].asDouble(bucket.heightTransitionZone);
    }
    const Dom& lanes = body["lanes"];
    laneCountForward = int(lanes["countForward"].asInt(laneCountForward));
    laneCountBackward = int(lanes["countBackward"].asInt(laneCountBackward));
    showMarkings = lanes["showMarkings"].asBool(showMarkings);
    const Dom& categories = body["categories"];
    crossingCategory = streetText(categories["crossing"]);
    laneMarkingCategory = streetText(categories["laneMakring"]);
    outerMaterialCategory = streetText(categories["outerMaterial"]);
    isSymmetric = body["isSymmetric"].asBool(isSymmetric);
    componentStyle = streetText(body["componentStyle"]);
    return true;
}

} // namespace kvon
