// A building pad drawn by the tile generator from its row and the gradings
// filed under its faces: its top at its elevation, each face from the pad's
// edge out to where it meets the ground, picked as its own part, in its
// material's colour once one was given it; the ground under the pad and its
// slopes is left to them.

#include <Oriv_Data/BuildingPad.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/GradingObject.h>
#include <Oriv_Tin/GradingSchema.h>
#include <Oriv_Tin/PadGrading.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Visualization/SceneMesh.h>

#include "common/TileMeshModel.h"

#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>

using namespace kvon;
using oriv::test::TileMeshModel;

namespace {

constexpr double kPadGround = 10.0, kPadTop = 12.0; // 2 m above flat ground

struct PadModel : TileMeshModel {
    ClassID grid = -1, pads = -1;
    int64_t pad = -1;
    GeometryBuffer outline;

    explicit PadModel(double top = kPadTop, bool graded = true) : outline(square(40, 40, 20, top, true))
    {
        grid = addElevationGrid([](double, double) { return kPadGround; });
        const StandardClasses::Class& c = StandardClasses::BuildingPadClass();
        pads = addClass(c.name, c.type, c.columns);
        GradingSchema schema;
        Dom level = Dom::Object();
        level["faces"] = Dom::Array();
        for (int i = 0; i < 4; ++i) {
            Dom face = Dom::Object();
            FixedSlopeGrading(20.0, 0.5, 0.5, GradingComponent::SlopeDirection1, L"", L"").toDom(face);
            level["faces"].append(face);
        }
        Dom body = Dom::Object();
        body["levels"] = Dom::Array();
        body["levels"].append(level);
        EXPECT_TRUE(schema.fromJson(body.ToJson()));
        // The third face has a material, the others none.
        EXPECT_TRUE(schema.setMaterial(0, 2, L"Material/Grass"));
        pad = add(pads, outline, [&](CityObject& row) {
            row.set(BuildingPad::_Grading(), QString::fromStdString(schema.toJson()).toStdWString());
        });
        TerrainAPI terrain(db.get());
        const PadGrading::Ground flat = [](double, double, double& z) {
            z = kPadGround;
            return true;
        };
        for (const auto& face : graded ? PadGrading::Faces(outline, schema, flat) : std::vector<PadGrading::Face>())
            EXPECT_FALSE(terrain.addOperation(ObjectInfo(pads, pad, face.partID), *PadGrading::Operation(outline, face),
                                              L"", L"", L"", -1)
                             .empty());
        EXPECT_TRUE(db->CommitChanges("Pad", 0));
    }
};

// Plan distance from a point to the pad's square.
double padOut(const Vec3d& p)
{
    const double x = p.x - TileMeshModel::X0, y = p.y - TileMeshModel::Y0;
    return std::hypot(std::max({40.0 - x, 0.0, x - 60.0}), std::max({40.0 - y, 0.0, y - 60.0}));
}

} // namespace

