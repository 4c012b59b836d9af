/*
 * Expands sheets with @image and @imagealias directives and checks the PNG files that come out:
 * their paths, sizes, centre colours and number. A sheet is written to disk, a StyleSheetReader
 * passes its directives to the handler factory registered by the fixture, and the url('...') parts
 * of the text lead to the rendered files. Equal requests give equal paths, so comparing paths
 * shows whether a file was shared. The factory and the icon renderer are registered outside the
 * fixture object, so both must be taken out again after each test.
 */
#include "StyleTestSupport.h"

#include <UIPlatform/API/styles/ResourceRendererCommandHandler.h>
#include <UIPlatform/Resources/SvgResourceRenderer.h>

#include "common/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QWidget>

#include <iterator>

using kvon::uiplatform::styles::ResourceRendererCommandHandler;
using kvon::uiplatform::styles::StyleSheetReader;
using kvon::uiplatform::styles::StyleSheetReaderOptions;
using kvon::uiplatform::styles::StyleSheetReaderTestAccess;
using kvon::IResourceRenderer;
using kvon::SvgResourceRenderer;

namespace {

// Logged for a failed directive whatever the reason, so tests that care about the reason look for
// a second, more specific line as well.
const wchar_t* const kImageFailure = L"Failed to tokenize style sheet @image or @imagealias definition";

// Gives each test its own render folder, a handler factory that writes there and an icon renderer
// under the key "hsvg". Image files lie beside the sheets in the base fixture's folder, while
// icons lie in a folder of their own, so a name found in one place can't be mistaken for the
// other.
class ResourceRendererCommandHandlerTest : public oriv::test::styles::StyleHandlersTest {
protected:
    void SetUp() override
    {
        StyleHandlersTest::SetUp();
        renderFolder = renders.path("out");
        ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(renderFolder)));
        factory = std::make_unique<ResourceRendererCommandHandler::Factory>(renderFolder);
        // The reader gets a plain pointer and the fixture keeps the ownership, so the factory has
        // to stay alive until TearDown unregisters it.
        StyleSheetReader::RegisterTokenHandler(factory.get());

        // Twice as wide as high, so scaling into a square shows whether the ratio is kept.
        QImage image(8, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        iconPath = folder.path("img/icon.png");
        QDir().mkpath(QString::fromStdWString(folder.path("img")));
        ASSERT_TRUE(image.save(QString::fromStdWString(iconPath)));

        // Icons of a renderer of our own: red "box" (16 x 24), blue fallback (10 x 10).
        icons.write("ui/icons/svg/box.svg", oriv::test::styles::svgRect(16, 24, "#ff0000"));
        // The fallback differs from the box in both size and colour, so either one tells which of
        // them was drawn.
        icons.write("ui/icons/svg/icon_not_found.svg", oriv::test::styles::svgRect(10, 10, "#0000ff"));
        iconRenderer = IResourceRenderer::Register(
            IResourceRenderer::RegisterParameters{"hsvg", std::string(), "icon_not_found.svg", IResourceRenderer::Settings()},
            std::make_shared<SvgResourceRenderer>(icons.root()));
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so neither the reader nor the renderer
        // registry is left with an entry belonging to a finished test.
        IResourceRenderer::Unregister(iconRenderer, true);
        StyleSheetReader::UnregisterTokenHandler(factory.get());
        StyleHandlersTest::TearDown();
    }

    // Counts what lies directly in the render folder. That includes images no sheet names, such as
    // the untinted base of a tinted icon.
    int renderedFileCount() const
    {
        return QDir(QString::fromStdWString(renderFolder)).entryList({"*.png"}, QDir::Files).size();
    }

    // Expands a sheet; the rendered file paths in order, or nothing on error.
    QStringList renderedFiles(const QByteArray& sheet, bool* error = nullptr,
                              std::shared_ptr<StyleSheetReaderOptions> options = nullptr)
    {
        // Each call overwrites the same sheet, so a test can expand several sheets in a row.
        folder.write("Images.qss", sheet);
        // A new reader for each call: whatever two calls share comes from the factory or its
        // folder, not from the reader.
        StyleSheetReader reader(folder.path("Images.qss"), std::wstring(), std::move(options));
        const QString text = QString::fromStdWString(reader.read(false));
        // Asked after read, since the errors arise while the sheet is expanded.
        if (error)
            *error = reader.hasError();
        QStringList files;
        // Takes the path up to the next apostrophe, so a path with an escaped apostrophe is not
        // matched; the test for that case compares the text itself.
        QRegularExpressionMatchIterator it = QRegularExpression("url\\('([^']*)'\\)").globalMatch(text);
        while (it.hasNext())
            files << it.next().captured(1);
        return files;
    }

