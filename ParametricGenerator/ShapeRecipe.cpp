/*
 * Turns a JSON recipe of expressions into triangles, named reference points and section outlines
 * for one set of parameter values. parse() must succeed first: it checks the structure and the
 * sizes that can be counted up front, then keeps the recipe. evaluate() defines defaults and
 * variables over the given values, builds the shapes into one mesh, and then works out the points
 * and sections with the same evaluator. Limits that depend on the values, such as the triangle
 * count, are checked during that run. A failure returns false with a text that says where it
 * happened, and the output may then be partly filled.
 */
#include "ShapeRecipe.h"

#include <Oriv_CrossSectionGeometry/ExpressionEvaluator.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kvon::ParametricGenerator {

namespace {

constexpr double RecipePi = 3.14159265358979323846;
// Dimensions beyond this are taken as a mistake in the recipe, not a part.
constexpr double RecipeMaxDimension = 1.0e5;
// Each segment makes four triangles, so one cylinder has at most 1024.
constexpr int RecipeMaxSegments = 256;
// Bounds on what one recipe may ask for, so a hostile or broken file is
// refused with a reason instead of keeping the worker busy.
constexpr size_t RecipeMaxVariables = 10000;
// An extrusion of n points gives up to 2n side and 2(n - 2) cap triangles, so 4096 points stay at
// 16380.
constexpr size_t RecipeMaxSectionPoints = 4096;
constexpr size_t RecipeMaxPoints = 100000; // section and reference points of one recipe
constexpr size_t RecipeMaxTriangles = 1000000;
// Applies to each triangulate() call by itself, not to the whole recipe.
constexpr size_t RecipeMaxTriangulationSteps = 20000000;

// The request's values stay where they are (a batch of many parts or a
// request of many values is not copied per part); the recipe's own defaults
// and variables are defined over them.
class Evaluator {
public:
    // The base is the caller's own map, reached through the reference, so that map must outlive
    // the evaluator.
    explicit Evaluator(const std::map<std::string, double>& params) : m_params(params) { m_own.setBase(&m_params); }

    void define(const std::string& name, double value) { m_own.define(name, value); }
    bool has(const std::string& name) const { return m_own.has(name); }

    // A number stands for itself; a string is an expression.
    bool eval(const Dom& expr, double& value, std::string& error)
    {
        if (expr.isNumber()) {
            value = expr.asDouble();
            return std::isfinite(value);
        }
        if (!expr.isString()) {
            error = "an expression must be a number or a text";
            return false;
        }
        if (!m_own.evaluate(expr.asString(), value, error))
            return false;
        // The limit is on the magnitude of an expression's result: -100000 passes and 100000.5 is
        // refused.
        if (!std::isfinite(value) || std::fabs(value) > RecipeMaxDimension) {
            error = "\"" + expr.asString() + "\" gives no usable value";
            return false;
        }
        return true;
    }

    // Writes the coordinates as it goes, so after a failure the first ones may already be set.
    bool evalPoint(const Dom& exprs, size_t n, double* out, std::string& error)
    {
        if (!exprs.isArray() || exprs.size() != n) {
            error = "a point needs " + std::to_string(n) + " coordinates";
            return false;
        }
        for (size_t i = 0; i < n; ++i)
            if (!eval(exprs[i], out[i], error))
                return false;
        return true;
    }

    // Every value the expressions could see, in name order.
    Dom values() const
    {
        // Merges two sorted maps in one pass. With A=1, C=3 from the request and B=2, C=5 from the
        // recipe the result is A=1, B=2, C=5. Because the names come out sorted and unique,
        // members are appended without a search.
        Dom out = Dom::Object();
        Dom::Members& members = out.objects();
        const std::map<std::string, double>& own = m_own.values();
        auto a = m_params.begin();
        auto b = own.begin();
        while (a != m_params.end() || b != own.end()) {
            if (b == own.end() || (a != m_params.end() && a->first < b->first)) {
                members.emplace_back(a->first, Dom(a->second));
                ++a;
            } else {
                if (a != m_params.end() && a->first == b->first)
                    ++a; // the recipe's value wins
                members.emplace_back(b->first, Dom(b->second));
                ++b;
            }
        }
        return out;
    }

