#pragma once

// The level-ground view with the real edit tool pushed, set up to edit the
// design-geometry railway lines the tests draw.

#include "DesignGeometryLevelGroundFixture.h"
#include "Framework/Tools/DrawTools/DrawToolTestSupport.h"
#include "Framework/Tools/DrawTools/EditToolTestSupport.h"

#include <Framework/Tools/DrawTools/EditTool.h>

#include <memory>

namespace dgeditfixture {

inline const char kRailway[] = R"({"Tool": {"GeometryType": "LineString", "ConstraintBased": true, "ElementBased": true,
    "MarkupStyle": {"BaseAssetType": "Railway"}}})";

class DesignGeometryEditFixture : public dglevelground::LevelGroundFixture {
protected:
    void SetUp() override
    {
        LevelGroundFixture::SetUp();
        if (HasFatalFailure())
            return;
        pushEditTool();
    }
    // The edit tool with the railway's settings, on the view.
    void pushEditTool()
    {
        const auto loaded = drawtooltestsupport::loadSettings(model->Db(), modelDir.filePath("Railway.json"),
                                                              QByteArray(kRailway));
        ASSERT_TRUE(loaded);
        settings[uint16_t(loaded->classID())].push_back(loaded);
        tool = std::make_unique<kvon::EditTool>(&settings);
        view->GetToolManager()->PushTool(tool.get(), false);
        ASSERT_EQ(view->GetToolManager()->CurrentTool(), tool.get());
    }
    void TearDown() override
    {
        edittoolsupport::dropTool(doc, view, tool);
        LevelGroundFixture::TearDown();
    }

    kvon::EditTool::SettingsByClass settings;
    std::unique_ptr<kvon::EditTool> tool;
};

} // namespace dgeditfixture
