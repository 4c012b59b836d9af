/*
 * Turns the annotation points of a property's binding handler into a closed ring on the terrain
 * and hands it to one highlighter per property name. createUi makes the highlighter and stores it
 * in the map; onPropertyChanged finds it there by name and feeds it a new ring, built by the same
 * two steps, gatherOutline and then drapeAndClose. synchronize hides entries and removeUi erases
 * them, and both may then clear the canvas's theme engine. After clearAll an entry holds a null
 * pointer, so code that walks or looks up the map tests the pointer before using it.
 */
#include "ThemingUiHandler.h"

#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/VisibilityController.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Visualization/FocusAreaHighlighter.h>
#include <Oriv_Visualization/VisualThemeEngine.h>
#include <Oriv_Visualization/VisualThemeEngineFactory.h>

namespace kvon {
namespace DesignGeometry {

ThemingUiHandler::ThemingUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

ThemingUiHandler::~ThemingUiHandler()
{
    ThemingUiHandler::clearAll();
}

std::vector<Vec3d> ThemingUiHandler::gatherOutline(const Property& source, const Property& property) const
{
    const auto handlers = source.getBindingHandlers(&property);
    // Walks from the back: with several handlers of this type bound, the last in the list supplies
    // the points, and handlers of other types are skipped.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if (const auto* binding = dynamic_cast<const FeaturePropertyBindingHandlerBase*>(it->get()))
            return binding->getAnnoPoints(source);
    return {};
}

std::vector<Vec3d> ThemingUiHandler::drapeAndClose(std::vector<Vec3d> outline) const
{
    for (Vec3d& point : outline)
        point.z = terrainElevationAt(point);
    // Corners A, B, C come back as A, B, C, A. An empty outline stays empty, since front() must
    // not be called on it.
    if (!outline.empty())
        outline.push_back(outline.front());
    return outline;
}

void ThemingUiHandler::clearThemeEngine() const
{
    if (const auto engine = VisualThemeEngineFactory::instance().get(canvas()))
        engine->clear();
}

void ThemingUiHandler::createUi(const Property* source, const std::shared_ptr<Property>& property)
{
    if (!source || !property || !canvas())
        return;
    std::vector<Vec3d> outline = gatherOutline(*source, *property);
    if (outline.empty())
        return;
    outline = drapeAndClose(std::move(outline));
    const std::string& name = property->getName();
    // The old highlighter goes before the coordinate system is asked for, so without one the
    // property is left with no entry.
    m_highlighters.erase(name);
    const LocalCSTransforms* cs = localEditCS();
    if (!cs)
        return;
    auto highlighter =
        std::make_shared<theme::FocusAreaHighlighter>(VisualThemeEngineFactory::instance().get(canvas()), cs);
    // The fourth component is alpha: 200 of 255 darkens the surroundings, while 1 of 255 leaves
    // the area itself practically unchanged.
    highlighter->outsideColor = Color(0x33, 0x33, 0x33, 0xC8);
    highlighter->insideColor = Color(0xFF, 0xFF, 0xFF, 0x01);
    highlighter->highlight(outline);
    m_highlighters[name] = highlighter;
    followChanges(property);
    FeaturePropertyUiHandlerBase::createUi(source, property);
}

void ThemingUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    if (!property)
        return;
    const auto it = m_highlighters.find(property->getName());
    if (it == m_highlighters.end() || !it->second)
        return;
    for (Property* binding : property->getBindingProperties()) {
        if (!binding)
            continue;
        std::vector<Vec3d> outline = gatherOutline(*binding, *property);
        // One empty outline ends the whole update: later bindings are not read and the base class
        // is not called.
        if (outline.empty()) {
            clearThemeEngine();
            return;
        }
        it->second->highlight(drapeAndClose(std::move(outline)));
    }
    FeaturePropertyUiHandlerBase::onPropertyChanged(property, value);
}

void ThemingUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    if (!canvas())
        return;
    std::size_t hidden = 0;
    for (auto& entry : m_highlighters) {
        if ((properties && properties->getProperty(entry.first)) || !entry.second)
            continue;
        entry.second->hide();
        ++hidden;
        if (m_visibilityController)
            m_visibilityController->removeFromCache(entry.first);
    }
    // With three entries, all vanished, 3 == 3 clears the engine; if one is still listed, 2 != 3
    // keeps it. An empty map gives 0 == 0 and clears too.
    if (hidden == m_highlighters.size())
        clearThemeEngine();
}

void ThemingUiHandler::clearAll()
{
    stopFollowingAll();
    for (auto& entry : m_highlighters)
        if (entry.second) {
            entry.second->clearHighlight();
            entry.second.reset();
        }
}

void ThemingUiHandler::removeUi(const std::vector<std::string>& names)
{
    // Done before the canvas test, so the changes are no longer followed even when there is no
    // canvas.
    for (const std::string& name : names)
        stopFollowing(name);
    if (!canvas())
        return;
    bool erased = false;
    for (const std::string& name : names) {
        const auto it = m_highlighters.find(name);
        if (it == m_highlighters.end())
            continue;
        if (it->second)
            it->second->hide();
        m_highlighters.erase(it);
        erased = true;
    }
    if (erased)
        clearThemeEngine();
}

void ThemingUiHandler::hideAll() {}

void ThemingUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
