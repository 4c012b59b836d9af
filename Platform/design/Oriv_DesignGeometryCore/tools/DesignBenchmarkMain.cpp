// Times the kernel's hot paths: point-at-station queries on a 50-element
// alignment, and the re-solve after moving one PI of a 500-PI alignment.
// scripts/design-benchmark builds it in release and runs it.

#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace kvon::DesignGeom;

namespace {

// A zig-zag of PIs, every PI with spiral-arc-spiral.
HAlignment benchAlignment(std::size_t pis)
{
    std::vector<kvon::Vec2d> points;
    for (std::size_t i = 0; i < pis + 2; ++i)
        points.emplace_back(400.0 * static_cast<double>(i), (i % 2) ? 150.0 : -150.0);
    HAlignment a(points);
    CurveValues values;
    values.curveType = 2;
    values.radius = 200.0;
    values.spiralLength1 = 40.0;
    values.spiralLength2 = 60.0;
    for (std::size_t i = 1; i + 1 < a.vertexCount(); ++i)
        a.setPICurveValues(i, values);
    return a;
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

} // namespace

int main()
{
    // 12 PIs with three curve elements each, plus 13 tangents: 49 elements.
    const HAlignment small = benchAlignment(12);
    const int queries = 1000000;
    double sum = 0.0;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < queries; ++i) {
        kvon::Vec2d p;
        small.pointAt(small.startStation() + small.length() * (i + 0.5) / queries, p);
        sum += p.x;
    }
    const double tQuery = seconds(t0);
    std::printf("point-at-station: %d queries on %zu elements: %.3f s (checksum %.1f)\n", queries,
                small.elements().size(), tQuery, sum);

    HAlignment big = benchAlignment(500);
    const int moves = 50;
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < moves; ++i) {
        const std::size_t v = 250;
        kvon::Vec2d p = big.vertex(v).point;
        p.y += (i % 2) ? 5.0 : -5.0;
        if (big.moveVertex(v, p) != StatusCode::Ok)
            std::printf("move refused\n");
    }
    const double tMove = seconds(t0) / moves;
    std::printf("PI move and re-solve: %zu PIs, %zu elements: %.3f ms per move\n", big.vertexCount() - 2,
                big.elements().size(), tMove * 1000.0);
    return 0;
}
