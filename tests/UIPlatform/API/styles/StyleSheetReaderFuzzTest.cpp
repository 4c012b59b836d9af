// Mutated style sheets against the reader with all its directive handlers:
// it expands or refuses, never crashes, hangs or grows without bound, and a
// refusal always empties the result. Every file a directive may name lives
// in a temporary folder.

#include "StyleTestSupport.h"

#include <UIPlatform/API/styles/ResourceRendererCommandHandler.h>
#include <UIPlatform/Resources/IResourceRenderer.h>
#include <UIPlatform/Resources/SvgResourceRenderer.h>

#include <common/FuzzLoop.h>

#include "common/TestSupport.h"

#include <QDir>
#include <QImage>

#include <string>
#include <vector>

namespace {

using kvon::IResourceRenderer;
using kvon::Log;
using kvon::uiplatform::styles::ResourceRendererCommandHandler;
using kvon::uiplatform::styles::StyleSheetReader;
using kvon::uiplatform::styles::StyleSheetTokenizer;

// Absolute paths and ".." are the reader's design (a sheet may include any
// sheet it names); the harness keeps the paths of its inputs ("url(path)")
// to the temporary folder. Image names are the handler's to keep inside.
bool styleFuzzStaysInside(const QByteArray& input)
{
    using T = StyleSheetTokenizer;
    const T::Tokens tokens = T::Tokenize(QString::fromUtf8(input).toStdWString());
    for (auto cursor = tokens.cbegin(); cursor != tokens.cend(); ++cursor) {
        if (!T::Test(cursor, L"url"))
            continue;
        // A copy walks ahead while cursor stays on the url token, so the outer loop still looks at
        // what follows: in "url(url(x" the inner url gets its own check.
        auto path = cursor;
        // The order of the conditions matters: Advance returns false at the end of the tokens, and
        // *path must not be read there. A url without "(" or with nothing behind it names no path
        // and passes.
        if (T::AdvanceAndTest(path, tokens.cend(), L"(") && T::Advance(path, tokens.cend())
            && !IResourceRenderer::IsNameInsideFolder(*path))
            return false;
    }
    return true;
}

class StyleSheetReaderFuzz : public oriv::test::styles::StyleHandlersTest {};

TEST_F(StyleSheetReaderFuzz, Mutations)
{
    oriv::test::app();
    folder.write("Config.qss", "@define accent #3366ff\n@defclass .frame {\n    border: 1px solid @use accent;\n}\n");
    folder.write("parts/Base.qss", "QLabel { color: @use accent; }\n@include url(Colors.qss);\n");
    folder.write("parts/Colors.qss", "QToolTip { background: red; }\n");
    // round derives from flat and flat from button, so setting round draws on both library files.
    // flat stands ahead of the import that reads More.qss.
    folder.write("lib/Library.qss", ".button {\n    border: none;\n}\n@define pad 4px\n"
                                    "@defclass .flat.button {\n    margin: 0;\n}\n@import url(More.qss);\n");
    folder.write("lib/More.qss", "@defclass .round.flat {\n    border-radius: 3px;\n}\n");
    QDir().mkpath(QString::fromStdWString(folder.path("img")));
    QImage icon(8, 4, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    ASSERT_TRUE(icon.save(QString::fromStdWString(folder.path("img/icon.png"))));
    folder.write("icons/ui/icons/svg/box.svg", oriv::test::styles::svgRect(16, 24, "#ff0000"));
    folder.write("icons/ui/icons/svg/icon_not_found.svg", oriv::test::styles::svgRect(10, 10, "#0000ff"));
    const std::wstring renderFolder = folder.path("out");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(renderFolder)));

    // No ASSERT may follow from here on: it would return from the test, skip the unregistering at
    // the end and leave the reader's registry with a pointer to this local factory.
    ResourceRendererCommandHandler::Factory images(renderFolder);
    StyleSheetReader::RegisterTokenHandler(&images);
    // "svg" too, so no renderer of another test draws from another folder.
    std::vector<IResourceRenderer::RegisterParameters> keys;
    for (const char* key : {"hsvg", "svg"})
        keys.push_back({key, std::string(), "icon_not_found.svg", IResourceRenderer::Settings()});
    const IResourceRenderer::Handle renderer =
        IResourceRenderer::Register(keys, std::make_shared<kvon::SvgResourceRenderer>(folder.path("icons")));

