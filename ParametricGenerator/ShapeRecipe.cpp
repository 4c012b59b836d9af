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
constexpr int RecipeMaxSegments = 256;

class Evaluator {
public:
    explicit Evaluator(const std::map<std::string, double>& params) : m_values(params) {}

    void define(const std::string& name, double value) { m_values[name] = value; }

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
        if (!ExpressionEvaluator(m_values).evaluate(expr.asString(), value, error))
            return false;
        if (!std::isfinite(value) || std::fabs(value) > RecipeMaxDimension) {
            error = "\"" + expr.asString() + "\" gives no usable value";
            return false;
        }
        return true;
    }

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

    const std::map<std::string, double>& values() const { return m_values; }

private:
    std::map<std::string, double> m_values;
};

struct Vec3 {
    double x, y, z;
};

Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 cross(const Vec3& a, const Vec3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

class MeshBuilder {
public:
    explicit MeshBuilder(GeneratedShape& out) : m_out(out) {}

    void triangle(const std::string& material, const Vec3& a, const Vec3& b, const Vec3& c)
    {
        Vec3 n = cross(b - a, c - a);
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (len <= 0.0)
            return; // degenerate: nothing to draw
        n = {n.x / len, n.y / len, n.z / len};
        MeshPart& part = partFor(material);
        for (const Vec3* v : {&a, &b, &c}) {
            part.triangles.push_back(static_cast<uint32_t>(part.positions.size() / 3));
            part.positions.insert(part.positions.end(), {float(v->x), float(v->y), float(v->z)});
            part.normals.insert(part.normals.end(), {float(n.x), float(n.y), float(n.z)});
            grow(*v);
        }
    }

    void quad(const std::string& material, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d)
    {
        triangle(material, a, b, c);
        triangle(material, a, c, d);
    }

private:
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
            m_out.min[i] = m_out.hasBox ? std::min(m_out.min[i], c[i]) : c[i];
            m_out.max[i] = m_out.hasBox ? std::max(m_out.max[i], c[i]) : c[i];
        }
        m_out.hasBox = true;
    }

    GeneratedShape& m_out;
};

double signedArea(const std::vector<std::pair<double, double>>& p)
{
    double a = 0.0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += p[j].first * p[i].second - p[i].first * p[j].second;
    return a / 2.0;
}

// Ear clipping of a simple counter-clockwise polygon; indices into `p`.
std::vector<size_t> triangulate(const std::vector<std::pair<double, double>>& p)
{
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        idx[i] = i;
    std::vector<size_t> tris;
    auto crossAt = [&](size_t a, size_t b, size_t c) {
        return (p[b].first - p[a].first) * (p[c].second - p[a].second)
            - (p[b].second - p[a].second) * (p[c].first - p[a].first);
    };
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            const size_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            if (crossAt(a, b, c) <= 0.0)
                continue; // reflex corner
            bool inside = false;
            for (size_t k : idx) {
                if (k == a || k == b || k == c)
                    continue;
                if (crossAt(a, b, k) >= 0.0 && crossAt(b, c, k) >= 0.0 && crossAt(c, a, k) >= 0.0) {
                    inside = true;
                    break;
                }
            }
            if (inside)
                continue;
            tris.insert(tris.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped)
            break;
    }
    if (idx.size() == 3)
        tris.insert(tris.end(), {idx[0], idx[1], idx[2]});
    return tris;
}

