// An icon button shows the picture its icon name has in the icon folder, and
// none for a name the folder lacks.

#include "common/TestSupport.h"
#include "styles/StyleTestSupport.h"

#include <UIPlatform/API/LabeledIconButton.h>
#include <UIPlatform/API/Qt/LabeledIconButtonQWidget.h>
#include <UIPlatform/Resources/IResourceRenderer.h>
#include <UIPlatform/Resources/SvgResourceRenderer.h>

#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using kvon::IResourceRenderer;

TEST(LabeledIconButtonIconTest, ShowsTheIconFoldersPictureOfItsName)
{
    // Widgets and pixmaps need the application object, so this comes before the first button.
    oriv::test::app();
    QTemporaryDir resources;
    ASSERT_TRUE(resources.isValid());
    // The renderer gets only the root folder. The name "dot" has to lead from there to
    // ui/icons/svg/dot.svg.
    ASSERT_TRUE(QDir().mkpath(resources.filePath(QStringLiteral("ui/icons/svg"))));
    QFile file(resources.filePath(QStringLiteral("ui/icons/svg/dot.svg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(oriv::test::styles::svgRect(16, 16, "#ff0000"));
    // Closing writes out the buffered bytes, so the picture is complete before a button asks for
    // it.
    file.close();
    const IResourceRenderer::Handle renderer = IResourceRenderer::Register(
        IResourceRenderer::RegisterParameters{"svg", std::string(), std::string(), IResourceRenderer::Settings()},
        std::make_shared<kvon::SvgResourceRenderer>(resources.path().toStdWString()));

    // Only a plain name with a file behind it draws. An unknown name, an empty one and one with a
    // path in it all give a null icon.
    const struct {
        const char* icon;
        bool drawn;
    } cases[] = {{"dot", true}, {"no_such_icon", false}, {"", false}, {"../dot", false}};
    for (const auto& c : cases) {
        kvon::uiplatform::controls::LabeledIconButton button(std::string(), "tip", c.icon, false, "b",
                                                              std::wstring());
        auto* widget = qobject_cast<kvon::uiplatform::qt::LabeledIconButtonQWidget*>(button.getQWidget());
        ASSERT_NE(widget, nullptr);
        const QIcon icon = widget->iconButton()->icon();
        EXPECT_EQ(!icon.isNull(), c.drawn) << c.icon;
        if (c.drawn) {
            const QImage image = icon.pixmap(16, 16).toImage();
            // An icon can be non-null and still blank, so the middle pixel of the 16 by 16 square
            // is compared too.
            EXPECT_EQ(QColor(image.pixel(8, 8)), QColor(Qt::red)) << c.icon;
        }
    }
    // A new name takes its own picture.
    kvon::uiplatform::controls::LabeledIconButton button(std::string(), "tip", "no_such_icon", false, "b",
                                                          std::wstring());
    // The button starts with a name that has no picture, so a non-null icon can only come from
    // setIcon.
    button.setIcon("dot");
    auto* widget = qobject_cast<kvon::uiplatform::qt::LabeledIconButtonQWidget*>(button.getQWidget());
    EXPECT_FALSE(widget->iconButton()->icon().isNull());
    // The registration outlives the button, so the handle takes it back before the temporary
    // folder goes.
    IResourceRenderer::Unregister(renderer, true);
}

} // namespace
