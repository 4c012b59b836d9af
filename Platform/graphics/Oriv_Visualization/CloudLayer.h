#pragma once

// The clouds of the colour image: a layer on a plane high above the scene,
// drawn over the sky background and under everything else (the scene is
// drawn over it), for the view rays that rise. The cover follows the
// cloudiness (none at 0, overcast at 1), the layer drifts towards the cloud
// angle (degrees clockwise from north) at the cloud speed as the effects'
// time runs, and it is lit by the sun's colour and height. Picking and the
// id image never see it. GL stays in the source; used, and released, with
// the renderer's context current.

#include <Oriv_Visualization/EffectPass.h>

namespace kvon {

struct VisOptions;

class CloudLayer : public EffectPass {
public:
    // Height of the cloud plane over the scene's ground level (metres).
    static constexpr double PlaneHeight = 2500.0;
    // Whether the options show clouds at all (a cloudiness above 0).
    static bool shows(const VisOptions& options);
    // How far the layer has drifted at `seconds`, in cloud-plane metres
    // (east, north): towards the cloud angle, at the cloud speed.
    static Vec2d drift(const VisOptions& options, double seconds);

    // The part of the screen (in normalised device coordinates, a convex
    // fan of 3 to 5 corners, their count returned; 0 where none) whose rays
    // through `clipToEye` (as draw takes it) rise above the plane across
    // `up`: the layer is drawn there alone.
    static int RisingArea(const Mat4d& clipToEye, const Vec3d& up, Vec2d corners[5]);

    bool initialize(QOpenGLFunctions_3_3_Core* gl, const Compile& compile);

    // Draws over the bound framebuffer's viewport. `clipToEye` turns clip
    // coordinates into directions from the eye (the inverse of the
    // projection times the view seen from the eye); `eye` the eye in world
    // coordinates, `geocentric` the scene's frame.
    void draw(QOpenGLFunctions_3_3_Core* gl, const VisOptions& options, const Mat4d& clipToEye, const Vec3d& eye,
              bool geocentric, double seconds, unsigned emptyVertexArray);

private:
    int m_clipToEye = -1, m_up = -1, m_east = -1, m_north = -1, m_planeOffset = -1, m_height = -1, m_cover = -1,
        m_light = -1, m_corners = -1;
};

} // namespace kvon
