/*
 * Writes preset blend, depth-stencil and rasteriser states straight into an OpenGL context, and
 * lets a Scope put the earlier ones back. Setters, constructor and destructor all get their
 * functions from one helper, so they agree on when a context is usable. A Scope must be created
 * before the setters are called, because its constructor reads whatever state is live at that
 * moment. A state newly changed by a setter also needs saving and restoring in Scope.
 */
#include "BrivoDefaultStates.h"

#include <Oriv_Platform/Log.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

namespace kvon {

namespace {

// The device's functions when it can take the states now.
QOpenGLFunctions_3_3_Core* defaultStatesFunctions(QOpenGLContext* device)
{
    if (!device || QOpenGLContext::currentContext() != device)
        return nullptr;
    const QSurfaceFormat format = device->format();
    // Pairs compare the major version first: (3, 2) is refused, while (4, 1) passes although its
    // minor number is below 3.
    if (format.version() < qMakePair(3, 3))
        return nullptr;
    // Can still be null, for example on an OpenGL ES context; callers treat that like a context
    // that is not current.
    return device->versionFunctions<QOpenGLFunctions_3_3_Core>();
}

void defaultStatesEnable(QOpenGLFunctions_3_3_Core* gl, unsigned capability, bool on)
{
    if (on)
        gl->glEnable(capability);
    else
        gl->glDisable(capability);
}

} // namespace

void BrivoDefaultStates::SetBlendState(QOpenGLContext* device)
{
    QOpenGLFunctions_3_3_Core* gl = defaultStatesFunctions(device);
    if (!gl) {
        KVON_LOG(Log::Warning, "BlendState was not found and could not be set");
        return;
    }
    gl->glEnable(GL_BLEND);
    gl->glBlendEquation(GL_FUNC_ADD);
    // Premultiplied colour is added unscaled: a source of 0.5 with alpha 0.5 over a frame value of
    // 0.4 gives 0.5 + 0.4 * 0.5 = 0.7.
    gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void BrivoDefaultStates::SetDepthStencilState(QOpenGLContext* device)
{
    QOpenGLFunctions_3_3_Core* gl = defaultStatesFunctions(device);
    if (!gl) {
        KVON_LOG(Log::Warning, "DepthStencilState was not found and could not be set");
        return;
    }
    gl->glDisable(GL_DEPTH_TEST);
    // The mask also governs glClear, so clearing the depth buffer has no effect until the mask is
    // restored.
    gl->glDepthMask(GL_FALSE);
    gl->glDisable(GL_STENCIL_TEST);
}

void BrivoDefaultStates::SetRasterizerState(QOpenGLContext* device)
{
    QOpenGLFunctions_3_3_Core* gl = defaultStatesFunctions(device);
    if (!gl) {
        KVON_LOG(Log::Warning, "RasterizerState was not found and could not be set");
        return;
    }
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glDisable(GL_CULL_FACE);
}

BrivoDefaultStates::Scope::Scope(QOpenGLContext* device) : m_device(device)
{
    QOpenGLFunctions_3_3_Core* gl = defaultStatesFunctions(device);
    if (!gl)
        return;
    Saved& s = m_state;
    // Rasteriser, blend, depth-stencil.
    s.cullFace = gl->glIsEnabled(GL_CULL_FACE);
    gl->glGetIntegerv(GL_CULL_FACE_MODE, &s.cullFaceMode);
    // This query can write two values, front and back, so it needs the two-element array.
    gl->glGetIntegerv(GL_POLYGON_MODE, s.polygonMode);
    s.blend = gl->glIsEnabled(GL_BLEND);
    // Colour and alpha factors are read separately because earlier code may have set them apart;
    // one shared pair would lose the alpha half.
    gl->glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrcRgb);
    gl->glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDstRgb);
    gl->glGetIntegerv(GL_BLEND_SRC_ALPHA, &s.blendSrcAlpha);
    gl->glGetIntegerv(GL_BLEND_DST_ALPHA, &s.blendDstAlpha);
    gl->glGetIntegerv(GL_BLEND_EQUATION_RGB, &s.blendEquationRgb);
    gl->glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &s.blendEquationAlpha);
    s.depthTest = gl->glIsEnabled(GL_DEPTH_TEST);
    gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    gl->glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    s.stencilTest = gl->glIsEnabled(GL_STENCIL_TEST);
    // Set only after the queries have run, so the destructor never writes the zero initial values
    // of Saved into the context.
    m_saved = true;
}

BrivoDefaultStates::Scope::~Scope()
{
    if (!m_saved)
        return;
    // Looked up again because OpenGL calls act on the context that is current now; restoring with
    // another one current would change that one's state.
    QOpenGLFunctions_3_3_Core* gl = defaultStatesFunctions(m_device);
    if (!gl)
        return; // the device went away or is no longer current
    const Saved& s = m_state;
    defaultStatesEnable(gl, GL_CULL_FACE, s.cullFace);
    gl->glCullFace(GLenum(s.cullFaceMode));
    // A core context keeps one mode for both faces.
    gl->glPolygonMode(GL_FRONT_AND_BACK, GLenum(s.polygonMode[0]));
    defaultStatesEnable(gl, GL_BLEND, s.blend);
    gl->glBlendFuncSeparate(GLenum(s.blendSrcRgb), GLenum(s.blendDstRgb), GLenum(s.blendSrcAlpha),
                            GLenum(s.blendDstAlpha));
    gl->glBlendEquationSeparate(GLenum(s.blendEquationRgb), GLenum(s.blendEquationAlpha));
    defaultStatesEnable(gl, GL_DEPTH_TEST, s.depthTest);
    gl->glDepthMask(s.depthMask);
    gl->glDepthFunc(GLenum(s.depthFunc));
    defaultStatesEnable(gl, GL_STENCIL_TEST, s.stencilTest);
}

} // namespace kvon