    size_t lookups() const { return m_own.lookups(); }

private:
    const std::map<std::string, double>& m_params;
    ExpressionEvaluator m_own;
};

struct Vec3 {
    double x, y, z;
};

Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 cross(const Vec3& a, const Vec3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Collects flat-shaded triangles: each one gets three vertices of its own with the face normal,
// and nothing is shared between neighbours. Triangles are grouped into one part per material, and
// the bounding box grows along with them.
class MeshBuilder {
public:
    explicit MeshBuilder(GeneratedShape& out) : m_out(out) {}

    void triangle(const std::string& material, const Vec3& a, const Vec3& b, const Vec3& c)
    {
        // A triangle over the cap is dropped and only noted; evaluate() asks full() after each
        // shape and turns it into an error.
        if (m_triangles >= RecipeMaxTriangles) {
            m_full = true;
            return;
        }
        // The corner order decides the facing: (0,0,0), (1,0,0), (0,1,0) gives the normal (0,0,1).
        // Callers therefore list corners counter-clockwise as seen from outside.
        Vec3 n = cross(b - a, c - a);
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Such a triangle counts neither towards the cap nor towards the box.
        if (len <= 0.0)
            return; // degenerate: nothing to draw
        n = {n.x / len, n.y / len, n.z / len};
        MeshPart& part = partFor(material);
        ++m_triangles;
        for (const Vec3* v : {&a, &b, &c}) {
            // The index is taken before the position is added: with six floats stored, the new
            // vertex is number 2.
            part.triangles.push_back(static_cast<uint32_t>(part.positions.size() / 3));
            part.positions.insert(part.positions.end(), {float(v->x), float(v->y), float(v->z)});
            part.normals.insert(part.normals.end(), {float(n.x), float(n.y), float(n.z)});
            grow(*v);
        }
    }

    // Splits along the diagonal from a to c, so the corners must run around the outline in order.
    void quad(const std::string& material, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d)
    {
        triangle(material, a, b, c);
        triangle(material, a, c, d);
    }

    // True once a triangle was refused for the cap.
    bool full() const { return m_full; }
    // A reference into the result, so the work of all sections adds up there.
    size_t& steps() { return m_out.steps; }

private:
    // The returned reference holds only until another material adds a part, which may move the
    // vector.
    MeshPart& partFor(const std::string& material)
    {
        for (MeshPart& part : m_out.parts)
            if (part.material == material)
                return part;
        m_out.parts.push_back(MeshPart{material, {}, {}, {}});
        return m_out.parts.back();
    }

    void grow(const Vec3& v)
    {
        const double c[3] = {v.x, v.y, v.z};
        for (int i = 0; i < 3; ++i) {
            // The first vertex sets both bounds; without that, a part away from the origin would
            // get a box that reaches back to it.
            m_out.min[i] = m_out.hasBox ? std::min(m_out.min[i], c[i]) : c[i];
            m_out.max[i] = m_out.hasBox ? std::max(m_out.max[i], c[i]) : c[i];
        }
        m_out.hasBox = true;
    }

    GeneratedShape& m_out;
    size_t m_triangles = 0;
    bool m_full = false;
};

// Shoelace formula: positive for a counter-clockwise outline. The square (0,0), (1,0), (1,1),
// (0,1) gives 1, and the same points in reverse give -1. With no points the loop does not run, so
// the wrapped start of j is never used.
double signedArea(const std::vector<std::pair<double, double>>& p)
{
    double a = 0.0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += p[j].first * p[i].second - p[i].first * p[j].second;
    return a / 2.0;
}

// Ear clipping of a simple counter-clockwise polygon; indices into `p`.
// Only a reflex corner can lie inside an ear, so each corner is tested
// against those alone, and the walk goes on from the corner clipped: a
// convex section takes linear time, any other one time proportional to its
// points times its reflex corners. `steps` counts the corner tests; false
// when the section needs more of them than any real one does.
bool triangulate(const std::vector<std::pair<double, double>>& p, std::vector<size_t>& tris, size_t& steps)
{
    const size_t n = p.size();
    // steps may already hold the work of earlier sections, so the limit is set relative to it.
    const size_t budget = steps + RecipeMaxTriangulationSteps;
    tris.clear();
    if (n < 3)
        return true;
    // The remaining corners form a linked ring over the original indices, so clipping one changes
    // two links and moves no points.
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    // Twice the signed area of a, b, c: above 0 when the path turns left at b.
    auto crossAt = [&](size_t a, size_t b, size_t c) {
        return (p[b].first - p[a].first) * (p[c].second - p[a].second)
            - (p[b].second - p[a].second) * (p[c].first - p[a].first);
    };
    std::vector<char> reflex(n, 0);
    std::vector<size_t> reflexList;
    // A straight corner gives 0 and counts as reflex, so it is not clipped while it stays
    // straight.
    for (size_t i = 0; i < n; ++i)
        if (crossAt(prev[i], i, next[i]) <= 0.0) {
            reflex[i] = 1;
            reflexList.push_back(i);
        }
    std::vector<char> removed(n, 0);
    auto isEar = [&](size_t b) {
        ++steps;
        if (reflex[b])
            return false;
        const size_t a = prev[b], c = next[b];
        for (size_t k : reflexList) {
            ++steps;
            if (k == a || k == b || k == c || removed[k] || !reflex[k])
                continue;
            // All three tests include 0, so a corner lying on the edge of the candidate also stops
            // it from being an ear.
            if (crossAt(a, b, k) >= 0.0 && crossAt(b, c, k) >= 0.0 && crossAt(c, a, k) >= 0.0)
                return false;
        }
        return true;
    };
    // A corner once reflex may turn convex as its neighbours are clipped;
    // the list drops those now and then, so it stays as long as needed.
    size_t stale = 0;
    // The flag changes in one direction only, from reflex to convex.
    auto update = [&](size_t i) {
        if (reflex[i] && crossAt(prev[i], i, next[i]) > 0.0) {
            reflex[i] = 0;
            ++stale;
        }
    };
    // misses counts refused corners in a row and returns to 0 after each clipped ear, so the walk
    // ends after a full round without one.
    size_t remaining = n, current = 0, misses = 0;
    while (remaining > 3 && misses < remaining) {
        if (steps > budget)
            return false;
        if (!isEar(current)) {
            current = next[current];
            ++misses;
            continue;
        }
        const size_t a = prev[current], c = next[current];
        tris.insert(tris.end(), {a, current, c});
        removed[current] = 1;
        next[a] = c;
        prev[c] = a;
        --remaining;
        update(a);
        update(c);
        // Rebuilding only when more than half is stale keeps the total cost low: a list of 10 is
        // rebuilt at 6 stale entries, not at 5.
        if (stale * 2 > reflexList.size()) {
            reflexList.erase(std::remove_if(reflexList.begin(), reflexList.end(),
                                            [&](size_t k) { return removed[k] || !reflex[k]; }),
                             reflexList.end());
            stale = 0;
        }
        current = a;
        misses = 0;
    }
    // The last three corners are a triangle already. For a square, clipping corner 0 gives {3, 0,
    // 1}, the walk goes on at 3, and this adds {2, 3, 1}.
    if (remaining == 3)
        tris.insert(tris.end(), {prev[current], current, next[current]});
    return true;
}

bool addBox(Evaluator& ev, const Dom& shape, MeshBuilder& mesh, std::string& error)
{
    double lo[3], hi[3];
    if (!ev.evalPoint(shape["Min"], 3, lo, error) || !ev.evalPoint(shape["Max"], 3, hi, error))
        return false;
    // Min and Max may come in either order on each axis: 5 and 2 become 2 and 5. The face windings
    // below rely on it.
    for (int i = 0; i < 3; ++i)
        if (lo[i] > hi[i])
            std::swap(lo[i], hi[i]);
    const std::string m = shape["Material"].asString();
    // Corners 0 to 3 run counter-clockwise around the lower face, and 4 to 7 lie above them in the
    // same order.
    const Vec3 v[8] = {{lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]}, {hi[0], hi[1], lo[2]}, {lo[0], hi[1], lo[2]},
                       {lo[0], lo[1], hi[2]}, {hi[0], lo[1], hi[2]}, {hi[0], hi[1], hi[2]}, {lo[0], hi[1], hi[2]}};
    // Listed in reverse so that the normal points down; the other five faces follow the same
    // outward rule.
    mesh.quad(m, v[0], v[3], v[2], v[1]); // bottom
    mesh.quad(m, v[4], v[5], v[6], v[7]); // top
    mesh.quad(m, v[0], v[1], v[5], v[4]);
    mesh.quad(m, v[1], v[2], v[6], v[5]);
    mesh.quad(m, v[2], v[3], v[7], v[6]);
    mesh.quad(m, v[3], v[0], v[4], v[7]);
    return true;
}

bool evalSection(Evaluator& ev, const Dom& points, std::vector<std::pair<double, double>>& out, std::string& error)
{
    if (!points.isArray() || points.size() < 3) {
        error = "a section needs at least three points";
        return false;
    }
    out.reserve(points.size());
    for (const Dom& point : points.array()) {
        double xy[2];
        if (!ev.evalPoint(point, 2, xy, error))
            return false;
        out.emplace_back(xy[0], xy[1]);
    }
    return true;
}

// The section lies in the y-z plane and is swept along x from 0 to Length.
bool addExtrusion(Evaluator& ev, const Dom& shape, MeshBuilder& mesh, std::string& error)
{
    std::vector<std::pair<double, double>> sec;
    double length = 0.0;
    if (!evalSection(ev, shape["Section"], sec, error) || !ev.eval(shape["Length"], length, error))
        return false;
    // The side and cap windings, and the ear clipping, expect a counter-clockwise section, so a
    // clockwise one is turned round and a recipe may list its points either way.
    if (signedArea(sec) < 0.0)
        std::reverse(sec.begin(), sec.end());
    const std::string m = shape["Material"].asString();
    auto at = [&](size_t i, double x) { return Vec3{x, sec[i].first, sec[i].second}; };
    for (size_t i = 0; i < sec.size(); ++i) {
        // The last point joins back to the first, so the recipe need not repeat it.
        const size_t j = (i + 1) % sec.size();
        mesh.quad(m, at(i, 0.0), at(j, 0.0), at(j, length), at(i, length));
    }
    std::vector<size_t> caps;
    if (!triangulate(sec, caps, mesh.steps())) {
        error = "the section cannot be filled (it crosses itself)";
        return false;
    }
    // Both ends use the same triangles. The one at x = 0 swaps two corners to face the other way.
    // A square section thus gives 8 side and 4 cap triangles.
    for (size_t t = 0; t + 2 < caps.size(); t += 3) {
        mesh.triangle(m, at(caps[t], length), at(caps[t + 1], length), at(caps[t + 2], length));
        mesh.triangle(m, at(caps[t], 0.0), at(caps[t + 2], 0.0), at(caps[t + 1], 0.0));
    }
    return true;
}

// Upright along z from its centre point.
bool addCylinder(Evaluator& ev, const Dom& shape, MeshBuilder& mesh, std::string& error)
{
    double c[3], radius = 0.0, height = 0.0;
    if (!ev.evalPoint(shape["Center"], 3, c, error) || !ev.eval(shape["Radius"], radius, error)
        || !ev.eval(shape["Height"], height, error))
        return false;
    if (radius <= 0.0) {
        error = "a cylinder needs a radius above 0";
        return false;
    }
    // 24 is the fallback handed to asInt; a recipe may set its own count within the limits below.
    const int64_t segments = shape["Segments"].asInt(24);
    if (segments < 3 || segments > RecipeMaxSegments) {
        error = "a cylinder needs 3 to 256 segments";
        return false;
    }
    const std::string m = shape["Material"].asString();
    const Vec3 bottom{c[0], c[1], c[2]}, top{c[0], c[1], c[2] + height};
    for (int64_t i = 0; i < segments; ++i) {
        // Both angles come from the index, not from a running sum, so rounding does not build up.
        // With 4 segments, i = 1 spans a quarter turn to a half turn.
        const double a0 = 2.0 * RecipePi * double(i) / double(segments);
        const double a1 = 2.0 * RecipePi * double(i + 1) / double(segments);
        const Vec3 p0{c[0] + radius * std::cos(a0), c[1] + radius * std::sin(a0), c[2]};
        const Vec3 p1{c[0] + radius * std::cos(a1), c[1] + radius * std::sin(a1), c[2]};
        const Vec3 q0{p0.x, p0.y, top.z}, q1{p1.x, p1.y, top.z};
        // One side face and a slice of each end, the lower slice in reverse order so that it faces
        // down.
        mesh.quad(m, p0, p1, q1, q0);
        mesh.triangle(m, top, q0, q1);
        mesh.triangle(m, bottom, p1, p0);
    }
    return true;
}

} // namespace

