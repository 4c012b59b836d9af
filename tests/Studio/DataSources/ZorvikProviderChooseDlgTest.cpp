#include <common/TestSupport.h>

#include <Oriv_DataTranslation/CloudDataProvider.h>
#include <Studio/DataSources/ZorvikProviderChooseDlg.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cwchar>

namespace {

using kvon::ZorvikProviderChooseDlg;

TEST(ZorvikProviderChooseDlgTest, EachChoiceGivesItsProviderGuidAndTheCheckBoxItsAnswer)
{
    oriv::test::app();
    struct Case {
        const char* button; // null: as opened
        bool applyToNext;
        const wchar_t* guid;
    };
    const Case cases[] = {
        {nullptr, true, kvon::api::LodarZorvikCloudDataImportConfig::PROVIDER_GUID()},
        {"btnKordex", true, kvon::api::Zorvik3DCloudDataImportConfig::PROVIDER_GUID()},
        {"btnKordex2D", false, kvon::api::Zorvik2DCloudDataImportConfig::PROVIDER_GUID()},
    };
    for (const Case& c : cases) {
        ZorvikProviderChooseDlg chooser(nullptr);
        QTimer::singleShot(0, &chooser, [&] {
            if (c.button)
                chooser.findChild<QRadioButton*>(QString::fromLatin1(c.button))->setChecked(true);
            if (!c.applyToNext)
                chooser.findChild<QCheckBox*>(QStringLiteral("cbFlag"))->setChecked(false);
            chooser.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        });
        EXPECT_EQ(chooser.exec(), QDialog::Accepted);
        EXPECT_EQ(std::wcscmp(chooser.selectedProviderGuid(), c.guid), 0) << (c.button ? c.button : "default");
        EXPECT_EQ(chooser.applyToNextFiles(), c.applyToNext);
    }
}

TEST(ZorvikProviderChooseDlgTest, TheDialogHasAFixedSizeAndEscapeRejectsIt)
{
    oriv::test::app();
    ZorvikProviderChooseDlg chooser(nullptr);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Zorvik File Import"));
    EXPECT_EQ(chooser.minimumSize(), QSize(407, 149));
    EXPECT_EQ(chooser.maximumSize(), QSize(407, 149));
    EXPECT_FALSE(chooser.windowFlags() & Qt::WindowContextHelpButtonHint);
    QTimer::singleShot(0, &chooser, [&] { chooser.reject(); });
    EXPECT_EQ(chooser.exec(), QDialog::Rejected);
}

} // namespace
