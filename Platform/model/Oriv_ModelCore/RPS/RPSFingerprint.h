#pragma once

// What identifies one RPS piece of a road (a stretch of it that changes as a
// whole) and what it looked like: its reference, whether it is the road's
// default piece, hashes over what defines it (so that a changed design shows
// as changed hashes under the same reference), its plan length and box and
// its centreline in database coordinates.
//
// JSON form, every key optional on reading:
//   "RefGuid"       text
//   "IsDefaultRPS"  boolean
//   "Hashes"        array of {"Key": text, "Value": text}
//   "Length2D"      number
//   "BBox2d"        [min x, min y, max x, max y]; left out for the empty box
//   "ClPathInDbCS"  geometry (GeometryBufferDom.h); left out for no points

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <map>
#include <string>

namespace kvon {
class Dom;
}

namespace kvon::ModelCore::RPS {

struct RPSFingerprint {
    std::wstring refGuid;
    bool isDefaultRPS = false;
    std::map<std::wstring, std::wstring> hashes;
    double length2D = 0.0;
    BBox2d bbox2d; // empty
    GeometryBuffer clPathInDbCS{8, GeometryBuffer::Dim_XYZ, false};

    Dom toDom() const;
    // A value that is not an object gives the defaults; each key that is
    // missing or of the wrong kind keeps its default ("BBox2d" needs exactly
    // four numbers).
    static RPSFingerprint fromDom(const Dom& value);
};

} // namespace kvon::ModelCore::RPS