namespace {

// Anything but a list counts as 0, which lets a Box or Cylinder go without a section;
// evalSection() refuses it where one is needed.
size_t recipePointCount(const Dom& points)
{
    return points.isArray() ? points.size() : 0;
}

} // namespace

bool ShapeRecipe::parse(const std::string& text, std::string& error)
{
    bool ok = false;
    // Read into a local and moved into the member at the very end, so a failed parse leaves the
    // earlier recipe as it was.
    Dom recipe = Dom::FromJson(text, &ok, &error);
    if (!ok)
        return false;
    if (!recipe.isObject() || !recipe["Shapes"].isArray()) {
        error = "a recipe is an object with a \"Shapes\" list";
        return false;
    }
    const size_t variables = recipe["Variables"].size() + recipe["Defaults"].size();
    if (variables > RecipeMaxVariables) {
        error = "the recipe has " + std::to_string(variables) + " defaults and variables, more than "
            + std::to_string(RecipeMaxVariables);
        return false;
    }
    size_t points = 0;
    // Checks one section against its own limit and also adds it to the recipe's total, which is
    // compared once everything is counted.
    auto section = [&](const Dom& list) {
        const size_t n = recipePointCount(list);
        points += n;
        if (n <= RecipeMaxSectionPoints)
            return true;
        error = "a section has " + std::to_string(n) + " points, more than " + std::to_string(RecipeMaxSectionPoints);
        return false;
    };
    for (const Dom& shape : recipe["Shapes"].array()) {
        // evaluate() relies on this check: it takes any type that is neither Box nor Extrusion as
        // a Cylinder.
        const std::string type = shape["Type"].asString();
        if (type != "Box" && type != "Extrusion" && type != "Cylinder") {
            error = "unknown shape type \"" + type + "\"";
            return false;
        }
        if (!section(shape["Section"]))
            return false;
    }
    for (const Dom& s : recipe["Sections"].array())
        if (!section(s["Points"]))
            return false;
    // A group counts its members and a single point counts 1, so one point plus a group of two
    // makes 3.
    for (const auto& point : recipe["RefPoints"].objects())
        points += point.second.isObject() ? point.second.size() : 1;
    if (points > RecipeMaxPoints) {
        error = "the recipe has " + std::to_string(points) + " points, more than " + std::to_string(RecipeMaxPoints);
        return false;
    }
    m_recipe = std::move(recipe);
    return true;
}

