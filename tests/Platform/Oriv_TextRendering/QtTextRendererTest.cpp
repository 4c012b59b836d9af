// The canvas's text styles: read from a style-definition file of the
// resource folder (never from outside it), changed one at a time.

#include <Oriv_TextRendering/QtTextRenderer.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

using kvon::QtTextRenderer;
using kvon::TextSettings;

namespace {

// True only if the file opened and every byte was accepted. The file is closed on return, so a
// renderer can read it straight afterwards.
bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

TEST(QtTextRenderer, TheShippedStylesGiveTheElevationLabelsTheirLook)
{
    // Qt wants a GUI application object before a QFont is made, and TextSettings carries a font,
    // so this call stays first.
    oriv::test::app();
    QtTextRenderer renderer;
    renderer.setResourceDataPath(QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString());
    ASSERT_TRUE(renderer.loadStyleDefinition(L"incanvas-styles-default.json"));
    // loadStyle answers an unknown id with the defaults, so without this check a missing style
    // would show up only as wrong colours.
    ASSERT_TRUE(renderer.hasStyle(7));
    const TextSettings labels = renderer.loadStyle(7);
    EXPECT_EQ(labels.textColor, QColor(255, 255, 255));
    EXPECT_EQ(labels.outlineColor, QColor(0, 0, 0));
    EXPECT_EQ(labels.font.pointSize(), 9);
    EXPECT_FLOAT_EQ(labels.outlineThickness, 1.0f);
}

TEST(QtTextRenderer, AFileOverridesWhatItNamesAndABadOneChangesNothing)
{
    oriv::test::app();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The colour is alpha first: 0x80 gives alpha 128 on pure red. The entry without an id is
    // skipped without failing the file, and an unreadable colour costs style 4 only that field, as
    // its thickness of 2.5 still counts.
    ASSERT_TRUE(writeFile(folder.filePath("styles.json"),
                          R"({"styles": [{"id": 3, "textColor": "#80ff0000", "pointSize": 14},
                                         {"name": "no id"},
                                         {"id": 4, "outlineColor": "plaid", "outlineThickness": 2.5}]})"));
    ASSERT_TRUE(writeFile(folder.filePath("broken.json"), "{\"styles\": [1, "));
    QDir(folder.path()).mkdir("inner");
    // Well-formed and below the resource folder, yet refused for lying in a subfolder. Its size of
    // 30 would show in style 3 if it were loaded.
    ASSERT_TRUE(writeFile(folder.filePath("inner/other.json"), R"({"styles": [{"id": 3, "pointSize": 30}]})"));

    QtTextRenderer renderer;
    renderer.setResourceDataPath(folder.path().toStdWString());
    std::vector<int32_t> told;
    renderer.setStyleChangedCallback([&told](int32_t id) { told.push_back(id); });
    ASSERT_TRUE(renderer.loadStyleDefinition(L"styles.json"));
    // One call per style taken from the file, in file order, and none for the entry without an id.
    EXPECT_EQ(told, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(renderer.loadStyle(3).textColor, QColor(255, 0, 0, 128));
    EXPECT_EQ(renderer.loadStyle(3).font.pointSize(), 14);
    EXPECT_EQ(renderer.loadStyle(3).outlineColor, TextSettings().outlineColor) << "left out: the default";
    EXPECT_EQ(renderer.loadStyle(4).outlineColor, TextSettings().outlineColor) << "not a colour: the default";
    EXPECT_FLOAT_EQ(renderer.loadStyle(4).outlineThickness, 2.5f);
    EXPECT_FALSE(renderer.hasStyle(5));
    EXPECT_TRUE(renderer.loadStyle(5) == TextSettings());

    // Taken after the good load, so it shows both that refused files leave the revision alone and
    // that a real change raises it.
    const uint64_t revision = renderer.revision();
    for (const wchar_t* bad : {L"broken.json", L"missing.json", L"inner/other.json", L"../styles.json", L""})
        EXPECT_FALSE(renderer.loadStyleDefinition(bad)) << QString::fromWCharArray(bad).toStdString();
    EXPECT_EQ(renderer.revision(), revision);
    EXPECT_EQ(renderer.loadStyle(3).font.pointSize(), 14);

    // Setting a style as it is tells nobody.
    TextSettings changed = renderer.loadStyle(3);
    renderer.setStyle(3, changed);
    // Still the two calls from loading the file.
    EXPECT_EQ(told.size(), 2u);
    changed.outlineThickness = 3.0f;
    renderer.setStyle(3, changed);
    EXPECT_EQ(told.back(), 3);
    EXPECT_GT(renderer.revision(), revision);
}