    // Image files are named relative to the sheet that names them.
    QByteArray icon() const { return "img/icon.png"; }

    // Declared before the factory, so it is destroyed after it, as members go in reverse order.
    oriv::test::styles::SheetFolder renders;
    // A subfolder of renders and not its root, which leaves room for a second render folder beside
    // it.
    std::wstring renderFolder;
    std::unique_ptr<ResourceRendererCommandHandler::Factory> factory;
    std::wstring iconPath;
    oriv::test::styles::SheetFolder icons;
    // Identifies the registration made in SetUp, so that TearDown can remove just that one.
    IResourceRenderer::Handle iconRenderer = nullptr;
};

// Reads the file back from disk. The centre is used because edges may be blended or left empty
// when a drawing is fitted into another shape; a 16 x 16 image gives the pixel at (8, 8).
QRgb centrePixel(const QString& file)
{
    const QImage image(file);
    return image.pixel(image.width() / 2, image.height() / 2);
}

TEST_F(ResourceRendererCommandHandlerTest, ImageFileIsScaledIntoTheRenderFolder)
{
    folder.write("Icon.qss", "QLabel { image: @image(svg, " + icon() + "?size=16); }\n");
    const QString text = QString::fromStdWString(expand("Icon.qss"));
    // Anchored at both ends, so nothing else in the sheet may change. The blanks around the
    // directive are replaced with it: the output brings its own blank before "url", and the one
    // after the ";" is gone.
    const QRegularExpressionMatch m = QRegularExpression("^QLabel \\{ image: url\\('([^']*)'\\);\\}\n$").match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    const QString file = m.captured(1);
    EXPECT_TRUE(file.startsWith(QString::fromStdWString(renderFolder) + "/")) << file.toStdString();
    EXPECT_TRUE(file.endsWith(".png"));
    // Aspect ratio kept inside 16 x 16.
    EXPECT_EQ(QImage(file).size(), QSize(16, 8));
    // An empty log shows that the file itself was used, without a refusal on the way.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ResourceRendererCommandHandlerTest, SameParametersWrittenDifferentlyShareOneFile)
{
    const QByteArray i = icon();
    bool error = true;
    // Requests are compared by meaning, not by spelling. One number stands for both sides, so 16
    // is 16x16 and supersampling 2 is 2x2; supersampling 1 equals leaving it out; the order of
    // parameters and the case of their names don't count. That makes a, b and c one file, d and e
    // a second, and f a third.
    const QStringList files = renderedFiles("a{image:@image(svg," + i + "?size=16);}\n"
                                            "b{image:@image(svg," + i + "?size=16x16);}\n"
                                            "c{image:@image(svg," + i + "?SuperSampling=1&size=16x16);}\n"
                                            "d{image:@image(svg," + i + "?supersampling=2&size=16);}\n"
                                            "e{image:@image(svg," + i + "?size=16x16&supersampling=2x2);}\n"
                                            "f{image:@image(svg, " + i + ");}\n",
                                            &error);
    ASSERT_FALSE(error);
    ASSERT_EQ(files.size(), 6);
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[2], files[0]);
    EXPECT_EQ(files[4], files[3]);
    // The 8 x 4 icon fits into 16 x 16 as 16 x 8, and a factor of 2 makes that 32 x 16, so this
    // file can't be the plain one.
    EXPECT_NE(files[3], files[0]);
    EXPECT_NE(files[5], files[0]);
    // Supersampled files keep the factor in their size; no size keeps the file's.
    EXPECT_EQ(QImage(files[3]).size(), QSize(32, 16));
    EXPECT_EQ(QImage(files[5]).size(), QSize(8, 4));

    // Another reader of the same factory reuses the files.
    EXPECT_EQ(renderedFiles("x{image:@image(svg," + i + "?size=16x16);}"), QStringList{files[0]});
}

