#pragma once

// A line's stretches between distances along it, and the widths of the ribbon drawn along it
// where it blends into the features it meets or reaches as far as its lanes do.

#include "TileMeshGenerator.h"
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace tilemeshgen {

// The stretches of [from, to] that no cut (sorted, apart) covers.
std::vector<std::pair<double, double>> meshUncut(double from, double to,
                                                 const std::vector<std::pair<double, double>>& cuts);

// The stretch of a line between two distances along it (in plan) from its
// first point; its first contour only.
GeometryBuffer meshLineStretch(const GeometryBuffer& line, double from, double to);

// A ribbon's width along its line where it blends into the features it
// meets: from the width at the joint, over `startLength` (`endLength`)
// plan metres from its start (end), to its own.
struct MeshRibbonTaper {
    double width = 0.0;
    double length = 0.0; // of the line, in plan
    double startLength = 0.0, startWidth = 0.0;
    double endLength = 0.0, endWidth = 0.0;

    // The stretch from `own` metres into a feature of `width` from the
    // joint with one of `adjoiningWidth`, when the blend runs over
    // `adjoiningLength` of that one and `own` of this: false without one.
    static bool Blend(double width, double adjoiningWidth, double own, double adjoiningLength, double& length,
                      double& atJoint)
    {
        const double total = own + adjoiningLength;
        if (!(own > 0.0) || !(total > 0.0) || !std::isfinite(total) || !(std::abs(width - adjoiningWidth) > 1e-9))
            return false;
        length = own;
        atJoint = adjoiningWidth + (width - adjoiningWidth) * adjoiningLength / total;
        return true;
    }

    bool tapers() const { return startLength > 0.0 || endLength > 0.0; }

    // Two transitions longer than the line together share it in their
    // proportion; the widths at the joints stay, so the neighbours still meet.
    void fit()
    {
        const double both = startLength + endLength;
        if (both > length && both > 0.0) {
            startLength *= length / both;
            endLength *= length / both;
        }
    }

    double widthAt(double along) const
    {
        if (startLength > 0.0 && along < startLength)
            return startWidth + (width - startWidth) * std::max(0.0, along) / startLength;
        if (endLength > 0.0 && along > length - endLength)
            return endWidth + (width - endWidth) * std::max(0.0, length - along) / endLength;
        return width;
    }

    // The line with a point where each taper ends (first contour only).
    GeometryBuffer cutAtBreaks(const GeometryBuffer& line) const
    {
        GeometryBuffer out(16, line.dimensionality(), false);
        out.SetGeometryType(GeometryBuffer::GT_LineString);
        const size_t s = line.cntr_start(0), n = line.cntr_size(0);
        std::vector<double> breaks;
        if (startLength > 0.0)
            breaks.push_back(startLength);
        if (endLength > 0.0)
            breaks.push_back(length - endLength);
        double along = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const Vec3d b = line.GetPoint(s + i);
            if (i > 0) {
                const Vec3d a = line.GetPoint(s + i - 1);
                const double len = std::hypot(b.x - a.x, b.y - a.y);
                for (double at : breaks)
                    if (at - along > 1e-6 && along + len - at > 1e-6)
                        out.AddPoint(false, a + (b - a) * ((at - along) / len));
                along += len;
            }
            out.AddPoint(i == 0, b);
        }
        return out;
    }
};

// A design road's ribbon reaching each side as far as its lanes do there:
// the half widths at points along its line, linear between them.
struct MeshRibbonSides {
    std::vector<TileMeshGenerator::RoadSideWidth> widths; // by `along`

    bool empty() const { return widths.empty(); }

    void at(double along, double& left, double& right) const
    {
        const auto after = std::lower_bound(widths.begin(), widths.end(), along,
                                            [](const TileMeshGenerator::RoadSideWidth& w, double a) { return w.along < a; });
        if (after == widths.begin() || after == widths.end()) {
            const auto& w = after == widths.end() ? widths.back() : widths.front();
            left = w.left;
            right = w.right;
            return;
        }
        const auto& a = *(after - 1);
        const auto& b = *after;
        const double t = b.along > a.along ? (along - a.along) / (b.along - a.along) : 1.0;
        left = a.left + (b.left - a.left) * t;
        right = a.right + (b.right - a.right) * t;
    }

    double widest() const
    {
        double most = 0.0;
        for (const auto& w : widths)
            most = std::max({most, w.left, w.right});
        return 2.0 * most;
    }

    // The same `from` metres further along (for a stretch of the line).
    MeshRibbonSides shifted(double from) const
    {
        MeshRibbonSides out = *this;
        for (auto& w : out.widths)
            w.along -= from;
        return out;
    }

    // The line with a point at each of the widths' points (first contour only).
    GeometryBuffer cutAtBreaks(const GeometryBuffer& line) const
    {
        MeshRibbonTaper cuts;
        GeometryBuffer out = line;
        for (const auto& w : widths) {
            // One break a pass: cutAtBreaks of the taper cuts at its ends.
            cuts.startLength = w.along;
            cuts.endLength = 0.0;
            if (w.along > 0.0)
                out = cuts.cutAtBreaks(out);
        }
        return out;
    }
};

} // namespace tilemeshgen

using tilemeshgen::MeshRibbonSides;
using tilemeshgen::MeshRibbonTaper;
using tilemeshgen::meshLineStretch;
using tilemeshgen::meshUncut;

} // namespace kvon
