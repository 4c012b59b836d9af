#pragma once

// A studio view over a real sample model, active in the studio main window,
// with a heads-up display that records what is sent to its movie, and a
// canvas whose terrain, graphics and scene changes the test decides.

#include "../StudioDocumentFixture.h"

#include <Studio/CanvasUI/HUDGizmo.h>
#include <Studio/Search/SearchBubbleGizmo.h>
#include <Studio/Search/SearchManager.h>
#include <Studio/StudioDoc.h>
#include <Studio/StudioView.h>

#include <Framework/SelectionSet.h>
#include <Framework/Widgets/CanvasGizmoManager.h>
#include <Framework/Utils/WatchFunc.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace searchtest {

// The search bubbles among the canvas's gizmos (the canvas also carries the
// view's own toolbar and status bar), in the canvas's order.
inline std::vector<kvon::Gizmo*> bubbles(kvon::CanvasGizmoManager* canvas)
{
    std::vector<kvon::Gizmo*> found;
    for (kvon::Gizmo* gizmo : canvas->gizmos())
        if (dynamic_cast<kvon::SearchBubbleGizmo*>(gizmo))
            found.push_back(gizmo);
    return found;
}

// Movie calls, as the HUD would send them.
class RecordingHud : public kvon::HUDGizmo {
public:
    using HUDGizmo::HUDGizmo;

    bool CallActionScript(const char* function, const kvon::Dom& arguments, kvon::Dom* = nullptr) override
    {
        calls.push_back({function, arguments});
        return false; // no movie plays
    }

    // The arguments of the last call of `function`; null Dom when none.
    kvon::Dom last(const std::string& function) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->function == function)
                return it->arguments;
        return kvon::Dom();
    }

    struct Call {
        std::string function;
        kvon::Dom arguments;
    };
    std::vector<Call> calls;
};

// Flat terrain 10 m above the ellipsoid, graphics when the test draws
// them, and a scene transaction number the test moves on.
class SearchCanvas : public kvon::BrivoGraphicsContext {
public:
    bool findElevationECEF(kvon::Vec3d& point) const override
    {
        if (!terrain)
            return false;
        kvon::GlobeMath::Geocentric2LL(point);
        point.z = 10.0;
        kvon::GlobeMath::LL2Geocentric(point);
        return true;
    }
    uint64_t getSceneTransactionNumber() const override { return transaction; }
    bool beginEdit(const std::vector<kvon::ObjectInfo>& objects, const kvon::LocalCS*,
                   kvon::BBox<3, float>* box) override
    {
        ++edits;
        editedObjects = objects;
        if (!drawn.isValid())
            return false;
        if (box)
            box->extend(drawn);
        return true;
    }
    void endEdit() override { ++ends; }

    bool terrain = true;
    uint64_t transaction = 0;
    kvon::BBox<3, float> drawn; // empty: nothing drawn
    int edits = 0;
    int ends = 0;
    std::vector<kvon::ObjectInfo> editedObjects;
};

// A studio view with the recording HUD and the test canvas.
class SearchView : public StudioView {
public:
    ~SearchView() override { delete hud; }
    kvon::HUDBaseGizmo* HUD() override { return hud; }
    SearchCanvas* searchCanvas() const { return static_cast<SearchCanvas*>(GetGC()); }

    RecordingHud* hud = nullptr;

protected:
    std::unique_ptr<kvon::BrivoGraphicsContext> createGraphicsContext() override
    {
        return std::make_unique<SearchCanvas>();
    }
};

class SearchFixture : public studiodoctest::StudioDocumentFixture {
protected:
    // Opens a sample model (changed first by `prepare`), binds it to a new
    // search view and makes that the window's active view.
    SearchView* showModel(const std::function<void(kvon::Database&)>& prepare = {})
    {
        auto dir = std::make_unique<oriv::test::SampleModelDir>();
        EXPECT_TRUE(dir->created) << dir->error.toStdString();
        if (prepare) {
            std::unique_ptr<kvon::Database> db = dir->open();
            EXPECT_TRUE(db) << dir->error.toStdString();
            if (db)
                prepare(*db);
        }
        auto model = std::make_shared<kvon::KvonModel>();
        EXPECT_TRUE(model->open(dir->dbPath, L"", L"", journal, L""));
        modelDirs.push_back(std::move(dir));
        models.push_back(model);

        StudioDoc* doc = keep(new StudioDoc);
        EXPECT_TRUE(doc->SetModel(model, false, journal));
        SearchView* view = initialised(new SearchView);
        view->hud = new RecordingHud(view, L"HUD.swf");
        view->SetDocument(doc);
        EXPECT_TRUE(window->AddDocumentView(view));
        window->SetActiveView(view);
        return view;
    }

    // As the HUD runs it: on a worker while this thread processes events.
    void search(kvon::SearchManager& manager, const QString& text)
    {
        kvon::WatchFunc::exec([&manager, text] { manager.Search(text); }, QStringLiteral("Searching..."),
                              kvon::WatchFunc::AllowUserInput, false);
    }

    static kvon::Database* db(SearchView* view) { return view->Db(); }

    static kvon::ClassFeatureID feature(SearchView* view, const std::wstring& className, const std::wstring& name)
    {
        kvon::CityObject table(view->Db(), className);
        int64_t found = -1;
        if (table.querySequential()) {
            while (found < 0 && table.readNext())
                if (table.get(L"Name").AsString() == name)
                    found = table.getID();
        }
        table.endQuery();
        return kvon::ClassFeatureID(view->Db()->GetClassID(className), found);
    }

    static std::vector<kvon::ClassFeatureID> selected(SearchView* view)
    {
        std::vector<kvon::ClassFeatureID> ids;
        view->Document()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
        return ids;
    }

    // Adds `count` buildings named "Shed 1", "Shed 2", ...
    static void addSheds(kvon::Database& db, int count)
    {
        for (int i = 1; i <= count; ++i) {
            kvon::CityObject shed(&db, L"Building");
            shed.set(L"Name", QStringLiteral("Shed %1").arg(i).toStdWString());
            shed.setExtent(kvon::BBox2d(kvon::Vec2d(500000.0 + i, 5500000.0), kvon::Vec2d(500001.0 + i, 5500001.0)));
            ASSERT_GE(shed.insert(), 0);
        }
    }
};

} // namespace searchtest
