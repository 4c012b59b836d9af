// Writes the starter styles shipped in the local library
// (AppFolder/data/LocalLibrary): each style type a draw tool takes gets its
// default id ("Default/Facade") and a few plainly named styles, each a colour
// over the style cache's built-in default of the type. The materials are
// textures this tool paints from seeded noise (SharedAssets/Textures/), so
// each run writes the same pictures; the default street's roadway is asphalt.
// The 3-D model styles (a tree, a street light) place low-poly models this
// tool also writes, as Wavefront OBJ files with their materials, into the
// library's shared assets. Run by hand after changing the tables
// (OrivStarterStyles AppFolder/data/LocalLibrary); its output is committed.

#include <Styles/InstancedModelStyle.h>
#include <Styles/Style.h>
#include <Styles/StyleCache.h>

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace kvon;

namespace {

struct StarterStyle {
    const wchar_t* id;
    const char* color; // "RRGGBB"
    int tracks = 0;    // a railway's tracks; 0: the default's
    const char* texture = nullptr; // a material's texture (StarterTexture's name)
    double metres = 0.0;           // the ground one repetition of it covers
};

struct StarterType {
    const wchar_t* typeName;
    std::vector<StarterStyle> styles;
};

// The first entry of each type is its default id.
const std::vector<StarterType> kStarterTypes = {
    {L"Facade", {{L"Default/Facade", "B4643C"}, {L"Facade/Red Brick", "A5372B"}, {L"Facade/Sandstone", "D8C08A"},
                 {L"Facade/Grey Concrete", "9A9A96"}, {L"Facade/White Render", "EDEBE4"}}},
    {L"Coverage", {{L"Default/Coverage", "7FAF5A"}, {L"Coverage/Grass", "5E9E3A"}, {L"Coverage/Gravel", "B3A993"},
                   {L"Coverage/Paving", "8C8C8C"}, {L"Coverage/Sand", "E3D29B"},
                   // The style the watershed import gives its features.
                   {L"Watershed/Blue", "3C78D8"}}},
    {L"WaterArea", {{L"Default/WaterArea", "4675A8"}, {L"WaterArea/Lake", "2F6DB5"}, {L"WaterArea/River", "3C8DA8"},
                    {L"WaterArea/Pond", "4C9A7E"}}},
    {L"Street", {{L"Default/Street", "7F7F7F"}, {L"Street/Asphalt", "3F3F42"}, {L"Street/Concrete", "B8B5AD"},
                 {L"Street/Red Asphalt", "8E3B32"}}},
    {L"Railway", {{L"Default/Railway", "6B5B4B"}, {L"Railway/Ballast Grey", "8A8780"},
                  {L"Railway/Ballast Brown", "7A5A3A"}, {L"Railway/Double Track", "8A8780", 2}}},
    {L"Barrier", {{L"Default/Barrier", "909090"}, {L"Barrier/Concrete Wall", "B0ADA5"},
                  {L"Barrier/Green Fence", "3E7A3A"}, {L"Barrier/Timber Fence", "8B5A2B"}}},
    {L"Pipeline", {{L"Default/Pipeline", "5A6E8C"}, {L"Pipeline/Water Blue", "2A64C8"},
                   {L"Pipeline/Sewer Brown", "7A4E2A"}, {L"Pipeline/Gas Yellow", "E0B400"}}},
    {L"PipeConnector", {{L"Default/PipeConnector", "5A6E8C"}, {L"PipeConnector/Water Blue", "2A64C8"},
                        {L"PipeConnector/Sewer Brown", "7A4E2A"}}},
    {L"Area of Interest", {{L"Default/Area of Interest", "FFD24A"}, {L"Area of Interest/Blue", "3C78D8"},
                           {L"Area of Interest/Orange", "F08C28"}}},
    // Materials dropped on faces: a building pad's grading, a building's roof.
    {L"Material", {{L"Default/Material", "8C8C8C", 0, "Concrete", 2.0}, {L"Material/Grass", "5E9E3A", 0, "Grass", 3.0},
                   {L"Material/Gravel", "B3A993", 0, "Gravel", 2.0}, {L"Material/Concrete", "B8B5AD", 0, "Concrete", 2.0},
                   {L"Material/Rock", "6E6A64", 0, "Rock", 4.0},
                   // The default street's roadway.
                   {L"Material/Asphalt", "3F3F42", 0, "Asphalt", 4.0}}},
    {L"LinearFeature", {{L"Default/LinearFeature", "D03030"}, {L"LinearFeature/Red", "D03030"},
                        {L"LinearFeature/Blue", "3050D0"}, {L"LinearFeature/Black", "202020"}}},
};

// Low-poly models in metres, z up, standing on their origin.
struct StarterSolid {
    const char* material;
    std::vector<Vec3d> corners;
    std::vector<std::array<int, 3>> faces; // counter-clockwise seen from outside
};

struct StarterModel {
    const wchar_t* id;    // the style
    const char* file;     // under SharedAssets/, without extension; no blanks (an OBJ's mtllib)
    const char* picture;  // the gallery colour, "RRGGBB"
    std::vector<std::pair<const char*, const char*>> materials; // name, "r g b"
    std::vector<StarterSolid> (*solids)();
    // Where it stands on its point: a tree on the middle of its footprint,
    // a street light on its pole (its arm reaches out beside it).
    InstancedModelStyle::AnchorType anchor = InstancedModelStyle::Center2D;
};

// An upright prism of `sides` around (x, y) from z0 to z1.
StarterSolid starterPrism(const char* material, double x, double y, double radius, double z0, double z1, int sides)
{
    StarterSolid s{material, {}, {}};
    for (int i = 0; i < sides; ++i) {
        const double a = 2.0 * M_PI * i / sides;
        s.corners.push_back(Vec3d(x + radius * std::cos(a), y + radius * std::sin(a), z0));
        s.corners.push_back(Vec3d(x + radius * std::cos(a), y + radius * std::sin(a), z1));
    }
    for (int i = 0; i < sides; ++i) {
        const int b0 = 2 * i, t0 = 2 * i + 1, b1 = 2 * ((i + 1) % sides), t1 = b1 + 1;
        s.faces.push_back({b0, b1, t1});
        s.faces.push_back({b0, t1, t0});
    }
    for (int i = 1; i + 1 < sides; ++i) {
        s.faces.push_back({0, 2 * (i + 1), 2 * i});         // bottom, facing down
        s.faces.push_back({1, 2 * i + 1, 2 * (i + 1) + 1}); // top, facing up
    }
    return s;
}

// A box between two corners.
StarterSolid starterBox(const char* material, const Vec3d& lo, const Vec3d& hi)
{
    StarterSolid s{material, {}, {}};
    for (int c = 0; c < 8; ++c)
        s.corners.push_back(Vec3d(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z));
    s.faces = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
               {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    return s;
}

// A sphere of radius r at c: an icosahedron with each face cut in four.
StarterSolid starterSphere(const char* material, const Vec3d& c, double r)
{
    const double t = (1.0 + std::sqrt(5.0)) / 2.0;
    std::vector<Vec3d> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9}, {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8}, {3, 8, 9},
                                         {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    std::vector<std::array<int, 3>> split;
    std::map<std::pair<int, int>, int> middles;
    const auto middle = [&](int a, int b) {
        const auto key = std::make_pair(std::min(a, b), std::max(a, b));
        const auto it = middles.find(key);
        if (it != middles.end())
            return it->second;
        v.push_back((v[size_t(a)] + v[size_t(b)]) * 0.5);
        return middles[key] = int(v.size() - 1);
    };
    for (const auto& face : f) {
        const int ab = middle(face[0], face[1]), bc = middle(face[1], face[2]), ca = middle(face[2], face[0]);
        split.insert(split.end(), {{face[0], ab, ca}, {face[1], bc, ab}, {face[2], ca, bc}, {ab, bc, ca}});
    }
    StarterSolid s{material, {}, std::move(split)};
    for (const Vec3d& p : v)
        s.corners.push_back(c + p * (r / p.length()));
    return s;
}

std::vector<StarterSolid> starterTree()
{
    // A trunk of 2.4 m and a crown 4.4 m across reaching 6.2 m up.
    return {starterPrism("Bark", 0, 0, 0.18, 0.0, 2.4, 6), starterSphere("Leaves", Vec3d(0, 0, 4.0), 2.2)};
}

std::vector<StarterSolid> starterStreetLight()
{
    // A 6 m pole, an arm reaching 1.4 m out along y and the lamp under its
    // end: along a road a decoration's y points across it, so a light on
    // the road's right reaches over the road.
    return {starterPrism("Steel", 0, 0, 0.08, 0.0, 6.0, 8), starterBox("Steel", Vec3d(-0.04, 0.0, 5.88), Vec3d(0.04, 1.45, 5.96)),
            starterBox("Lamp", Vec3d(-0.14, 1.05, 5.72), Vec3d(0.14, 1.55, 5.88))};
}

const std::vector<StarterModel> kStarterModels = {
    {L"3D Model/Trees/Broadleaf Tree", "Models/Trees/BroadleafTree", "3E7A30",
     {{"Bark", "0.40 0.27 0.14"}, {"Leaves", "0.22 0.50 0.17"}}, starterTree},
    {L"3D Model/Street Furniture/Street Light", "Models/StreetFurniture/StreetLight", "8A8F96",
     {{"Steel", "0.52 0.55 0.58"}, {"Lamp", "0.98 0.92 0.65"}}, starterStreetLight, InstancedModelStyle::LocalOrigin},
};

bool starterWrite(const QString& path, const QByteArray& bytes);

bool starterWriteModel(const QString& root, const StarterModel& model)
{
    const QString base = root + QStringLiteral("/SharedAssets/") + QString::fromUtf8(model.file);
    const QString name = QFileInfo(base).fileName();
    std::string mtl = "# Our own materials of " + name.toStdString() + "\n";
    for (const auto& [material, rgb] : model.materials)
        mtl += std::string("newmtl ") + material + "\nKd " + rgb + "\n";
    std::string obj = "# " + name.toStdString() + ": a low-poly model of our own, metres, z up\nmtllib "
                      + name.toStdString() + ".mtl\n";
    int first = 1;
    for (const StarterSolid& solid : model.solids()) {
        char line[128];
        for (const Vec3d& p : solid.corners) {
            std::snprintf(line, sizeof line, "v %.4f %.4f %.4f\n", p.x, p.y, p.z);
            obj += line;
        }
        obj += std::string("usemtl ") + solid.material + "\n";
        for (const auto& f : solid.faces) {
            std::snprintf(line, sizeof line, "f %d %d %d\n", first + f[0], first + f[1], first + f[2]);
            obj += line;
        }
        first += int(solid.corners.size());
    }
    return starterWrite(base + QStringLiteral(".mtl"), QByteArray::fromStdString(mtl))
           && starterWrite(base + QStringLiteral(".obj"), QByteArray::fromStdString(obj));
}

bool starterWriteModelStyle(const QString& root, const StarterModel& model)
{
    InstancedModelStyle style;
    style.uri = QString::fromUtf8(model.file).toStdWString() + L".obj";
    // Drawn coarser from 150 m, twice.
    style.anchorType = model.anchor;
    style.modelHandling = InstancedModelStyle::Convert(ModelRenderFlags::UseLod);
    style.lodDistance = 150.0;
    style.lodLevelCount = 2;
    style.setID(model.id);
    Dom item;
    style.toPraxItem(model.id, item);
    const QString base = root + QStringLiteral("/Styles/") + QString::fromWCharArray(model.id);
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(QColor(QStringLiteral("#") + QLatin1String(model.picture)));
    QSaveFile png(base + QStringLiteral(".png"));
    if (!QDir().mkpath(QFileInfo(base).absolutePath()) || !png.open(QIODevice::WriteOnly)
        || !picture.save(&png, "PNG") || !png.commit())
        return false;
    return starterWriteModel(root, model)
           && starterWrite(base + QStringLiteral(".PraxItem"), QByteArray::fromStdString(item.ToJson("\t", "\r\n")));
}

// Seamless noise: white noise smoothed over `radius` pixels, wrapping at
// the edges so the picture repeats without a seam; values about 0 to 1.
std::vector<float> starterNoise(int size, int radius, std::mt19937& random)
{
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    std::vector<float> noise(size_t(size) * size);
    for (float& v : noise)
        v = uniform(random);
    for (int pass = 0; pass < 2 && radius > 0; ++pass) {
        std::vector<float> smooth(noise.size());
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float sum = 0.0f;
                for (int k = -radius; k <= radius; ++k)
                    sum += pass == 0 ? noise[size_t(y) * size + size_t((x + k + size) % size)]
                                     : noise[size_t((y + k + size) % size) * size + size_t(x)];
                smooth[size_t(y) * size + size_t(x)] = sum / float(2 * radius + 1);
            }
        noise.swap(smooth);
    }
    // Smoothing narrows the spread: stretch it back around the mean.
    const auto [lo, hi] = std::minmax_element(noise.begin(), noise.end());
    const float low = *lo, span = std::max(1e-6f, *hi - *lo);
    for (float& v : noise)
        v = (v - low) / span;
    return noise;
}

// A material's picture: a base colour varied by noise at a few scales.
QImage starterTexture(const std::string& name)
{
    constexpr int size = 128;
    std::mt19937 random(uint32_t(std::hash<std::string>()(name) & 0xFFFFFFFFu) ^ 0x5EEDu);
    const std::vector<float> fine = starterNoise(size, 0, random), grain = starterNoise(size, 1, random),
                             broad = starterNoise(size, 6, random);
    struct Look {
        int r, g, b;
        float fine, grain, broad; // how far each scale moves the brightness
    };
    Look look{128, 128, 128, 0.1f, 0.1f, 0.1f};
    if (name == "Asphalt")
        look = {62, 62, 66, 0.55f, 0.25f, 0.15f};
    else if (name == "Grass")
        look = {86, 140, 56, 0.25f, 0.45f, 0.3f};
    else if (name == "Concrete")
        look = {184, 181, 173, 0.12f, 0.12f, 0.12f};
    else if (name == "Gravel")
        look = {179, 169, 147, 0.2f, 0.7f, 0.15f};
    else if (name == "Rock")
        look = {110, 106, 100, 0.15f, 0.35f, 0.55f};
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const size_t i = size_t(y) * size + size_t(x);
            float k = 1.0f + look.fine * (fine[i] - 0.5f) + look.grain * (grain[i] - 0.5f) + look.broad * (broad[i] - 0.5f);
            // Asphalt shows light stones of its aggregate here and there.
            if (name == "Asphalt" && fine[i] > 0.985f)
                k += 0.8f;
            const auto channel = [k](int c) { return std::clamp(int(std::lround(c * k)), 0, 255); };
            image.setPixel(x, y, qRgb(channel(look.r), channel(look.g), channel(look.b)));
        }
    return image;
}

