#pragma once

// A studio view over a real sample model, active in the studio main window,
// with its real heads-up display playing the built-in HUD movie.

#include "../StudioDocumentFixture.h"

#include <Studio/CanvasUI/HUDGizmo.h>
#include <Studio/CanvasUI/HUDMovie.h>
#include <Studio/StudioDoc.h>
#include <Studio/StudioView.h>

#include <Oriv_Platform/Services/CmdDispatch.h>

#include <QCoreApplication>

namespace hudtest {

class HUDFixture : public studiodoctest::StudioDocumentFixture {
protected:
    void SetUp() override
    {
        StudioDocumentFixture::SetUp();
        kvon::HUDMovie::Register();
    }

    // Opens a sample model in a new view and makes it the window's active view.
    template <typename View = StudioView>
    View* showModel()
    {
        StudioDoc* doc = keep(new StudioDoc);
        EXPECT_TRUE(doc->SetModel(openModel(), false, journal));
        View* view = initialised(new View);
        view->SetDocument(doc);
        EXPECT_TRUE(window->AddDocumentView(view));
        window->SetActiveView(view);
        return view;
    }

    static kvon::HUDGizmo* hud(StudioView* view) { return qobject_cast<kvon::HUDGizmo*>(view->HUD()); }
    static kvon::HUDMovie* movie(StudioView* view)
    {
        kvon::HUDGizmo* gizmo = hud(view);
        return gizmo ? dynamic_cast<kvon::HUDMovie*>(gizmo->Movie()) : nullptr;
    }

    // Lets the movie's posted commands and the window's posted triggers run.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    bool exec(const char* command, const kvon::Dom& arguments) { return app->CmdHandler().Exec(command, arguments); }
};

} // namespace hudtest
