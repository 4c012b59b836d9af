#pragma once

// A family's shape recipe ("geom.halvor", JSON): boxes, polygon sections
// extruded along a length and cylinders, each dimension an expression of the
// part's parameters in metres, with named reference points and the 2-D
// sections a road sweeps. The README beside this file gives the format.

#include <Oriv_Json/Dom.h>

#include <map>
#include <string>
#include <vector>

namespace kvon::ParametricGenerator {

// One material's triangles, flat shaded (three vertices per triangle).
struct MeshPart {
    std::string material;
    std::vector<float> positions; // x, y, z per vertex
    std::vector<float> normals;
    std::vector<uint32_t> triangles;
};

struct GeneratedShape {
    std::vector<MeshPart> parts; // in the order materials first appear
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
    bool hasBox = false;
    Dom refPoints = Dom::Object(); // name -> [x, y, z]
    Dom sections = Dom::Array();   // [{"Name", "Closed", "Points": [[x, y], ...]}]
    Dom parameters = Dom::Object(); // every value the expressions saw
    // Values looked up and corners tested: how the work grows with the recipe.
    size_t steps = 0;
};

class ShapeRecipe {
public:
    // False with `error` set when the text is not a recipe, or asks for more
    // variables or points than a part has (10,000 defaults and variables,
    // 4,096 points a section, 100,000 points in all).
    bool parse(const std::string& text, std::string& error);
    // Evaluates every expression over `params` (numbers are variables,
    // "Variables" of the recipe are derived in order). False with `error`
    // naming the shape and the expression that failed. The cost follows the
    // recipe and the names its expressions use, not how many values `params`
    // holds, unless `withParameters` lists them all in `out.parameters`.
    bool evaluate(const std::map<std::string, double>& params, GeneratedShape& out, std::string& error,
                  bool withParameters = true) const;

private:
    Dom m_recipe;
};

} // namespace kvon::ParametricGenerator