TEST_F(ResourceRendererCommandHandlerTest, ColourValues)
{
    // The no-effect colours, written in every accepted way.
    const QByteArray accepted[] = {
        "multiplycolor=white",
        "multiplycolor=#ffffff",
        "multiplycolor=#FFFFFFFF",
        "multiplycolor=rgb(255,255,255)",
        "multiplycolor=rgba(100%,100%,100%,100%)",
        "multiplycolor=hsv(0,0,255)",
        "multiplycolor=hsva(359,0,100%,255)",
        "addcolor=#000000",
        "addcolor=transparent",
        "subcolor=rgba(0,0,0,0)",
        "background=#00000000",
        "background=rgba(0,0,0,0%)",
    };
    for (const QByteArray& p : accepted) {
        // Cleared for each value, so lines from an earlier one can't be taken for this one's.
        log.clear();
        bool error = true;
        EXPECT_EQ(renderedFiles("x{image:@image(svg," + icon() + "?" + p + ");}", &error).size(), 1) << p.constData();
        EXPECT_FALSE(error) << p.constData();
    }

    // Each value breaks one rule: three hex digits, a digit that isn't hex, a channel above 255,
    // too few channels for rgb and for rgba, text after the bracket, more than 100%, a hue of 360
    // where 359 is still accepted above, and an unknown name.
    const QByteArray refused[] = {
        "multiplycolor=#fff",
        "multiplycolor=#fffffg",
        "multiplycolor=rgb(256,255,255)",
        "multiplycolor=rgb(255,255)",
        "multiplycolor=rgba(255,255,255)",
        "multiplycolor=rgb(255,255,255)x",
        "multiplycolor=rgb(101%,0,0)",
        "multiplycolor=hsv(360,0,255)",
        "multiplycolor=nocolour",
    };
    for (const QByteArray& p : refused) {
        log.clear();
        bool error = false;
        // One bad colour fails the whole reading; the image is not rendered without the colour
        // instead.
        EXPECT_TRUE(renderedFiles("x{image:@image(svg," + icon() + "?" + p + ");}", &error).isEmpty()) << p.constData();
        EXPECT_TRUE(error) << p.constData();
        EXPECT_TRUE(log.has(kImageFailure)) << p.constData();
    }
}

TEST_F(ResourceRendererCommandHandlerTest, MalformedDirectivesAndParametersFail)
{
    const QByteArray i = icon();
    // In order: no opening bracket, no comma, no ";", a sheet that ends inside the directive, then
    // parameters with no value, no number, a hex number, a factor too large, an unknown name and a
    // trailing "&".
    const QByteArray sheets[] = {
        "x{image:@image svg," + i + ";}",
        "x{image:@image(svg " + i + ");}",
        "x{image:@image(svg," + i + ")}",
        "x{image:@image(svg," + i,
        "x{image:@image(svg," + i + "?size);}",
        "x{image:@image(svg," + i + "?size=abc);}",
        "x{image:@image(svg," + i + "?size=0x5);}",
        "x{image:@image(svg," + i + "?supersampling=256);}",
        "x{image:@image(svg," + i + "?unknown=1);}",
        "x{image:@image(svg," + i + "?size=16&);}",
    };
    for (const QByteArray& sheet : sheets) {
        log.clear();
        bool error = false;
        EXPECT_TRUE(renderedFiles(sheet, &error).isEmpty()) << sheet.constData();
        EXPECT_TRUE(error) << sheet.constData();
        EXPECT_TRUE(log.has(kImageFailure)) << sheet.constData();
    }
    // A request that can't be rendered fails again at once from the cache.
    log.clear();
    // Preset to false again, so only this second reading can set it.
    bool error = false;
    renderedFiles("x{image:@image(svg," + i + "?supersampling=256);}", &error);
    EXPECT_TRUE(error);
}

