#include "InstancedModelStyle.h"

#include <Styles/StyleFieldTable.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/PathResolver.h>
#include <Oriv_Platform/ModelPaths.h>

#include <cmath>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

const char* const kInstancedAnchorNames[] = {"LocalOrigin", "Center2D", "Center3D", "LowerLeftFront"};

Mat<4, double> instancedRotation(int axis, double degrees)
{
    Mat<4, double> r;
    if (degrees == 0.0)
        return r;
    const double a = degrees * 0.017453292519943295;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const int i = (axis + 1) % 3;
    const int j = (axis + 2) % 3;
    r(i, i) = c;
    r(i, j) = -s;
    r(j, i) = s;
    r(j, j) = c;
    return r;
}

} // namespace

namespace {

const sf::FieldTable<InstancedModelStyle::Transform>& instancedTransformFields()
{
    using T = InstancedModelStyle::Transform;
    static const sf::FieldTable<T> fields = sf::FieldTable<T>()
                                                .vec("translation", &T::translation)
                                                .vec("scaling", &T::scaling)
                                                .vec("rotation", &T::rotation);
    return fields;
}

const sf::FieldTable<InstancedModelStyle>& instancedModelFields()
{
    using I = InstancedModelStyle;
    using Fields = sf::FieldTable<I>;
    static const Fields fields =
        Fields()
            .text("uri", &I::uri)
            .add(
                [](const Dom& body, I& style) {
                    const std::string anchor = body["anchorType"].asString();
                    style.anchorType = I::LocalOrigin;
                    for (int i = 0; i < 4; ++i)
                        if (anchor == kInstancedAnchorNames[i])
                            style.anchorType = I::AnchorType(i);
                },
                [](Dom& body, const I& style) {
                    const int anchor = int(style.anchorType);
                    body["anchorType"] = kInstancedAnchorNames[anchor >= 0 && anchor < 4 ? anchor : 0];
                })
            .part("transform", &I::transform)
            .part("flags", &I::flags)
            .group("renderFlags",
                   Fields()
                       .add(
                           [](const Dom& render, I& style) {
                               style.modelHandling = I::ExtendedModelHandling(int32_t(render["modelHandling"].asInt(1)));
                           },
                           [](Dom& render, const I& style) { render["modelHandling"] = int(style.modelHandling); })
                       .number("lodDistance", &I::lodDistance)
                       .whole("lodLevelCount", &I::lodLevelCount)
                       .list(
                           "customLodModels", &I::customLodModels,
                           [](std::wstring& model, const Dom& value) { model = sf::text(value); },
                           [](const std::wstring& model, Dom& value) { value = Dom(sf::utf8(model)); }));
    return fields;
}

} // namespace

InstancedModelStyle::~InstancedModelStyle() = default;

bool InstancedModelStyle::Transform::from(const Dom& body)
{
    instancedTransformFields().read(body, *this);
    return true;
}

void InstancedModelStyle::Transform::to(Dom& body) const
{
    instancedTransformFields().write(body, *this);
}

Mat<4, double> InstancedModelStyle::Transform::matrix() const
{
    Mat<4, double> t;
    t(0, 3) = translation.x;
    t(1, 3) = translation.y;
    t(2, 3) = translation.z;
    Mat<4, double> s;
    s(0, 0) = scaling.x;
    s(1, 1) = scaling.y;
    s(2, 2) = scaling.z;
    return t * instancedRotation(0, rotation.x) * instancedRotation(1, rotation.y)
           * instancedRotation(2, rotation.z) * s;
}

bool InstancedModelStyle::from(const Dom& body)
{
    if (!Style::from(body))
        return false;
    uri = sf::text(body["uri"]);
    if (uri.empty())
        return false;
    instancedModelFields().read(body, *this);
    return true;
}

void InstancedModelStyle::to(Dom& body) const
{
    Style::to(body);
    instancedModelFields().write(body, *this);
}

std::wstring InstancedModelStyle::DeriveRelSffPath() const
{
    if (uri.empty())
        return std::wstring();
    if (File::IsExtensionName(uri, L".sff", true))
        return uri;
    return std::wstring(UNVER_CONTENT_STYLES_PATH) + getID() + L".style/Model.sff";
}

ModelRenderFlags InstancedModelStyle::renderFlags() const
{
    ModelRenderFlags out;
    out.modelHandling = modelHandling == CustomLodModels ? ModelRenderFlags::UseLod
                                                         : ModelRenderFlags::ModelHandling(int32_t(modelHandling));
    out.lodDistance = lodDistance;
    out.lodLevelCount = lodLevelCount;
    return out;
}

void InstancedModelStyle::referencedResources(const StyleReportCallback& visitor) const
{
    if (!visitor)
        return;
    if (!uri.empty())
        visitor(uri.c_str());
    const std::wstring derived = DeriveRelSffPath();
    if (derived != uri)
        visitor(derived.c_str());
    if (isCustomLod())
        for (const std::wstring& model : customLodModels)
            if (!visitor(model.c_str()))
                break;
}

bool InstancedModelStyle::readyToUse(const StyleCache* cache, const PathResolver* resolver, const StyleReportCallback& callback) const
{
    bool ok = true;
    if (uri.empty()) {
        sf::report(callback, L"Missing model uri.");
        ok = false;
    } else if (cache && resolver && resolver->resolve(uri).empty()) {
        sf::report(callback, L"Invalid model file.");
        ok = false;
    }
    // A NaN scale counts as zero.
    const Vec<3, double>& scale = transform.scaling;
    const int zeros = int(!(scale.x < 0 || scale.x > 0)) + int(!(scale.y < 0 || scale.y > 0))
                      + int(!(scale.z < 0 || scale.z > 0));
    if (zeros >= 2) {
        sf::report(callback, L"Invalid scaling.");
        return false;
    }
    return ok;
}

} // namespace kvon
