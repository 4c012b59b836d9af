#pragma once

// What the tests of the feature-property UI share: a core provider that
// publishes the properties it is given, and a canvas with real labels whose
// camera maps plan coordinates times ten into an 800 x 600 view.

#include <Framework/Tools/NavToolBase.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_VisAPI/MouseEvent.h>
#include <Oriv_Visualization/Ray.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QImage>
#include <QPainter>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fpstest {

class Provider : public kvon::DesignGeometry::IFeaturePropertyProvider {
public:
    std::vector<kvon::DesignGeometry::FeatureProperty> getFeatureProperties() const override { return properties; }
    bool undo() override { return false; }
    std::vector<kvon::DesignGeometry::FeatureProperty> properties;
};

class Camera : public kvon::ICamera {
public:
    const kvon::ViewPoint& viewPoint() const override { return m_viewPoint; }
    void setViewPoint(const kvon::ViewPoint& viewPoint) override { m_viewPoint = viewPoint; }
    double horizontalFieldOfView() const override { return 1; }
    double verticalFieldOfView() const override { return 1; }
    kvon::Vec3d world2Screen(const kvon::Vec3d& w, int, int) const override
    {
        return kvon::Vec3d(100 + 10 * w.x, 100 + 10 * w.y, 1);
    }
    kvon::Vec3d screen2World(const kvon::Vec3d& s, int, int) const override { return s; }
    kvon::Ray screen2WorldRay(double, double, int, int) const override { return kvon::Ray(); }
    bool isInView(const kvon::Vec3d&) const override { return true; }
    bool isInView(const kvon::BBox3d&) const override { return true; }

private:
    kvon::ViewPoint m_viewPoint;
};

class Canvas : public kvon::ICanvas {
public:
    int width() const override { return 800; }
    int height() const override { return 600; }
    void pauseRendering() override {}
    void resumeRendering() override {}
    bool renderingPaused() const override { return false; }
    void addTerrainOverlay(const kvon::ClassFeatureID&) override {}
    void removeTerrainOverlay(const kvon::ClassFeatureID&) override {}
    std::vector<kvon::ClassFeatureID> terrainOverlays() const override { return {}; }
    bool containsOverlay(const kvon::ClassFeatureID&) const override { return false; }
    void setTerrainOverlayOpacity(const kvon::ClassFeatureID&, float) override {}
    void setTerrainOverlayVisible(const kvon::ClassFeatureID&, bool) override {}
    kvon::AnnoAPI* getAnnoAPI() const override { return &anno; }
    // What a frame does: the labels take their place on screen.
    void paint()
    {
        QImage image(800, 600, QImage::Format_ARGB32);
        QPainter painter(&image);
        anno.paint(painter, camera, 800, 600);
    }
    mutable kvon::AnnoAPI anno;
    Camera camera;
};

// Looking straight down: pixel (100 + 10 x, 100 + 10 y) sees plan point (x, y).
class PlanCanvas : public Canvas {
public:
    kvon::Ray screen2WorldRay(int x, int y) const override
    {
        return kvon::Ray(kvon::Vec3d((x - 100) / 10.0, (y - 100) / 10.0, 1000), kvon::Vec3d(0, 0, -1));
    }
    kvon::Vec3d world2Screen(const kvon::Vec3d& w) const override
    {
        return kvon::Vec3d(100 + 10 * w.x, 100 + 10 * w.y, 1);
    }
};

// The terrain is the plane z = 0 under the same mapping.
class PlanTool : public kvon::NavToolBase {
public:
    bool HitTestTerrain(float x, float y, kvon::Vec3d& world) override
    {
        world = kvon::Vec3d((x - 100) / 10.0, (y - 100) / 10.0, 0.0);
        return true;
    }
    bool HitTestHorizontalPlane(float x, float y, double height, kvon::Vec3d& world) override
    {
        world = kvon::Vec3d((x - 100) / 10.0, (y - 100) / 10.0, height);
        return true;
    }
};

// The mouse at plan point (x, y).
inline kvon::MouseEvent planEvent(double x, double y, int modifiers = 0, int button = Qt::LeftButton)
{
    kvon::MouseEvent event;
    event.x = static_cast<float>(100 + 10 * x);
    event.y = static_cast<float>(100 + 10 * y);
    event.button = button;
    event.modifiers = modifiers;
    return event;
}

// The core's element action messages, and the property typed values go to.
class ActionMessages : public kvon::DesignGeometry::FeaturePropertyActionBindingHandlerBaseAbstract {
public:
    using Property = kvon::Platform::Properties::Property;
    ActionMessages()
    {
        for (const char* name : {"_mouseLocation", "_mouseButtonUp", "_escapeKeyDown"})
            messages[name] = std::make_shared<Property>(nullptr, name, kvon::Dom(), Property::ReadWrite);
    }
    bool runAction(const std::string&, const kvon::Dom&) override { return false; }
    std::shared_ptr<Property> getActionProperty(const std::string& name) const override
    {
        const auto it = messages.find(name);
        return it == messages.end() ? nullptr : it->second;
    }
    std::shared_ptr<Property> getTargetProperty(const std::string&, const std::string&) const override
    {
        return target;
    }
    kvon::Dom message(const char* name) const { return messages.at(name)->getValue(); }
    std::map<std::string, std::shared_ptr<Property>> messages;
    std::shared_ptr<Property> target = std::make_shared<Property>(nullptr, "PIPoint", kvon::Dom(), Property::ReadWrite);
};

// A handler of the kind given on a test canvas, counting the property
// changes that reach it.
template <typename Handler>
class CountingHandler : public Handler {
public:
    explicit CountingHandler(kvon::ICanvas* canvas) : Handler(nullptr, nullptr, nullptr), m_canvas(canvas) {}
    kvon::ICanvas* canvas() const override { return m_canvas; }
    void onPropertyChanged(const kvon::Platform::Properties::Property* property, const kvon::Dom& value) override
    {
        ++changes;
        Handler::onPropertyChanged(property, value);
    }
    int changes = 0;

private:
    kvon::ICanvas* m_canvas;
};

} // namespace fpstest