// Each side was checked on its own, so 58 bytes could ask for gigabytes.
TEST_F(ResourceRendererCommandHandlerTest, ImagesPastTheAreaLimitAreRefused)
{
    // The limit is 16777216 pixels, or 4096 x 4096. A size of 100000x200 is 20000000 pixels
    // although one side is short, and 4096x4097 is just one row too many. A size of 2049 alone
    // would fit, but with supersampling 2 it is drawn at 4098 x 4098, or 16793604 pixels, so the
    // factor has to be counted.
    const QByteArray refused[] = {
        "hsvg, icon_not_found?size=16000",
        "hsvg, box?size=100000x200",
        "hsvg, box?size=2049&supersampling=2",
        "hsvg, box?size=4096x4097",
        "hsvg, " + icon() + "?size=16000", // the file scaled to 16000 x 8000, then the fallback
    };
    for (const QByteArray& request : refused) {
        log.clear();
        bool error = false;
        EXPECT_TRUE(renderedFiles("x{image:@image(" + request + ");}", &error).isEmpty()) << request.constData();
        EXPECT_TRUE(error) << request.constData();
        EXPECT_TRUE(log.has(kImageFailure)) << request.constData();
        // The general failure line would also appear for a malformed request, so the area message
        // is looked for separately.
        const auto lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::wstring& line) {
            return line.find(L" pixels: more than 16777216") != std::wstring::npos;
        })) << request.constData();
    }
    // Refused requests leave no file behind, not even an empty one.
    EXPECT_EQ(renderedFileCount(), 0);

    // An icon or an image file too large at its own size gives way to the
    // fallback; the file's size is read before it is decoded.
    icons.write("ui/icons/svg/huge.svg", oriv::test::styles::svgRect(20000, 20000, "#00ff00"));
    // One bit per pixel keeps this image of 5000 x 4000, or 20000000 pixels, at about 2.5 MB in
    // memory while it is still over the limit.
    QImage big(5000, 4000, QImage::Format_Mono);
    big.fill(0);
    ASSERT_TRUE(big.save(QString::fromStdWString(folder.path("img/big.png"))));
    log.clear();
    bool error = true;
    // Neither directive gives a size, so the image's own size is what counts. Unlike a size asked
    // for in the sheet, this doesn't fail the reading.
    const QStringList files = renderedFiles("a{image:@image(hsvg, huge);}\nb{image:@image(hsvg, img/big.png);}\n", &error);
    ASSERT_FALSE(error);
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) {
        EXPECT_EQ(QImage(file).size(), QSize(10, 10));
        EXPECT_EQ(centrePixel(file), qRgba(0, 0, 255, 255));
    }
    EXPECT_TRUE(log.has(L"Refused svg resource " + icons.path("ui/icons/svg/huge.svg")
                        + L" at 20000 x 20000 pixels: more than 16777216"));
    EXPECT_TRUE(log.has(L"Refused style sheet image " + folder.path("img/big.png")
                        + L" at 5000 x 4000 pixels: more than 16777216"));

}

// A reading renders at most twice the largest image afresh; what the cache
// holds is free, and a refusal for the reading's budget is not remembered.
TEST_F(ResourceRendererCommandHandlerTest, AReadingRendersALimitedAreaAfresh)
{
    // The first is drawn at 4 x 1024 = 4096 pixels a side, the second is asked for at 4096, so
    // each takes 16777216 pixels. Together they use up the reading's 33554432 exactly, and even
    // the 16 x 16 image after them is too much.
    const QByteArray large = "a{image:@image(hsvg, box?size=1024&supersampling=4);}\n" // the limit itself
                             "b{image:@image(hsvg, box?size=4096);}\n";
    const QByteArray small = "c{image:@image(hsvg, box?size=16);}\n";
    bool error = false;
    // The text is lost as a whole, but the two large files were already rendered and stay, as the
    // count below shows.
    EXPECT_TRUE(renderedFiles(large + small, &error).isEmpty());
    EXPECT_TRUE(error);
    EXPECT_TRUE(log.has(L"Maximum rendered image area exceeded while processing style sheet file"));
    EXPECT_TRUE(log.has(kImageFailure));
    EXPECT_EQ(renderedFileCount(), 2);

    log.clear();
    // The same sheet now succeeds: both large images come from the cache and cost nothing, which
    // leaves the budget to the small one. It would fail again if its earlier refusal had been
    // kept.
    const QStringList files = renderedFiles(large + small, &error);
    EXPECT_FALSE(error);
    ASSERT_EQ(files.size(), 3);
    // A supersampled icon is saved at the size asked for, unlike a supersampled image file, which
    // keeps the factor. The budget still counts the larger size it was drawn at.
    EXPECT_EQ(QImage(files[0]).size(), QSize(1024, 1024));
    EXPECT_EQ(QImage(files[2]).size(), QSize(16, 16));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ResourceRendererCommandHandlerTest, ApostropheInThePathIsEscaped)
{
    const std::wstring quoted = renders.path("it's");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(quoted)));
    // Lives only as long as this test, so it has to be unregistered before the test ends.
    ResourceRendererCommandHandler::Factory quotedFactory(quoted);
    StyleSheetReader::RegisterTokenHandler(&quotedFactory); // claims "@image" after the fixture's
    folder.write("Quoted.qss", "x{image:@image(svg," + icon() + ");}");
    const QString text = QString::fromStdWString(expand("Quoted.qss"));
    StyleSheetReader::UnregisterTokenHandler(&quotedFactory);
    // Inside url('...') a bare apostrophe would end the quoted path, so the expected text has a
    // backslash before it.
    const QString folderText = QString::fromStdWString(quoted).replace("'", "\\'");
    // A path in this folder also shows that the factory registered last handles the directive, not
    // the fixture's.
    EXPECT_TRUE(text.startsWith("x{image: url('" + folderText + "/")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(".png');}")) << text.toStdString();
}

