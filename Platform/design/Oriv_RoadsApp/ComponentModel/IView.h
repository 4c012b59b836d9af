#pragma once

// How a component-road controller speaks to the user and draws into the
// view; implemented by the tool that owns it.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon::Platform::Properties {
class Property;
}

namespace kvon::ComponentModel {

class IView {
public:
    // The looks of a bottom-screen tip; any other value is a plain tip.
    enum TipKind { TipPlain = 0, TipFailure = 1, TipWarning = 2, TipSuccess = 3, TipMessage = 4, TipInformation = 5 };
    virtual ~IView();
    // A bottom-screen tip that goes by itself after a few seconds.
    virtual void showTip(TipKind kind, const std::wstring& text) = 0;
    // A bottom-screen tip kept until hidden or replaced by another.
    virtual void showPersistentTip(const std::wstring& text, TipKind kind) = 0;
    // One that goes after `durationMs`.
    virtual void showTimedTip(const std::wstring& text, TipKind kind, int durationMs) = 0;
    // Takes the current bottom-screen tip down.
    virtual void hideTip() = 0;
    // The preview colours the active road's tool configuration names, by
    // preview key; entries it does not name are left as they are.
    using ToolColours = std::map<std::wstring, Color>;
    virtual void loadToolColours(ToolColours& colours) = 0;

    // Preview shapes under a key, in the tool's local edit coordinates; a
    // key set again replaces its shape. Changes inside a begin/end bracket
    // are redrawn once, at the outermost end.
    virtual void beginPreviewUpdate() = 0;
    virtual void endPreviewUpdate() = 0;
    virtual void setPreviewTriangles(const std::wstring& key, const std::vector<Vec3f>& points, const Color& color,
                                     double verticalOffset) = 0;
    // `size`: diameter and length, centred on `centre` along `direction`.
    virtual void setPreviewCylinder(const std::wstring& key, const Vec3f& centre, const Vec3f& direction,
                                    const Vec2f& size, const Color& color, double verticalOffset) = 0;
    virtual void removePreviewShape(const std::wstring& key) = 0;
    virtual void showPreviewShape(const std::wstring& key) = 0;
    virtual void hidePreviewShape(const std::wstring& key) = 0;

    // The station beside a point in local edit coordinates, over the view.
    virtual void showStationLabel(const Vec3d& local, double station) = 0;
    virtual void hideStationLabel() = 0;

    // The tool's gizmos: its preview and the grips of its state.
    virtual bool initializeGizmos() = 0;
    virtual bool releaseGizmos() = 0;
    // The point of the active road at the station and offset (positive to
    // the right) in local edit coordinates; false off the road.
    virtual bool roadPointAt(double station, double offset, Vec3d& local) const = 0;

    // A length label over the view: the property's value (metres) shown in
    // display units at `points` (local edit coordinates: one point, or the
    // ends of what it measures). Where the tool edits labels in place, a
    // typed value that `validate` refuses is stopped with "Invalid length".
    struct AnnotationRequest {
        std::shared_ptr<Platform::Properties::Property> value;
        std::vector<Vec3d> points;
        std::function<bool(double)> validate;
    };
    static constexpr int InvalidAnnotation = -42;
    // The label's id; InvalidAnnotation without a canvas.
    virtual int addAnnotation(AnnotationRequest request) = 0;
    virtual bool updateAnnotation(int id, AnnotationRequest request) = 0;
    virtual bool removeAnnotation(int id) = 0;

    // The camera as eye, target and up in world coordinates; false without a view.
    virtual bool currentCamera(Vec3d& eye, Vec3d& target, Vec3d& up) const = 0;
    virtual void setCamera(const Vec3d& eye, const Vec3d& target, const Vec3d& up) = 0;
    // Looks at the whole box (local edit coordinates) from above.
    virtual void zoomToOverview(const BBox3d& local) = 0;
    virtual void flyToLocation(const Vec3d& eye, const Vec3d& target, const Vec3d& up) = 0;
    virtual void zoomToExtent(const BBox3d& world) = 0;
    // The station and offset (positive to the right) of a world point on
    // the active road; false when it lies beyond the road's ends.
    virtual bool roadLocationAtPoint(const Vec3d& world, double& station, double& offset) const = 0;
};

} // namespace kvon::ComponentModel