bool ShapeRecipe::evaluate(const std::map<std::string, double>& params, GeneratedShape& out, std::string& error,
                           bool withParameters) const
{
    // Clears whatever an earlier run left in the output, including its step count and box.
    out = GeneratedShape();
    Evaluator ev(params);
    // Values a placement may give but a size need not carry (a deck's length).
    for (const auto& fallback : m_recipe["Defaults"].objects())
        if (!params.count(fallback.first) && fallback.second.isNumber())
            ev.define(fallback.first, fallback.second.asDouble());
    // Each variable sees the defaults, the request's values and the variables handled before it,
    // so their order matters. Unlike a default, a variable is defined even when the request
    // carries the same name.
    for (const auto& variable : m_recipe["Variables"].objects()) {
        double value = 0.0;
        if (!ev.eval(variable.second, value, error)) {
            error = "variable " + variable.first + ": " + error;
            return false;
        }
        ev.define(variable.first, value);
    }
    // One builder serves all shapes, so the triangle cap covers the whole part and shapes of the
    // same material share one mesh part.
    MeshBuilder mesh(out);
    size_t index = 0;
    for (const Dom& shape : m_recipe["Shapes"].array()) {
        const std::string type = shape["Type"].asString();
        bool ok = false;
        if (type == "Box")
            ok = addBox(ev, shape, mesh, error);
        else if (type == "Extrusion")
            ok = addExtrusion(ev, shape, mesh, error);
        else
            ok = addCylinder(ev, shape, mesh, error);
        // Checked after each shape, so the error names the shape that went over the cap and the
        // rest are not built.
        if (ok && mesh.full()) {
            error = "the part has more than " + std::to_string(RecipeMaxTriangles) + " triangles";
            ok = false;
        }
        if (!ok) {
            error = "shape " + std::to_string(index) + " (" + type + "): " + error;
            return false;
        }
        ++index;
    }
    auto xyzValue = [](const double* xyz) {
        Dom p = Dom::Array();
        for (int i = 0; i < 3; ++i)
            p.append(Dom(xyz[i]));
        return p;
    };
    // Points by name, or groups of them by name ("SurfaceStructure": {"P1": ...}).
    // Names are unique (the reader keeps the last of a repeated one), so
    // members are appended, not looked up.
    auto evalPoints = [&](const Dom& points, Dom& into) {
        for (const auto& point : points.objects()) {
            if (point.second.isObject()) {
                Dom group = Dom::Object();
                for (const auto& inner : point.second.objects()) {
                    double xyz[3];
                    if (!ev.evalPoint(inner.second, 3, xyz, error)) {
                        error = "reference point " + point.first + "/" + inner.first + ": " + error;
                        return false;
                    }
                    group.objects().emplace_back(inner.first, xyzValue(xyz));
                }
                into.objects().emplace_back(point.first, std::move(group));
                continue;
            }
            double xyz[3];
            if (!ev.evalPoint(point.second, 3, xyz, error)) {
                error = "reference point " + point.first + ": " + error;
                return false;
            }
            into.objects().emplace_back(point.first, xyzValue(xyz));
        }
        return true;
    };
    if (!evalPoints(m_recipe["RefPoints"], out.refPoints))
        return false;
    // These outlines are returned as coordinates only; they add no triangles and keep the point
    // order of the recipe.
    for (const Dom& section : m_recipe["Sections"].array()) {
        std::vector<std::pair<double, double>> points;
        if (!evalSection(ev, section["Points"], points, error)) {
            error = "section " + section["Name"].asString() + ": " + error;
            return false;
        }
        Dom s = Dom::Object();
        s["Name"] = section["Name"].asString();
        // A section that does not say otherwise is taken as closed.
        s["Closed"] = section["Closed"].asBool(true);
        Dom& list = s["Points"].toArray();
        for (const auto& p : points) {
            Dom xy = Dom::Array();
            xy.append(Dom(p.first));
            xy.append(Dom(p.second));
            list.append(std::move(xy));
        }
        out.sections.append(std::move(s));
    }
    // Copying every value costs time and space, so it is done only on request. The result includes
    // the defaults and variables as well.
    if (withParameters)
        out.parameters = ev.values();
    // Adds the evaluator's lookups to the triangulation steps, so steps measures the whole work of
    // a successful run.
    out.steps += ev.lookups();
    return true;
}

} // namespace kvon::ParametricGenerator
