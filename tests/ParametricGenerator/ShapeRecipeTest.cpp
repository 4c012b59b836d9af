// The recipe evaluator: what it builds, what it refuses, and how its work
// grows with the recipe (counted, not timed).

#include <ParametricGenerator/ShapeRecipe.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using kvon::Dom;
using kvon::ParametricGenerator::GeneratedShape;
using kvon::ParametricGenerator::ShapeRecipe;

namespace {

Dom pointDom(double y, double z)
{
    Dom p = Dom::Array();
    p.append(Dom(y));
    p.append(Dom(z));
    return p;
}

// One solid 2 long whose section is given as y, z pairs. The length runs along x, so the far cap
// lies at x = 2, the plane that capArea looks for; change both together.
Dom extrusion(const std::vector<std::pair<double, double>>& section)
{
    Dom recipe = Dom::Object();
    Dom shape = Dom::Object();
    shape["Type"] = "Extrusion";
    shape["Material"] = "Concrete";
    shape["Length"] = 2.0;
    Dom& points = shape["Section"].toArray();
    for (const auto& p : section)
        points.append(pointDom(p.first, p.second));
    recipe["Shapes"].append(std::move(shape));
    return recipe;
}

// Points on the unit circle, counter-clockwise from (1, 0), without repeating the first at the
// end.
std::vector<std::pair<double, double>> circle(size_t n)
{
    std::vector<std::pair<double, double>> points;
    for (size_t i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * double(i) / double(n);
        points.emplace_back(std::cos(a), std::sin(a));
    }
    return points;
}

// A chain of n variables, each from the one before.
Dom chain(size_t n)
{
    Dom recipe = Dom::Object();
    Dom& variables = recipe["Variables"];
    // With a Width of 1, V1 is 1.001 and the last of 500 variables, V499, is 1.499.
    variables["V0"] = "Width";
    for (size_t i = 1; i < n; ++i)
        variables["V" + std::to_string(i)] = "V" + std::to_string(i - 1) + " + 0.001";
    Dom box = Dom::Object();
    box["Type"] = "Box";
    box["Min"] = Dom::FromJson("[0, 0, 0]");
    box["Max"] = Dom::FromJson("[1, 1, 1]");
    // The box names only the last variable, so its size can't be known until the whole chain has
    // been worked out.
    box["Max"][0] = "V" + std::to_string(n - 1);
    recipe["Shapes"].append(std::move(box));
    return recipe;
}

// The recipe goes through its JSON text, so parsing is tested too. A failed parse skips the
// evaluation, and the error is then the parser's.
bool evaluate(const Dom& recipe, const std::map<std::string, double>& params, GeneratedShape& shape,
              std::string& error)
{
    ShapeRecipe parsed;
    return parsed.parse(recipe.ToJson(), error) && parsed.evaluate(params, shape, error);
}

size_t stepsOf(const Dom& recipe, const std::map<std::string, double>& params)
{
    GeneratedShape shape;
    std::string error;
    EXPECT_TRUE(evaluate(recipe, params, shape, error)) << error;
    return shape.steps;
}

TEST(ShapeRecipe, WorkGrowsLinearlyWithTheRecipeAndNotWithTheValuesGiven)
{
    const std::map<std::string, double> width{{"Width", 1.0}};
    auto manyValues = [](size_t n) {
        std::map<std::string, double> values{{"Width", 1.0}};
        for (size_t i = 0; i < n; ++i)
            values["P" + std::to_string(i)] = double(i);
        return values;
    };
    struct Case {
        const char* name;
        size_t small, large; // steps for n and 4n
    } cases[] = {
        {"variable chain", stepsOf(chain(500), width), stepsOf(chain(2000), width)},
        {"convex section", stepsOf(extrusion(circle(500)), width), stepsOf(extrusion(circle(2000)), width)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A counter that stayed at 0 would pass the next check, as 0 <= 5 * 0.
        EXPECT_GT(c.small, 0u);
        // Four times the recipe should cost about four times the steps. The bound of 5 leaves room
        // for a slowly growing share, while quadratic work would come to about 16 times and fail.
        EXPECT_LE(c.large, 5 * c.small);
    }
    // The values a request gives cost nothing unless an expression names them.
    EXPECT_EQ(stepsOf(chain(10), manyValues(5000)), stepsOf(chain(10), manyValues(20000)));
}

// Adds up signed triangle areas in the y, z plane, so the winding decides the sign: (0, 0), (1,
// 0), (1, 1) gives 0.5 and the same corners in reverse give -0.5.
double capArea(const GeneratedShape& shape)
{
    double area = 0.0;
    for (const auto& part : shape.parts)
        for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
            const float* a = &part.positions[3 * part.triangles[t]];
            const float* b = &part.positions[3 * part.triangles[t + 1]];
            const float* c = &part.positions[3 * part.triangles[t + 2]];
            // An exact comparison is enough here, as 2 has an exact float value. A side triangle
            // has a corner off this plane and drops out.
            if (a[0] != 2.0f || b[0] != 2.0f || c[0] != 2.0f)
                continue; // the far cap only
            area += 0.5 * ((b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]));
        }
    return area;
}

TEST(ShapeRecipe, SectionsOfEveryShapeAreFilledWhole)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;
        double area;
    } cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0},
        {"clockwise L", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 3.0},
        {"comb", {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 8.0},
        {"point on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeneratedShape shape;
        std::string error;
        ASSERT_TRUE(evaluate(extrusion(c.points), {}, shape, error)) << error;
        // The L is 2 by 2 less a unit square, the comb 5 by 2 less two unit notches. The cap may
        // face either way, but triangles of mixed winding would partly cancel and miss the area.
        EXPECT_NEAR(std::fabs(capArea(shape)), c.area, 1e-6);
    }
}

TEST(ShapeRecipe, RecipesBeyondItsBoundsAreRefusedWithTheReason)
{
    // A closed cylinder of 256 segments takes 512 triangles around its side and at least 254 for
    // each cap, so a thousand of them come to at least 1020000, just past the bound.
    Dom manyTriangles = Dom::Object();
    for (int i = 0; i < 1000; ++i)
        manyTriangles["Shapes"].append(Dom::FromJson(
            R"({"Type": "Cylinder", "Center": [0, 0, 0], "Radius": 1, "Height": 1, "Segments": 256})"));
    Dom manyPoints = extrusion(circle(100));
    // Each section stays under the 4096 points allowed to one, but thirty of them hold 120000, so
    // only the bound on the total can refuse this recipe.
    for (int i = 0; i < 30; ++i)
        manyPoints["Sections"].append(extrusion(circle(4000))["Shapes"][0]);
    // The outlines were borrowed from extrusions, which keep their points under another key than
    // these sections do.
    for (Dom& section : manyPoints["Sections"].array())
        section["Points"] = section["Section"];
    struct Case {
        const char* name;
        Dom recipe;
        const char* error;
    } cases[] = {
        {"variables", chain(10001), "10001 defaults and variables, more than 10000"},
        {"section points", extrusion(circle(4097)), "a section has 4097 points, more than 4096"},
        {"points in all", manyPoints, "points, more than 100000"},
        {"triangles", manyTriangles, "more than 1000000 triangles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeneratedShape shape;
        std::string error;
        EXPECT_FALSE(evaluate(c.recipe, {{"Width", 1.0}}, shape, error));
        // Matching a part of the message is enough, so a row can leave out a count that it doesn't
        // want to fix.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
