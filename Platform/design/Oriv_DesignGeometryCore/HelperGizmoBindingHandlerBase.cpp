#include "HelperGizmoBindingHandlerBase.h"

#include <Oriv_Platform/Properties/Property.h>

#include <QString>

#include <algorithm>

namespace kvon::DesignGeometry {

HelperGizmoBindingHandlerBase::HelperGizmoBindingHandlerBase(eHandlerType type, ePropertylevel level)
    : FeaturePropertyBindingHandlerBase(type, level)
{
}

HelperGizmoBindingHandlerBase::~HelperGizmoBindingHandlerBase() = default;

double HelperGizmoBindingHandlerBase::getHeightOffset(const Platform::Properties::Property& bindingProperty) const
{
    return bindingProperty.getValue()["HeightOffset"].asDouble(0.5);
}

float HelperGizmoBindingHandlerBase::getLineWidth(const Platform::Properties::Property& bindingProperty) const
{
    return static_cast<float>(bindingProperty.getValue()["LineWidth"].asDouble(1.0));
}

bool HelperGizmoBindingHandlerBase::getStyleFlag(const Platform::Properties::Property& bindingProperty) const
{
    return bindingProperty.getValue()["StyleFlag"].asBool(false);
}

Color HelperGizmoBindingHandlerBase::getColor(const Platform::Properties::Property& bindingProperty) const
{
    const Dom& color = bindingProperty.getValue()["Color"];
    if (!color.isArray() || color.size() < 3)
        return Color(0, 0, 0, 0);
    auto byte = [&color](size_t i, int fallback) {
        const double v = i < color.size() ? color[i].asDouble(fallback) : fallback;
        return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
    };
    return Color(byte(0, 0), byte(1, 0), byte(2, 0), byte(3, 255));
}

bool HelperGizmoBindingHandlerBase::isDashed(const Platform::Properties::Property& bindingProperty) const
{
    return bindingProperty.getValue()["Dashed"].asBool(false);
}

std::wstring HelperGizmoBindingHandlerBase::getSymbolPath(const Platform::Properties::Property& bindingProperty) const
{
    return QString::fromStdString(bindingProperty.getValue()["SymbolPath"].asString()).toStdWString();
}

std::string HelperGizmoBindingHandlerBase::getActionKey() const
{
    return handlerType() == HT_Markup ? std::string("MarkupGimzo") : std::string();
}

} // namespace kvon::DesignGeometry
