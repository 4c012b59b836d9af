#include "MultiAnnotationUiHandler.h"

#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/VisibilityController.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Visualization/ICanvas.h>

#include <Oriv_DesignGeometryCore/PointList.h>

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace kvon {
namespace DesignGeometry {

namespace {

struct MauhRange {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
};

MauhRange mauhRange(const Dom& value)
{
    MauhRange range;
    if (value.isArray() && value.size() == 2 && value[0].isNumber() && value[1].isNumber()) {
        range.low = value[0].asDouble();
        range.high = value[1].asDouble();
    }
    return range;
}

std::vector<Vec3d> mauhPoints(const Dom& item)
{
    return PointListFromDom(item["_annoPts"]);
}

} // namespace

MultiAnnotationUiHandler::MultiAnnotationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                                   std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
    m_visibilityController = std::make_shared<VisibilityController>(this, planViewOfTool());
}

MultiAnnotationUiHandler::~MultiAnnotationUiHandler()
{
    clearAll();
    stopFollowingAll();
    m_visibilityController.reset();
}

std::wstring MultiAnnotationUiHandler::itemText(const Dom& item, const AnnoStyleRecord& style, bool nanRule) const
{
    const QString prefix = QCoreApplication::translate("kvon::CDG", item["_prefix"].asString().c_str());
    const double value = item["_value"].asDouble(0.0);
    if (nanRule && item["_value"].isNumber() && std::isnan(value))
        return Utf8ToW(prefix.toStdString());
    const QString suffix = QCoreApplication::translate("kvon::CDG", item["_suffix"].asString().c_str());
    return Utf8ToW(prefix.toStdString() + formatUnitValue(static_cast<UnitType>(style.unitType), value, true)
                   + suffix.toStdString());
}

void MultiAnnotationUiHandler::createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property)
{
    AnnoAPI* api = annoApi();
    if (!bindingProperty || !property || !api)
        return;
    const std::string name = property->getName();
    const auto existing = m_annotations.find(name);
    if (existing != m_annotations.end() && !existing->second.empty())
        return;
    AnnoStyleRecord style;
    if (!readAnnoStyle(*bindingProperty, style))
        return;
    const auto binding = getBindingHandler(*bindingProperty, *property);
    AnnoConfig config;
    config.style = static_cast<int>(style.annoInfo["_style"].asInt(0));
    std::vector<AnnoID> ids;
    const Dom& groups = bindingProperty->getValue();
    for (size_t g = 0; groups.isArray() && g < groups.size(); ++g) {
        const Dom& group = groups[g];
        config.integerSetting = binding && binding->getElementType(*bindingProperty) == 2 ? 1 : 0;
        const MauhRange range = mauhRange(group["_lodCameraDistanceRangeBox"]);
        config.rangeMin = range.low;
        config.rangeMax = range.high;
        const int groupStyle = static_cast<int>(group["_styleId"].asInt(0));
        if (AnnoConfig::IsValidAnnoStyle(groupStyle))
            config.style = groupStyle;
        const Dom& items = group["_vecAnnoData"];
        for (size_t i = 0; items.isArray() && i < items.size(); ++i) {
            const std::vector<Vec3d> world = local2World(mauhPoints(items[i]), false);
            if (world.empty())
                continue;
            const AnnoID id = world.size() == 1 ? api->addAnno(config, world.front())
                                                : api->addAnno(config, world.front(), world.back(), false);
            if (world.size() > 2)
                api->updatePosition(id, world);
            api->updateContent(id, itemText(items[i], style, true));
            ids.push_back(id);
        }
    }
    m_annotations[name] = ids;
    m_visibilityController->setViewBasedVisibility(name, style.viewDirection);
    followChanges(property);
    FeaturePropertyUiHandlerBase::createUi(bindingProperty, property);
}

void MultiAnnotationUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    AnnoAPI* api = annoApi();
    if (!property || !api)
        return;
    const auto entry = m_annotations.find(property->getName());
    if (entry == m_annotations.end())
        return;
    for (Property* bindingProperty : property->getBindingProperties()) {
        AnnoStyleRecord style;
        if (!readAnnoStyle(*bindingProperty, style))
            return;
        const int noted = static_cast<int>(style.annoInfo["_style"].asInt(0));
        const auto binding = getBindingHandler(*bindingProperty, *property);
        std::vector<AnnoID>& ids = entry->second;
        const size_t drawn = ids.size();
        size_t index = 0;
        const Dom& groups = bindingProperty->getValue();
        for (size_t g = 0; groups.isArray() && g < groups.size(); ++g) {
            const Dom& group = groups[g];
            const int groupStyle = static_cast<int>(group["_styleId"].asInt(0));
            AnnoConfig config;
            config.style = AnnoConfig::IsValidAnnoStyle(groupStyle) ? groupStyle : noted;
            config.integerSetting = binding && binding->getElementType(*bindingProperty) == 2 ? 1 : 0;
            const MauhRange range = mauhRange(group["_lodCameraDistanceRangeBox"]);
            config.rangeMin = range.low;
            config.rangeMax = range.high;
            const Dom& items = group["_vecAnnoData"];
            for (size_t i = 0; items.isArray() && i < items.size(); ++i) {
                const std::vector<Vec3d> world = local2World(mauhPoints(items[i]), false);
                if (world.empty())
                    continue;
                const std::wstring text = itemText(items[i], style, false);
                if (index < drawn) {
                    api->updateContent(ids[index], text);
                    if (world.size() == 1)
                        api->updatePosition(ids[index], world.front());
                    else
                        api->updatePosition(ids[index], world);
                } else {
                    const AnnoID id = world.size() == 1 ? api->addAnno(config, world.front())
                                                        : api->addAnno(config, world.front(), world.back(), true);
                    if (world.size() > 2)
                        api->updatePosition(id, world);
                    api->updateContent(id, text);
                    ids.push_back(id);
                }
                ++index;
            }
        }
    }
    FeaturePropertyUiHandlerBase::onPropertyChanged(property, value);
}

void MultiAnnotationUiHandler::onUnitChanged(const std::shared_ptr<PropertyList>& properties)
{
    if (!properties)
        return;
    const auto copy = m_annotations;
    for (const auto& entry : copy)
        if (const auto property = properties->getProperty(entry.first))
            onPropertyChanged(property.get(), Dom("onUnitChanged"));
}

void MultiAnnotationUiHandler::forget(const std::string& name)
{
    const auto it = m_annotations.find(name);
    if (it == m_annotations.end())
        return;
    if (AnnoAPI* api = annoApi())
        for (AnnoID id : it->second)
            api->removeAnno(id);
    m_annotations.erase(it);
    stopFollowing(name);
}

void MultiAnnotationUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    if (!annoApi())
        return;
    const auto copy = m_annotations;
    for (const auto& entry : copy) {
        if (properties && properties->getProperty(entry.first))
            continue;
        forget(entry.first);
        m_visibilityController->removeFromCache(entry.first);
    }
}

void MultiAnnotationUiHandler::clearAll()
{
    if (!annoApi())
        return;
    const auto copy = m_annotations;
    for (const auto& entry : copy)
        forget(entry.first);
}

void MultiAnnotationUiHandler::removeUi(const std::vector<std::string>& names)
{
    if (!annoApi())
        return;
    for (const std::string& name : names)
        forget(name);
}

void MultiAnnotationUiHandler::hideAll()
{
    for (const auto& entry : m_annotations)
        m_visibilityController->setCustomVisibility(entry.first, false);
}

void MultiAnnotationUiHandler::showAll()
{
    for (const auto& entry : m_annotations)
        m_visibilityController->setCustomVisibility(entry.first, true);
}

void MultiAnnotationUiHandler::setVisibility(const std::string& propertyName, bool visible)
{
    AnnoAPI* api = annoApi();
    if (!api)
        return;
    for (AnnoID id : m_annotations[propertyName])
        api->showOrHideAnno(id, visible);
}

std::vector<AnnoID> MultiAnnotationUiHandler::annoIDs(const std::string& name) const
{
    const auto it = m_annotations.find(name);
    return it == m_annotations.end() ? std::vector<AnnoID>() : it->second;
}

} // namespace DesignGeometry
} // namespace kvon