bool starterEndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Members that take a material or a colour: every one of them takes the
// style's colour, so the feature shows in it whatever part is drawn.
bool starterIsColorMember(const std::string& key)
{
    return key == "fillStyle" || key == "tube" || key == "cap" || starterEndsWith(key, "Material");
}

void starterPaint(Dom& body, const std::string& color)
{
    if (body.isArray()) {
        for (size_t i = 0; i < body.size(); ++i)
            starterPaint(body[i], color);
        return;
    }
    if (!body.isObject())
        return;
    for (auto& member : body.objects()) {
        Dom& value = member.second;
        if (member.first == "materialGroup" && value.isString()) {
            // An inline group ("{...}"): its roadway and default take the colour.
            Dom group = Dom::FromJson(value.asString());
            if (group.isObject()) {
                group["defaultMaterial"] = color;
                for (const char* main : {"Roadway", "Ballast", "Railbed"})
                    if (group["mappings"].isObject() && group["mappings"][main].isString())
                        group["mappings"][main] = color;
                value = group.ToJson(" ", " ");
            }
        } else if (starterIsColorMember(member.first) && value.isString()) {
            value = color;
        } else if (member.first == "materials" && value.isObject()) {
            // Each face or part of the feature.
            for (auto& face : value.objects())
                if (face.second.isString())
                    face.second = color;
        } else {
            starterPaint(value, color);
        }
    }
}

