/*
 * Checks that a class tooltip template is filled from a feature's fields, and that the template
 * text stays cached until clearCache() is called.
 */
#include "StoreTestModel.h"

#include <Oriv_Data/ToolTipProcessor.h>

#include <QFile>

using namespace kvon;
using storetest::TempModel;

TEST(ToolTipProcessor, FillsTemplatesAndRereadsAfterClearCache)
{
    TempModel m;
    const int64_t a = m.add(L"Corner lot", 0, 0);
    ToolTipProcessor* tips = m.db->GetToolTipProcessor();
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->getToolTip(ClassFeatureID(m.parcel, a)), L"");
    ASSERT_TRUE(tips->setClassToolTip(m.parcel, L"{Name}: {Area} m2 {Unknown}"));
    EXPECT_EQ(tips->getToolTip(ClassFeatureID(m.parcel, a)), L"Corner lot: 100 m2 {Unknown}");
    // No feature has id 999, so the answer is empty, not the template with its placeholders left
    // in.
    EXPECT_EQ(tips->getToolTip(ClassFeatureID(m.parcel, 999)), L"");

    // Undo restores the file behind the cache; clearCache makes it seen.
    ASSERT_TRUE(m.db->CommitChanges("Tooltip", 0));
    QFile f(m.filesPath() + "ClassTooltips/Parcel.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{ID}");
    f.close();
    // The rewritten file goes unnoticed here, because the template is still answered from the
    // cache.
    EXPECT_EQ(tips->getClassToolTip(m.parcel), L"{Name}: {Area} m2 {Unknown}");
    tips->clearCache();
    EXPECT_EQ(tips->getToolTip(ClassFeatureID(m.parcel, a)), std::to_wstring(a));
}