TEST(BuildingPadDraw, ThePadAndItsFacesAreDrawnAndPickedByFace)
{
    PadModel m;
    ASSERT_GE(m.pads, 0) << m.error.toStdString();
    const Color grass(10, 200, 20);
    TileMeshGenerator generator(m.db.get());
    generator.setColorProvider([grass](ClassType, const std::wstring& style) {
        return style == L"Material/Grass" ? grass : Color(1, 1, 1);
    });
    std::map<int64_t, std::set<uint32_t>> faceColors; // part id -> colours
    double farthest = 0.0, topLow = 1e9, topHigh = -1e9;
    std::vector<std::array<Vec3d, 3>> ground;
    TileMeshModel::forEachMesh(m.db.get(), generator, [&](const auto&, const auto&, const SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            const ObjectInfo& o = mesh.triangleObject(t);
            const std::array<Vec3d, 3> tri = {mesh.position(mesh.indices[3 * t]), mesh.position(mesh.indices[3 * t + 1]),
                                             mesh.position(mesh.indices[3 * t + 2])};
            if (o.classID() == m.grid)
                ground.push_back(tri);
            if (o.classID() != m.pads || o.featureID() != m.pad)
                continue;
            if (o.featurePartID() <= 0) {
                for (const Vec3d& p : tri) {
                    topLow = std::min(topLow, p.z);
                    topHigh = std::max(topHigh, p.z);
                }
                continue;
            }
            const Color c = mesh.colors[mesh.indices[3 * t]];
            faceColors[o.featurePartID()].insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            for (const Vec3d& p : tri)
                farthest = std::max(farthest, padOut(p));
        }
    });
    // Every face drawn under its own part id; only the third in its material.
    ASSERT_EQ(faceColors.size(), 4u);
    const Color fill = TileMeshGenerator::FillColor();
    for (int i = 0; i < 4; ++i) {
        const auto& colors = faceColors[GradingObject::encodeFeaturePartID(0, i)];
        ASSERT_EQ(colors.size(), 1u) << i;
        const Color expected = i == 2 ? grass : fill;
        EXPECT_EQ(*colors.begin(), uint32_t(expected.r) << 16 | uint32_t(expected.g) << 8 | expected.b) << i;
    }
    // 2 m of fill at 1:2 meets the ground 4 m out (within 1 %).
    EXPECT_NEAR(farthest, 4.0, 0.04);
    EXPECT_NEAR(topLow, kPadTop, 0.1);
    EXPECT_NEAR(topHigh, kPadTop, 0.1);
    // The ground drawn at a plan point: under the pad and its slopes it
    // never rises over them; far out it is the surveyed ground.
    const auto groundAt = [&](double x, double y, double& top) {
        bool found = false;
        top = -1e9;
        x += TileMeshModel::X0;
        y += TileMeshModel::Y0;
        for (const auto& t : ground) {
            const double d = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
            if (std::abs(d) < 1e-12)
                continue;
            const double u = ((x - t[0].x) * (t[2].y - t[0].y) - (y - t[0].y) * (t[2].x - t[0].x)) / d;
            const double v = ((t[1].x - t[0].x) * (y - t[0].y) - (t[1].y - t[0].y) * (x - t[0].x)) / d;
            if (u < -1e-9 || v < -1e-9 || u + v > 1.0 + 1e-9)
                continue;
            found = true;
            top = std::max(top, t[0].z + u * (t[1].z - t[0].z) + v * (t[2].z - t[0].z));
        }
        return found;
    };
    struct Probe {
        const char* what;
        double x, y, highest; // the drawn ground stays at or below
    };
    const Probe probes[] = {
        {"under the pad", 50, 50, kPadTop},
        {"under the south slope, 2 m out", 50, 38, kPadGround + 1.0},
        {"under a corner's fan", 61.4, 61.4, kPadGround + 1.0},
    };
    for (const Probe& p : probes) {
        double top = 0.0;
        if (groundAt(p.x, p.y, top)) {
            EXPECT_LE(top, p.highest + 1e-6) << p.what;
        }
    }
    double far = 0.0;
    ASSERT_TRUE(groundAt(80, 80, far));
    EXPECT_NEAR(far, kPadGround, 1e-6);
}

// A pad less than a metre over the ground stands at its own level like a
// higher one, whatever the ground under it: draped on the ground as surveyed,
// a fill graded round it hides it.
TEST(BuildingPadDraw, ALowPadStandsAtItsLevelNotOnTheSurveyedGround)
{
    constexpr double low = kPadGround + 0.5;
    PadModel m(low, false);
    ASSERT_GE(m.pads, 0) << m.error.toStdString();
    TileMeshGenerator generator(m.db.get());
    double topLow = 1e9, topHigh = -1e9;
    TileMeshModel::forEachMesh(m.db.get(), generator, [&](const auto&, const auto&, const SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            const ObjectInfo& o = mesh.triangleObject(t);
            if (o.classID() != m.pads || o.featureID() != m.pad || o.featurePartID() > 0)
                continue;
            for (int k = 0; k < 3; ++k) {
                topLow = std::min(topLow, mesh.position(mesh.indices[3 * t + k]).z);
                topHigh = std::max(topHigh, mesh.position(mesh.indices[3 * t + k]).z);
            }
        }
    });
    EXPECT_NEAR(topLow, low, 0.1) << "the top drawn on the surveyed ground, 10 m";
    EXPECT_NEAR(topHigh, low, 0.1);
}