TEST_F(ResourceRendererCommandHandlerTest, AliasGoesThroughTheImageMapper)
{
    const QByteArray i = icon();
    auto options = std::make_shared<StyleSheetReaderOptions>();
    // Filled by the mapper through a reference, so it is declared outside the lambda and read
    // after the expansion.
    std::vector<std::string> asked;
    const std::string path = i.toStdString();
    options->setImageMapper([&asked, path](const std::string& key, const std::string& name) {
        asked.push_back(key + "|" + name);
        // An empty result means that there is no image for the name; only the one alias is mapped
        // to the icon file.
        return name == "tmpIconName" ? path : std::string();
    });
    bool error = true;
    const QStringList files = renderedFiles("a{image:@imagealias(svg, tmpIconName?size=16);}\n"
                                            "b{image:@image(svg," + i + "?size=16x16);}\n",
                                            &error, options);
    ASSERT_FALSE(error);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], files[1]); // the mapped name keeps its parameters
    // The mapper gets the key and the bare name, without "?size=16". It is asked once: the second
    // rule uses @image, which doesn't go through it.
    EXPECT_EQ(asked, std::vector<std::string>{"svg|tmpIconName"});
}

TEST_F(ResourceRendererCommandHandlerTest, ApplyAliasImageStyleMapsBothAliases)
{
    // Qt allows a QWidget only once a QApplication exists, so this has to come first.
    oriv::test::app();
    // Two forms of alias: the plain one, and one that starts with the widget's object name. Both
    // are to end at the icon passed in below.
    folder.write("Alias.qss", "#m_icon { image: @imagealias(svg, m_icon_tmpIconName?size=8x4); }\n"
                              "QLabel { image: @imagealias(svg, tmpIconName?size=8x4); }\n");
    QWidget widget;
    widget.setObjectName("m_icon");
    StyleSheetReaderTestAccess::ApplyAliasImageStyle(folder.root(), &widget, icon().toStdString(), L"Alias.qss", L"");
    const QString text = widget.styleSheet();
    QStringList files;
    QRegularExpressionMatchIterator it = QRegularExpression("url\\('([^']*)'\\)").globalMatch(text);
    while (it.hasNext())
        files << it.next().captured(1);
    ASSERT_EQ(files.size(), 2) << text.toStdString();
    // Same icon and same size, so both aliases end in one file.
    EXPECT_EQ(files[0], files[1]);
    EXPECT_EQ(QImage(files[0]).size(), QSize(8, 4));
}

