/*
 * Checks that the library's images can be opened from their Qt resource path and decoded once
 * Initialize has run, even when it runs twice.
 */
#include <common/TestSupport.h>

#include <Oriv_UiComponents/UiComponents.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

TEST(UiComponentsTest, InitializeMakesTheLibraryImagesAvailable)
{
    oriv::test::app();
    kvon::UiComponents::Initialize();
    kvon::UiComponents::Initialize(); // a second call does no harm

    const QString path = QStringLiteral(":/UiComponents/cancel_16.png");
    ASSERT_TRUE(QFile(path).exists());
    const QImage image(path);
    EXPECT_EQ(image.size(), QSize(16, 16));
}
