/*
 * Builds the sphere and the three tubes from fixed formulas and keeps one copy of each for the
 * rest of the program. Both builders append vertices in a strict order and then compute indices
 * from that order, so a loop that places vertices and the index arithmetic after it must change
 * together. The accessors run their builder on the first call and return the same constant mesh
 * afterwards.
 */
#include "NavigationMeshes.h"

#include <cmath>

namespace Gyrant {

namespace {

constexpr double kMeshRadius = 0.4;
constexpr double kMeshDegree = 3.14159265358979323846 / 180.0;

// Rounding removes the residue of sin and cos: at j = 10, sin(pi) comes out near 1e-16, and the
// coordinate becomes zero.
float meshSixDecimals(double value)
{
    return float(std::round(value * 1e6) / 1e6);
}

NavigationMesh buildSphereMesh()
{
    NavigationMesh mesh;
    auto add = [&mesh](double x, double y, double z) {
        SetVector3f(mesh.vertices.emplace_back(), meshSixDecimals(x), meshSixDecimals(y), meshSixDecimals(z));
    };
    add(0.0, kMeshRadius, 0.0);
    // Nine rings of 20 from the north pole; each starts at -z, turning to -x.
    for (int k = 1; k <= 9; ++k) {
        const double polar = 18.0 * k * kMeshDegree;
        for (int j = 0; j < 20; ++j) {
            const double around = 18.0 * j * kMeshDegree;
            add(-kMeshRadius * std::sin(polar) * std::sin(around), kMeshRadius * std::cos(polar),
                -kMeshRadius * std::sin(polar) * std::cos(around));
        }
    }
    add(0.0, -kMeshRadius, 0.0);

    // Vertex 0 is the north pole, so at(2, 3) is 1 + 20 + 3 = 24. The modulo sends j = 20 back to
    // the ring's first vertex, which closes the seam.
    const auto at = [](int k, int j) { return uint32_t(1 + 20 * (k - 1) + j % 20); };
    auto triangle = [&mesh](uint32_t a, uint32_t b, uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); };
    for (int j = 0; j < 20; ++j)
        triangle(0, at(1, j), at(1, j + 1));
    for (int k = 1; k <= 8; ++k) {
        for (int j = 0; j < 20; ++j) {
            triangle(at(k, j), at(k + 1, j), at(k + 1, j + 1));
            triangle(at(k, j), at(k + 1, j + 1), at(k, j + 1));
        }
    }
    // Index 181 is the south pole, 1 + 9 x 20. The two ring vertices are swapped against the north
    // cap to keep the winding outward.
    for (int j = 0; j < 20; ++j)
        triangle(181, at(9, j + 1), at(9, j));
    return mesh;
}

NavigationMesh buildRingsMesh()
{
    // Seven stations a quarter circle, spaced symmetrically within it.
    static const double quarter[7] = {0.0, 13.244, 26.074, 38.710, 51.290, 63.926, 76.756};
    constexpr int stations = 28, profile = 16;
    constexpr double radial = 0.040265, along = 0.04;
    NavigationMesh mesh;
    for (int ring = 0; ring < 3; ++ring) {
        const uint32_t start = uint32_t(mesh.vertices.size());
        for (int s = 0; s < stations; ++s) {
            const double angle = (90.0 * (s / 7) + quarter[s % 7]) * kMeshDegree;
            const double sa = std::sin(angle), ca = std::cos(angle);
            // Radial direction of the station and the ring's axis direction.
            double r[3], a[3];
            // In each case a is r crossed with the direction in which the stations advance. This
            // shared handedness lets one index order face outward on all three rings; flipping one
            // sign would turn that ring inside out.
            switch (ring) {
            case 0: // about x: from +z towards +y
                r[0] = 0.0, r[1] = sa, r[2] = ca;
                a[0] = -1.0, a[1] = 0.0, a[2] = 0.0;
                break;
            case 1: // about y: from +z towards +x
                r[0] = sa, r[1] = 0.0, r[2] = ca;
                a[0] = 0.0, a[1] = 1.0, a[2] = 0.0;
                break;
            default: // about z: from +y towards +x
                r[0] = sa, r[1] = ca, r[2] = 0.0;
                a[0] = 0.0, a[1] = 0.0, a[2] = -1.0;
                break;
            }
            for (int p = 0; p < profile; ++p) {
                const double t = 22.5 * p * kMeshDegree;
                // p = 0 is the tube's inner side, 0.359735 from the centre, and p = 8 the outer
                // side at 0.440265.
                const double out = kMeshRadius - radial * std::cos(t);
                const double side = along * std::sin(t);
                SetVector3f(mesh.vertices.emplace_back(), float(r[0] * out + a[0] * side),
                            float(r[1] * out + a[1] * side), float(r[2] * out + a[2] * side));
            }
        }
        for (int s = 0; s < stations; ++s) {
            for (int p = 0; p < profile; ++p) {
                // Both indices wrap, joining station 27 to 0 and profile point 15 to 0. The factor
                // 16 must equal profile.
                const auto v = [start](int s_, int p_) {
                    return start + uint32_t(16 * (s_ % stations) + p_ % profile);
                };
                const uint32_t A = v(s, p), A1 = v(s, p + 1), B = v(s + 1, p), B1 = v(s + 1, p + 1);
                mesh.indices.insert(mesh.indices.end(), {A, A1, B1, B1, B, A});
            }
        }
    }
    return mesh;
}

} // namespace

const NavigationMesh& SphereMesh()
{
    static const NavigationMesh mesh = buildSphereMesh();
    return mesh;
}

const NavigationMesh& RingsMesh()
{
    static const NavigationMesh mesh = buildRingsMesh();
    return mesh;
}

} // namespace Gyrant
