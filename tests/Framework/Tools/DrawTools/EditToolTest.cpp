#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Tools/DrawTools/EditTool.h>

#include <QSignalSpy>

TEST(EditTool, UpdateGizmosDisablerSuspendsGizmoUpdatesForItsScope)
{
    oriv::test::app();
    viewtest::TestDoc doc;
    std::vector<QString> order;
    QObject::connect(&doc, &kvon::KvonDocument::DisableUpdateGizmos, [&] { order.push_back("disable"); });
    QObject::connect(&doc, &kvon::KvonDocument::UpdateGizmos, [&] { order.push_back("update"); });
    {
        kvon::EditTool::UpdateGizmosDisabler disabler(&doc);
        EXPECT_TRUE(doc.IsUpdateGizmosDisabled());
        EXPECT_EQ(order, std::vector<QString>{"disable"});
    }
    EXPECT_FALSE(doc.IsUpdateGizmosDisabled());
    EXPECT_EQ(order, (std::vector<QString>{"disable", "update"}));

    kvon::EditTool::UpdateGizmosDisabler none(nullptr); // nothing to suspend
    kvon::EditTool tool;
    EXPECT_NE(dynamic_cast<kvon::NavToolBase*>(static_cast<kvon::Tool*>(&tool)), nullptr);
}
