#pragma once

// The annotations and boundary grips of one grading, made from its
// property list (IGradingPropertyProvider): the footprint's length and
// end stations (the road's stations when a station convertor is set) and
// a grip on each boundary that may be moved. A grip's new station is
// announced on boundaryStationChanged (station, isStart); the owner moves
// the boundary or, refused, runs clearAll and synchronizeUI.
//
// Main thread only.

#include <Framework/Signals/signals.h>

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <QMetaObject>

#include <memory>
#include <vector>

namespace kvon {

class DrawToolBase;
class GradingGrip;
class GripGizmo;
class IGradingPropertyProvider;
class IGradingStationConvertor;

namespace Platform::Properties {
class PropertyList;
}

class GradingUiHandlerMgr {
public:
    GradingUiHandlerMgr(DrawToolBase* tool, std::shared_ptr<IGradingPropertyProvider> provider);
    ~GradingUiHandlerMgr();
    GradingUiHandlerMgr(const GradingUiHandlerMgr&) = delete;
    GradingUiHandlerMgr& operator=(const GradingUiHandlerMgr&) = delete;

    void setStationConvertor(std::shared_ptr<IGradingStationConvertor> convertor);
    // Adds what the provider's list describes; callers clearAll first.
    void synchronizeUI();
    void clearAll();

    bool keyTest(const int& key);
    bool onMouseButtonDown(const MouseEvent& event);
    bool onMouseButtonUp(const MouseEvent& event);
    bool onMousePosition(const MouseEvent& event);
    bool onGizmoUpdate(float mouseX, float mouseY, double time);

    const std::vector<GripGizmo*>& grips() const { return m_grips; }
    const std::vector<AnnoID>& annotations() const { return m_annotations; }

    signals::signal<void(double, bool)> boundaryStationChanged;

protected:
    void initPropertyUIHandlers();
    void createAnnotation(const std::vector<Vec3d>& points);
    GradingGrip* createGrip(const std::vector<Vec3d>& path, const std::vector<Vec3d>& daylight, const Vec3d& anchor,
                            bool isStart);

private:
    std::shared_ptr<Platform::Properties::PropertyList> m_properties;
    std::shared_ptr<IGradingPropertyProvider> m_provider;
    std::shared_ptr<IGradingStationConvertor> m_convertor;
    DrawToolBase* m_tool;
    std::vector<AnnoID> m_annotations;
    std::vector<GripGizmo*> m_grips;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace kvon
