#pragma once

// What the tests of the feature-property UI share: a core provider that
// publishes the properties it is given, and a canvas with real labels whose
// camera maps plan coordinates times ten into an 800 x 600 view.

#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QImage>
#include <QPainter>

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

} // namespace fpstest
