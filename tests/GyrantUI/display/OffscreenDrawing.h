/*
 * Open builds context, surface, function table and framebuffer in that order, as each needs the
 * one before, and stops at the first failure with its reason. After a success the context is
 * current and the framebuffer bound, so callers draw through gl and read the picture back from
 * fbo.
 */
#pragma once

// An OpenGL 3.3 core context on an offscreen surface with a framebuffer of
// a given size bound and its viewport set: what the display tests draw into.

#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_3_3_Core>

#include <memory>

struct OffscreenDrawing {
    ::testing::AssertionResult Open(int width, int height)
    {
        QSurfaceFormat format;
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        context.setFormat(format);
        if (!context.create())
            return ::testing::AssertionFailure() << "no OpenGL: run under xvfb-run";
        // Takes the format the context really got, which may differ from the one asked for, so
        // that both match.
        surface.setFormat(context.format());
        surface.create();
        if (!context.makeCurrent(&surface))
            return ::testing::AssertionFailure() << "the context cannot be made current";
        gl = context.versionFunctions<QOpenGLFunctions_3_3_Core>();
        if (!gl || !gl->initializeOpenGLFunctions())
            return ::testing::AssertionFailure() << "no OpenGL 3.3 core";
        fbo = std::make_unique<QOpenGLFramebufferObject>(width, height, QOpenGLFramebufferObject::Depth);
        if (!fbo->bind())
            return ::testing::AssertionFailure() << "the framebuffer cannot be bound";
        gl->glViewport(0, 0, width, height);
        return ::testing::AssertionSuccess();
    }
    void Close()
    {
        // The framebuffer goes first: freeing its OpenGL objects needs their context current.
        fbo.reset();
        context.doneCurrent();
    }

    QOpenGLContext context;
    QOffscreenSurface surface;
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
};