TEST_F(ResourceRendererCommandHandlerTest, AliasReadingsAreKeptPerIconAndObjectName)
{
    oriv::test::app();
    // A second icon with its own size and colour, so its rendering can't share a file with the
    // box.
    icons.write("ui/icons/svg/tall.svg", oriv::test::styles::svgRect(6, 12, "#00ff00"));
    folder.write("Alias.qss", "#m_icon { image: @imagealias(hsvg, m_icon_tmpIconName); }\n"
                              "QLabel { image: @imagealias(hsvg, tmpIconName); }\n");
    // Builds a new widget for each call, so a repeated result can't come from a style sheet the
    // widget already had.
    const auto apply = [this](const char* name, const char* iconName) {
        QWidget widget;
        widget.setObjectName(name);
        StyleSheetReaderTestAccess::ApplyAliasImageStyle(folder.root(), &widget, iconName, L"Alias.qss", L"");
        return widget.styleSheet();
    };
    struct Case {
        const char* name;
        const char* icon;
    };
    // Kept readings are handed out in turn with fresh ones under other keys.
    const Case cases[] = {{"m_icon", "box"}, {"m_icon", "tall"}, {"m_other", "box"}, {"m_icon", "box"}};
    QStringList kept;
    for (const Case& c : cases)
        kept << apply(c.name, c.icon);
    // Everything is expanded again without the cache, and each kept text must match its fresh one.
    // A cache key that left out the icon or the object name would hand out the wrong text here.
    StyleSheetReader::DisableCaching(true);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString fresh = apply(cases[i].name, cases[i].icon);
        // Two empty texts would be equal as well, so the comparison alone would not be enough.
        EXPECT_FALSE(fresh.isEmpty()) << i;
        EXPECT_EQ(kept[int(i)], fresh) << cases[i].name << " " << cases[i].icon;
    }
    // The setting is static and outlives the test, so it is put back. The checks in the loop don't
    // return early, so this line is reached even when one fails.
    StyleSheetReader::DisableCaching(false);
    EXPECT_NE(kept[0], kept[1]);
    // For "m_other" the alias that starts with "m_icon" is not its own, so the same icon still
    // gives another text.
    EXPECT_NE(kept[0], kept[2]);
}

TEST_F(ResourceRendererCommandHandlerTest, ImageDirectivesWaitForTheLastPass)
{
    // An included sheet's image is expanded after the preprocessor passes.
    folder.write("Included.qss", "QLabel { image: @image(svg," + icon() + "); }\n");
    folder.write("Outer.qss", "@include url(Included.qss);\n");
    const QString text = QString::fromStdWString(expand("Outer.qss"));
    // Directives left over from the included sheet would still read "@image" at this place.
    EXPECT_TRUE(text.startsWith("QLabel { image: url('")) << text.toStdString();
}

TEST_F(ResourceRendererCommandHandlerTest, IconsAreRenderedByTheRendererOfTheKey)
{
    bool error = true;
    // Four ways to an image: a known icon, a missing one, an alias without a mapper and an icon
    // without a size.
    const QStringList files = renderedFiles("a{image:@image(hsvg, box?size=16);}\n"
                                            "b{image:@image(hsvg, missing?size=16);}\n"
                                            "c{image:@imagealias(hsvg, anything?size=16x16);}\n"
                                            "d{image:@image(hsvg, box);}\n",
                                            &error);
    ASSERT_FALSE(error);
    ASSERT_EQ(files.size(), 4);
    for (const QString& file : files)
        EXPECT_TRUE(file.startsWith(QString::fromStdWString(renderFolder) + "/")) << file.toStdString();
    // An icon's file has exactly the size asked for, although the box is 16 x 24; an image file
    // would come out narrower to keep its ratio.
    EXPECT_EQ(QImage(files[0]).size(), QSize(16, 16));
    EXPECT_EQ(centrePixel(files[0]), qRgba(255, 0, 0, 255));
    // A missing icon and an alias without a mapper both give the fallback.
    EXPECT_EQ(QImage(files[1]).size(), QSize(16, 16));
    EXPECT_EQ(centrePixel(files[1]), qRgba(0, 0, 255, 255));
    // The two requests name different icons but share one file, as both end at the same fallback
    // in the same size.
    EXPECT_EQ(files[2], files[1]);
    // Without a size the icon keeps the one from its svg.
    EXPECT_EQ(QImage(files[3]).size(), QSize(16, 24));

    // A key without a renderer has nothing to draw, not even a fallback.
    log.clear();
    EXPECT_TRUE(renderedFiles("x{image:@image(nokey, box);}", &error).isEmpty());
    EXPECT_TRUE(error);
    EXPECT_TRUE(log.has(kImageFailure));
}