    const QString root = oriv::test::fuzzSourceRoot();
    std::vector<QByteArray> seeds = oriv::test::fuzzSeedsFromDir(root + "/AppFolder", {"*.qss"});
    // Two seeds refer to themselves: the class loop sets loop, and the last seed includes
    // Fuzz.qss, the file that each input is written to. Mutations thus also start from endless
    // recursion.
    const char* const inlineSeeds[] = {
        "@include url(parts/Base.qss);\nQFrame#title {\n    @setclass frame;\n    color: @use accent;\n}\n",
        "@import url(lib/Library.qss);\nQPushButton {\n    @setclass round;\n    padding: @use pad;\n}\n",
        "@defclass .base {\n  a: 1;\n}\n@defclass .derived.base {\n  b: 2;\n}\nX {\n  @setclass derived;\n}\n",
        "@define c red /* why */\n@define face \"Open Sans\"\nb { color: @use c; font: @use face; }",
        "a{image:@image(hsvg, box?size=16);}\nb{image:@image(svg,img/icon.png?size=16x8&supersampling=2);}\n"
        "c{image:@imagealias(hsvg, x?size=8&multiplycolor=rgba(10,20,30,40)&addcolor=#00ff00);}\n"
        "d{image:@image(hsvg, missing?background=hsv(120,100%,50%));}\n",
        "@defclass .loop {\n    @setclass loop;\n}\nQLabel {\n    @setclass loop;\n}\n",
        "QLabel { @include url(Fuzz.qss); }\n",
    };
    for (const char* seed : inlineSeeds)
        seeds.emplace_back(seed);
    // Classes that each set the one below twice: the doubling the size limit stops.
    QByteArray doubling = "@defclass .c0 {\n    color: red;\n}\n";
    // One arg call fills both places marked %2 with i - 1. c1 holds two copies of c0's body, c2
    // four, and c12 2^12 = 4096.
    for (int i = 1; i <= 12; ++i)
        doubling += QString("@defclass .c%1 {\n    @setclass c%2;\n    @setclass c%2;\n}\n").arg(i).arg(i - 1).toUtf8();
    seeds.push_back(doubling + "QLabel {\n    @setclass c12;\n}\n");

    oriv::test::FuzzOptions options;
    // File and image names in this list match what was written above, so a piece spliced into a
    // sheet can lead to real content and not just to a failed lookup.
    options.dictionary = {"@include",  "@import",         "@defclass",      "@setclass",      "@define",
                          "@use",      "@image",          "@imagealias",    " url(",          "url(parts/Base.qss);",
                          "url(lib/Library.qss);",        "url(Config.qss)", "(",             ")",
                          "{",         "}",               ";",              ".",              ".frame",
                          ".k.frame",  "@setclass frame;", "@use accent",   "hsvg,",          "box",
                          "icon_not_found", "img/icon.png", "?size=16",     "?size=20x30",    "&supersampling=3",
                          "&multiplycolor=#ff000080",     "&addcolor=rgb(1,2,3)", "&subcolor=red", "&background=hsva(1,2,3,4)",
                          "/*",        "*/",              "\"",             "\n",             "\r\n"};

    // The sheet lies at the top of the folder, so a relative name in an input, such as
    // parts/Base.qss, leads to the files written above.
    const std::wstring sheet = folder.path("Fuzz.qss");
    const std::wstring config = folder.path("Config.qss");
    QByteArray failure;
    // A level above Fatal keeps the messages about refused inputs off the console. The setting is
    // not tied to this test, so it must be put back after the loop.
    Log::SetConsoleLevel(Log::Fatal + 1);
    const oriv::test::FuzzResult result = oriv::test::fuzzLoop("style-sheet-reader", seeds, [&](const QByteArray& input) {
        log.clear(); // the fixture's capture would otherwise hold every line of the run
        if (!styleFuzzStaysInside(input))
            return;
        QFile file(QString::fromStdWString(sheet));
        // After a short write the sheet would not be the input, and a failure would be blamed on
        // the wrong bytes, so such a run is dropped.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            return;
        // Closing flushes what QFile still buffers. The reader opens the file by its path and
        // could otherwise see a cut or empty sheet.
        file.close();
        // A reader of its own reads the file afresh for each input, where ApplyStyle could serve
        // tokens kept from an earlier one.
        StyleSheetReader reader(sheet, config);
        const std::wstring text = reader.read(false);
        // The first offending input is kept and the loop goes on; it is reported below, once the
        // registrations are undone.
        if (reader.hasError() && !text.empty() && failure.isEmpty())
            failure = input;
    });
    Log::SetConsoleLevel(Log::Warning);
    IResourceRenderer::Unregister(renderer, true);
    StyleSheetReader::UnregisterTokenHandler(&images);

    // More runs than seeds show that the loop went beyond a single pass over the seeds.
    EXPECT_GT(result.runs, seeds.size());
    EXPECT_TRUE(failure.isEmpty()) << "a refused sheet left text: " << failure.toStdString();
}

} // namespace
