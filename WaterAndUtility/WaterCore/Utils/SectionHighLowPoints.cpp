#include "SectionHighLowPoints.h"

#include <Oriv_Platform/Log.h>

namespace kvon::WaterCore::RoadUtils {

namespace {

constexpr double shlTolerance = 1e-5;

Vec2d shlPoint(const std::pair<double, double>& p) { return {p.first, p.second}; }

} // namespace

bool isValidFace(const SectionFace& face)
{
    const double dx = face.end.first - face.start.first, dy = face.end.second - face.start.second;
    return face.kind < vrex::api::ComponentModel::FaceKind_None && face.componentIndex != -1
           && dx * dx + dy * dy > 1e-24;
}

bool getSectionHighAndLowPoints(const std::vector<SectionFace>& left, const std::vector<SectionFace>& right,
                                std::vector<SectionHighLowPoint>& points)
{
    // One chain from the left edge to the right edge.
    std::vector<SectionFace> chain;
    for (const SectionFace& face : left)
        chain.push_back({face.end, face.start, face.kind, face.componentIndex});
    chain.insert(chain.end(), right.begin(), right.end());
    std::vector<SectionHighLowPoint> found;
    if (chain.empty()) {
        points = found;
        return false;
    }
    const auto slopeOf = [](const SectionFace& f) {
        return f.start.second > f.end.second + shlTolerance   ? -1
               : f.start.second < f.end.second - shlTolerance ? 1
                                                               : 0;
    };
    const auto point = [](int type, const std::pair<double, double>& at, const SectionFace& before,
                          const SectionFace& after) { return SectionHighLowPoint{type, shlPoint(at), before, after}; };
    const SectionFace none;
    const int first = slopeOf(chain.front());
    found.push_back(point(first < 0 ? 1 : first == 0 ? 3 : 2, chain.front().start, none, chain.front()));
    const auto unreasonable = [] {
        KVON_LOG(Log::Error, "Catch unreasonable section high/low point data...");
    };
    for (size_t i = 1; i < chain.size(); ++i) {
        const SectionFace& f = chain[i];
        const SectionFace& previous = chain[i - 1];
        const double dx = f.start.first - previous.end.first, dy = f.start.second - previous.end.second;
        if (dx * dx + dy * dy > 1.0000000000000002e-10)
            continue;
        const size_t n = found.size();
        SectionHighLowPoint& last = found.back();
        const int beforeLast = n >= 2 ? found[n - 2].type : 0;
        const int slope = slopeOf(f);
        if (slope < 0) {
            if (last.type == 2) {
                found.push_back(point(1, f.start, previous, f));
            } else if (last.type == 3) {
                if (n == 1) {
                    last.type = 1;
                } else if (beforeLast == 2) {
                    // A plateau after a sag: its crest in its middle.
                    last.type = 1;
                    const double x = 0.5 * (last.point.x + f.start.first);
                    last.point.x = x;
                    const SectionFace* before = nullptr;
                    const SectionFace* after = nullptr;
                    for (const SectionFace& c : chain) {
                        if (!before && c.start.first < x && x <= c.end.first)
                            before = &c;
                        if (!after && c.start.first <= x && x < c.end.first)
                            after = &c;
                    }
                    last.before = before ? *before : last.after;
                    last.after = after ? *after : last.before;
                } else if (beforeLast == 1) {
                    found.pop_back();
                } else {
                    unreasonable();
                }
            }
        } else if (slope == 0) {
            if (last.type != 3)
                found.push_back(point(3, f.start, previous, f));
        } else {
            if (last.type == 1) {
                found.push_back(point(2, f.start, previous, f));
            } else if (last.type == 3) {
                if (n == 1) {
                    last.type = 2;
                } else if (beforeLast == 2) {
                    found.pop_back();
                } else if (beforeLast == 1) {
                    // A trough after a crest: a sag at each of its ends.
                    last.type = 2;
                    found.push_back(point(2, f.start, previous, f));
                } else {
                    unreasonable();
                }
            }
        }
    }
    const SectionFace& end = chain.back();
    const size_t n = found.size();
    if (found.back().type == 1) {
        found.push_back(point(2, end.end, end, none));
    } else if (found.back().type == 2) {
        found.push_back(point(1, end.end, end, none));
    } else if (n == 1) {
        KVON_LOG(Log::Warning, "No reasonable section high/low point data: only one flat segment...");
        found.clear();
    } else if (found[n - 2].type == 1 || found[n - 2].type == 2) {
        const SectionFace before = found.back().after;
        found.back() = point(found[n - 2].type == 2 ? 1 : 2, end.end, before, none);
    } else {
        unreasonable();
    }
    for (const SectionHighLowPoint& p : found)
        if (p.type == 3) {
            KVON_LOG(Log::Error, "Catch unreasonable section onGrade point data...");
            points = found;
            return false;
        }
    points = found;
    return !points.empty();
}

bool getSectionHighAndLowPoints(const vrex::api::ComponentModel::AssemblyCrossSection& section,
                                std::vector<SectionHighLowPoint>& points)
{
    std::vector<SectionFace> left, right;
    if (!section.valid() || !section.getFacesAboveGround(left, right))
        return false;
    return getSectionHighAndLowPoints(left, right, points);
}

} // namespace kvon::WaterCore::RoadUtils