TEST_F(ResourceRendererCommandHandlerTest, TintedIconsShareTheirUntintedBase)
{
    bool error = true;
    // Multiplying by black takes the red box to (0, 0, 0), and adding #00ff00 then gives pure
    // green. The third rule asks for the same with the parameters in another order and black
    // written as a name.
    const QStringList files = renderedFiles("a{image:@image(hsvg,box?size=8&multiplycolor=#000000&addcolor=#00ff00);}\n"
                                            "b{image:@image(hsvg,box?size=8x8);}\n"
                                            "c{image:@image(hsvg,box?addcolor=#00FF00&size=8x8&multiplycolor=black);}\n"
                                            "d{image:@image(hsvg,missing?size=8&multiplycolor=#000000&addcolor=#00ff00);}\n",
                                            &error);
    ASSERT_FALSE(error);
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(centrePixel(files[0]), qRgba(0, 255, 0, 255));
    // The untinted file keeps its red, so tinting works on a copy and doesn't change the base.
    EXPECT_EQ(centrePixel(files[1]), qRgba(255, 0, 0, 255));
    EXPECT_EQ(files[2], files[0]);
    // The fallback is tinted as well.
    EXPECT_NE(files[3], files[0]);
    EXPECT_EQ(centrePixel(files[3]), qRgba(0, 255, 0, 255));
    // Tinted box, its base (which "b" reused), tinted fallback and its base.
    EXPECT_EQ(renderedFileCount(), 4);
}

TEST_F(ResourceRendererCommandHandlerTest, NamesNeverLeaveTheirFolder)
{
    // An image beside the sheet's folder, reachable only by leaving it.
    QImage outside(8, 4, QImage::Format_ARGB32);
    // Green and 8 x 4, unlike the blue 10 x 10 fallback, so the outside image would be noticed by
    // size and by colour.
    outside.fill(Qt::green);
    const QString outsidePath = QString::fromStdWString(folder.path("outside.png"));
    ASSERT_TRUE(outside.save(outsidePath));
    // Writing an empty file first creates the folder, since QImage::save doesn't; the next line
    // replaces it with a real image.
    folder.write("sheets/inside/near.png", QByteArray());
    QImage(3, 3, QImage::Format_ARGB32).save(QString::fromStdWString(folder.path("sheets/inside/near.png")));

    auto options = std::make_shared<StyleSheetReaderOptions>();
    // The result of the mapper is held to the same rule: one alias is mapped to an absolute path,
    // the others come back unchanged.
    options->setImageMapper([outsidePath](const std::string&, const std::string& name) {
        return name == "mapped" ? outsidePath.toStdString() : name;
    });
    // The sheet lies in "sheets", one level below the image. It tries the parent folder, an
    // absolute path, a way out through a subfolder, a backslash and both through the mapper; only
    // the last rule stays inside.
    folder.write("sheets/Outside.qss", "a{image:@image(hsvg, ../outside.png);}\n"
                                       "b{image:@image(hsvg, " + outsidePath.toUtf8() + ");}\n"
                                       "c{image:@image(hsvg, inside/../../outside.png?size=10);}\n"
                                       "d{image:@image(hsvg, ..\\outside.png);}\n"
                                       "e{image:@imagealias(hsvg, mapped);}\n"
                                       "f{image:@imagealias(hsvg, ../outside.png);}\n"
                                       "g{image:@image(hsvg, inside/near.png);}\n");
    // Built here because renderedFiles puts its sheet beside outside.png, where the image would be
    // allowed.
    StyleSheetReader reader(folder.path("sheets/Outside.qss"), std::wstring(), options);
    const QString text = QString::fromStdWString(reader.read(false));
    // A refused name is logged but is no error, so the rest of the sheet is still expanded.
    ASSERT_FALSE(reader.hasError()) << text.toStdString();
    QStringList files;
    QRegularExpressionMatchIterator it = QRegularExpression("url\\('([^']*)'\\)").globalMatch(text);
    while (it.hasNext())
        files << it.next().captured(1);
    ASSERT_EQ(files.size(), 7) << text.toStdString();
    // Each refused name rendered as the empty one: the renderer's fallback.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(QImage(files[i]).size(), QSize(10, 10)) << i;
        EXPECT_EQ(centrePixel(files[i]), qRgba(0, 0, 255, 255)) << i;
    }
    // The name inside the folder still works, which shows that subfolders as such are not refused.
    EXPECT_EQ(QImage(files[6]).size(), QSize(3, 3));
    int refusals = 0;
    // Adds 1 for each line that starts with the refusal text. There must be one for each refused
    // name, even where the fallback file is shared.
    for (const std::wstring& line : log.lines())
        refusals += line.rfind(L"Refused style sheet image outside its folder: ", 0) == 0;
    EXPECT_EQ(refusals, 6);
}

} // namespace