bool starterWrite(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool starterWriteStyle(const QString& root, const StyleCache& cache, const StarterType& type,
                       const StarterStyle& entry)
{
    const StyleType styleType = Style::GetType(type.typeName);
    const Style* base = cache.getStyle(std::wstring(), styleType, true);
    if (!base) {
        std::fprintf(stderr, "no built-in default for %ls\n", type.typeName);
        return false;
    }
    Dom body;
    base->to(body);
    const std::string color = std::string("x") + entry.color + "FF";
    starterPaint(body, color);
    // A material is its colour, or its texture over that many metres.
    if (styleType == Style::GetType(L"Material") && entry.texture) {
        body["uri"] = std::string("Textures/") + entry.texture + ".png";
        Dom& params = body["texParams"];
        params["size"][0] = entry.metres;
        params["size"][1] = entry.metres;
        body.remove("ambient");
    } else if (styleType == Style::GetType(L"Material")) {
        body["uri"] = color;
        body["ambient"] = color;
    }
    // The default street's roadway and junctions are asphalt.
    if (entry.id == std::wstring(L"Default/Street")) {
        Dom group = Dom::FromJson(body["materialGroup"].asString());
        if (group.isObject() && group["mappings"].isObject()) {
            group["mappings"]["Roadway"] = "Material/Asphalt";
            group["mappings"]["Intersection"] = "Material/Asphalt";
            body["materialGroup"] = group.ToJson(" ", " ");
        }
    }
    if (entry.tracks > 0)
        body["geometry"]["track"]["count"] = int64_t(entry.tracks);
    // A facade is read only with a theme and its layouts: the built-in
    // theme, inline, and no layouts of its own.
    if (type.typeName == std::wstring(L"Facade")) {
        Dom theme;
        if (const Style* builtIn = cache.getStyle(std::wstring(), Style::GetType(L"FacadeTheme"), true))
            builtIn->to(theme);
        if (body["theme"].asString().empty())
            body["theme"] = theme.ToJson(" ", " ");
        if (!body["layouts"].isArray())
            body["layouts"] = Dom::Array();
    }
    std::unique_ptr<Style> style = Style::CreateDefault(styleType);
    if (!style || !style->from(body)) {
        std::fprintf(stderr, "cannot build %ls\n", entry.id);
        return false;
    }
    Dom item;
    style->toPraxItem(entry.id, item);
    const QString base_ = root + QStringLiteral("/Styles/") + QString::fromWCharArray(entry.id);
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(QColor(QStringLiteral("#") + QLatin1String(entry.color)));
    if (entry.texture) {
        const QImage texture = starterTexture(entry.texture);
        const QString file = root + QStringLiteral("/SharedAssets/Textures/") + QLatin1String(entry.texture)
                             + QStringLiteral(".png");
        QSaveFile out(file);
        if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !out.open(QIODevice::WriteOnly)
            || !texture.save(&out, "PNG") || !out.commit())
            return false;
        picture = texture.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QSaveFile png(base_ + QStringLiteral(".png"));
    if (!QDir().mkpath(QFileInfo(base_).absolutePath()) || !png.open(QIODevice::WriteOnly)
        || !picture.save(&png, "PNG") || !png.commit())
        return false;
    return starterWrite(base_ + QStringLiteral(".PraxItem"), QByteArray::fromStdString(item.ToJson("\t", "\r\n")));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <library folder>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    StyleCache cache{std::wstring()};
    int written = 0;
    for (const StarterType& type : kStarterTypes)
        for (const StarterStyle& entry : type.styles) {
            if (!starterWriteStyle(root, cache, type, entry)) {
                std::fprintf(stderr, "failed: %ls\n", entry.id);
                return 1;
            }
            ++written;
        }
    for (const StarterModel& model : kStarterModels) {
        if (!starterWriteModelStyle(root, model)) {
            std::fprintf(stderr, "failed: %ls\n", model.id);
            return 1;
        }
        ++written;
    }
    std::printf("%d styles written under %s/Styles\n", written, argv[1]);
    return 0;
}