bool addBox(Evaluator& ev, const Dom& shape, MeshBuilder& mesh, std::string& error)
{
    double lo[3], hi[3];
    if (!ev.evalPoint(shape["Min"], 3, lo, error) || !ev.evalPoint(shape["Max"], 3, hi, error))
        return false;
    for (int i = 0; i < 3; ++i)
        if (lo[i] > hi[i])
            std::swap(lo[i], hi[i]);
    const std::string m = shape["Material"].asString();
    const Vec3 v[8] = {{lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]}, {hi[0], hi[1], lo[2]}, {lo[0], hi[1], lo[2]},
                       {lo[0], lo[1], hi[2]}, {hi[0], lo[1], hi[2]}, {hi[0], hi[1], hi[2]}, {lo[0], hi[1], hi[2]}};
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
    if (signedArea(sec) < 0.0)
        std::reverse(sec.begin(), sec.end());
    const std::string m = shape["Material"].asString();
    auto at = [&](size_t i, double x) { return Vec3{x, sec[i].first, sec[i].second}; };
    for (size_t i = 0; i < sec.size(); ++i) {
        const size_t j = (i + 1) % sec.size();
        mesh.quad(m, at(i, 0.0), at(j, 0.0), at(j, length), at(i, length));
    }
    const std::vector<size_t> caps = triangulate(sec);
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
    const int64_t segments = shape["Segments"].asInt(24);
    if (segments < 3 || segments > RecipeMaxSegments) {
        error = "a cylinder needs 3 to 256 segments";
        return false;
    }
    const std::string m = shape["Material"].asString();
    const Vec3 bottom{c[0], c[1], c[2]}, top{c[0], c[1], c[2] + height};
    for (int64_t i = 0; i < segments; ++i) {
        const double a0 = 2.0 * RecipePi * double(i) / double(segments);
        const double a1 = 2.0 * RecipePi * double(i + 1) / double(segments);
        const Vec3 p0{c[0] + radius * std::cos(a0), c[1] + radius * std::sin(a0), c[2]};
        const Vec3 p1{c[0] + radius * std::cos(a1), c[1] + radius * std::sin(a1), c[2]};
        const Vec3 q0{p0.x, p0.y, top.z}, q1{p1.x, p1.y, top.z};
        mesh.quad(m, p0, p1, q1, q0);
        mesh.triangle(m, top, q0, q1);
        mesh.triangle(m, bottom, p1, p0);
    }
    return true;
}

} // namespace

bool ShapeRecipe::parse(const std::string& text, std::string& error)
{
    bool ok = false;
    Dom recipe = Dom::FromJson(text, &ok, &error);
    if (!ok)
        return false;
    if (!recipe.isObject() || !recipe["Shapes"].isArray()) {
        error = "a recipe is an object with a \"Shapes\" list";
        return false;
    }
    for (const Dom& shape : recipe["Shapes"].array()) {
        const std::string type = shape["Type"].asString();
        if (type != "Box" && type != "Extrusion" && type != "Cylinder") {
            error = "unknown shape type \"" + type + "\"";
            return false;
        }
    }
    m_recipe = std::move(recipe);
    return true;
}

bool ShapeRecipe::evaluate(const std::map<std::string, double>& params, GeneratedShape& out, std::string& error) const
{
    out = GeneratedShape();
    // Values a placement may give but a size need not carry (a deck's length).
    std::map<std::string, double> values = params;
    for (const auto& fallback : m_recipe["Defaults"].objects())
        if (!values.count(fallback.first) && fallback.second.isNumber())
            values[fallback.first] = fallback.second.asDouble();
    Evaluator ev(values);
    for (const auto& variable : m_recipe["Variables"].objects()) {
        double value = 0.0;
        if (!ev.eval(variable.second, value, error)) {
            error = "variable " + variable.first + ": " + error;
            return false;
        }
        ev.define(variable.first, value);
    }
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
        if (!ok) {
            error = "shape " + std::to_string(index) + " (" + type + "): " + error;
            return false;
        }
        ++index;
    }
    // Points by name, or groups of them by name ("SurfaceStructure": {"P1": ...}).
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
                    Dom& p = group[inner.first];
                    for (double v : xyz)
                        p.append(Dom(v));
                }
                into[point.first] = std::move(group);
                continue;
            }
            double xyz[3];
            if (!ev.evalPoint(point.second, 3, xyz, error)) {
                error = "reference point " + point.first + ": " + error;
                return false;
            }
            Dom& p = into[point.first];
            for (double v : xyz)
                p.append(Dom(v));
        }
        return true;
    };
    if (!evalPoints(m_recipe["RefPoints"], out.refPoints))
        return false;
    for (const Dom& section : m_recipe["Sections"].array()) {
        std::vector<std::pair<double, double>> points;
        if (!evalSection(ev, section["Points"], points, error)) {
            error = "section " + section["Name"].asString() + ": " + error;
            return false;
        }
        Dom s = Dom::Object();
        s["Name"] = section["Name"].asString();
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
    for (const auto& value : ev.values())
        out.parameters[value.first] = value.second;
    return true;
}

} // namespace kvon::ParametricGenerator
