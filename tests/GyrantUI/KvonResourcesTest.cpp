// The navigation resources: images and cursors from real resource sets
// (built with rcc and registered per language), the language picked by the
// resources' own locale without touching the process default, and the
// tooltip and string lookups.

#include <GyrantUI/GyrantOriv/Core/ResourceNames.h>
#include <GyrantUI/KvonResources.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWidget>

#include <common/TestSupport.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kvonresourcestest {

const int panTexture = 173; // "NavBarPan"

int firstMipmappedTexture()
{
    for (int id = 0; id < 192; ++id) {
        const QString name = QLatin1String(Gyrant::GetTextureName(id));
        if (name.endsWith('@'))
            return id;
    }
    return -1;
}

QString stem(int texture)
{
    QString name = QLatin1String(Gyrant::GetTextureName(texture));
    if (name.endsWith('@'))
        name.chop(1);
    return name;
}

// Answers one rich-tooltip lookup, as the tooltip translations would.
class TooltipTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QLatin1String(context) == QLatin1String("GyrantTooltips") && QLatin1String(source) == "NADRIX:TEXT")
            return QStringLiteral("Nadrix tooltip");
        return QString();
    }
};

// A neutral set (grey images, a cursor) and a German set (blue images)
// under the same paths, as the library registers its languages.
class KvonResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        oriv::test::app();
        folder = new QTemporaryDir();
        ASSERT_TRUE(folder->isValid());
        const QDir dir(folder->path());
        const auto image = [&](const QString& file, int size, const QColor& colour) {
            QImage picture(size, size, QImage::Format_ARGB32);
            picture.fill(colour);
            ASSERT_TRUE(picture.save(dir.filePath(file), "PNG"));
        };
        const int mip = firstMipmappedTexture();
        ASSERT_GE(mip, 0);
        image("pan.png", 32, Qt::gray);
        image("pan_de.png", 32, Qt::blue);
        image("mip.png", 8, Qt::gray);
        image("mip_4.png", 4, Qt::gray);
        image("mip_2.png", 2, Qt::gray); // no 1-pixel level
        image("cursor.png", 32, Qt::black);
        QFile qrc(dir.filePath("set.qrc"));
        ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
        const QString cursor = QLatin1String(Gyrant::GetCursorName(3));
        qrc.write(QString("<RCC><qresource prefix=\"/Gyrant/Textures\">"
                          "<file alias=\"%1.png\">pan.png</file>"
                          "<file alias=\"%2.png\">mip.png</file>"
                          "<file alias=\"%2_4.png\">mip_4.png</file>"
                          "<file alias=\"%2_2.png\">mip_2.png</file></qresource>"
                          "<qresource prefix=\"/Gyrant/Textures\" lang=\"de\">"
                          "<file alias=\"%1.png\">pan_de.png</file></qresource>"
                          "<qresource prefix=\"/Gyrant/Cursors\"><file alias=\"%3.png\">cursor.png</file>"
                          "</qresource></RCC>")
                      .arg(stem(panTexture), stem(mip), cursor)
                      .toUtf8());
        qrc.close();
        const QString rcc = QLibraryInfo::location(QLibraryInfo::BinariesPath) + "/rcc";
        rccFile = dir.filePath("set.rcc");
        ASSERT_EQ(QProcess::execute(rcc, {"-binary", qrc.fileName(), "-o", rccFile}), 0);
        ASSERT_TRUE(QResource::registerResource(rccFile));
    }
    static void TearDownTestSuite()
    {
        QResource::unregisterResource(rccFile);
        delete folder;
        folder = nullptr;
    }

    static QTemporaryDir* folder;
    static QString rccFile;
};

QTemporaryDir* KvonResourcesTest::folder = nullptr;
QString KvonResourcesTest::rccFile;

TEST_F(KvonResourcesTest, ImagesComeInTheResourcesOwnLanguage)
{
    const QLocale before;
    struct Row {
        const char* locale;
        QRgb colour;
    };
    const Row rows[] = {{"de_DE", QColor(Qt::blue).rgb()}, {"fr_FR", QColor(Qt::gray).rgb()}};
    for (const Row& row : rows) {
        kvon::KvonResources resources(row.locale);
        const QList<QImage> images = resources.AcquireImages(Gyrant::TextureID(panTexture));
        ASSERT_EQ(images.size(), 1) << row.locale;
        EXPECT_EQ(images[0].pixel(0, 0), row.colour) << row.locale;
        EXPECT_TRUE(resources.AcquireImages(Gyrant::TextureID(panTexture + 1)).isEmpty()); // not in the set
        EXPECT_TRUE(resources.AcquireImages(Gyrant::NoTexture).isEmpty());
        EXPECT_EQ(QLocale(), before) << "the process default stays";
    }
}

TEST_F(KvonResourcesTest, MipmappedTextureListsItsLevelsDownToTheFirstMissing)
{
    kvon::KvonResources resources("en_US");
    const QList<QImage> images = resources.AcquireImages(Gyrant::TextureID(firstMipmappedTexture()));
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(images[0].width(), 8);
    EXPECT_EQ(images[1].width(), 4);
    EXPECT_EQ(images[2].width(), 2);
}

TEST_F(KvonResourcesTest, CursorsAreSetOnTheView)
{
    kvon::KvonResources resources("en_US");
    QWidget view;
    EXPECT_FALSE(resources.SetCursorIcon(nullptr, Gyrant::CursorArrow));
    EXPECT_FALSE(resources.SetCursorIcon(&view, Gyrant::CursorID(25)));
    EXPECT_TRUE(resources.SetCursorIcon(&view, Gyrant::CursorID(3)));
    EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(view.cursor().hotSpot(), QPoint(15, 15));
    EXPECT_TRUE(resources.SetCursorIcon(&view, Gyrant::CursorHidden));
    EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor);
    // Without shipped pictures every cursor is drawn, with its table's hot spot.
    for (int id = 1; id < 25; ++id) {
        EXPECT_TRUE(resources.SetCursorIcon(&view, Gyrant::CursorID(id)));
        EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor) << id;
        const int32_t* hotSpot = Gyrant::GetCursorHotSpot(id);
        EXPECT_EQ(view.cursor().hotSpot(), QPoint(hotSpot[0], hotSpot[1])) << id;
        const QImage picture = view.cursor().pixmap().toImage();
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(drawn, 40) << id;
    }
    EXPECT_TRUE(resources.SetCursorIcon(&view, Gyrant::CursorArrow));
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(KvonResourcesTest, StringsReadTheirEnglishTextsAndTooltipsTheirKeys)
{
    kvon::KvonResources resources("en_US");
    // The library's own texts ship with it; a key without one reads as itself.
    EXPECT_EQ(resources.LoadStringResource(69), L"Home");
    EXPECT_EQ(resources.LoadStringResource(3), L"Look around your current position");
    EXPECT_EQ(resources.LoadStringResource(97), L"Nadrix");
    const std::string emptyKey = Gyrant::GetStringKey(2); // its English text is empty
    EXPECT_EQ(resources.LoadStringResource(2), std::wstring(emptyKey.begin(), emptyKey.end()));
    EXPECT_TRUE(resources.LoadStringResource(500).empty());

    TooltipTranslator tooltips;
    QCoreApplication::installTranslator(&tooltips);
    EXPECT_EQ(resources.LoadStringResource(97), L"#NADRIX");
    EXPECT_EQ(resources.LoadStringResource(98), L"Full Navigation Wheel");
    QCoreApplication::removeTranslator(&tooltips);
}

// The library's own texts in each language it carries, picked by the
// resources' locale as the application names it ("de-DE").
TEST_F(KvonResourcesTest, StringsReadTheTextsOfTheResourcesLanguage)
{
    const QLocale before;
    struct Row {
        const char* locale;
        int id;
        const wchar_t* text;
    };
    const Row rows[] = {
        {"de-DE", 69, L"Startansicht"},
        {"de-DE", 3, L"Von der aktuellen Position aus umsehen"},
        {"de-AT", 93, L"Schließen"}, // any German country
        {"ru-RU", 69, L"Домой"},
        {"ru-RU", 74, L"Последовательность #%d"},
        {"pt-BR", 56, L"Ferramenta Zoom"},
        {"zh-CN", 93, L"关闭"},
        {"zh-TW", 93, L"關閉"},
        {"ja-JP", 66, L"ウォーク"},
        // A language without texts of its own reads English.
        {"nl-NL", 69, L"Home"},
        {"en-US", 69, L"Home"},
    };
    for (const Row& row : rows) {
        kvon::KvonResources resources(row.locale);
        EXPECT_EQ(resources.LoadStringResource(row.id), row.text) << row.locale << " " << row.id;
        EXPECT_EQ(QLocale(), before) << "the process default stays";
    }
}

// Every text the English set has, every other language has too: a missing or
// unfinished translation would read as its key.
TEST_F(KvonResourcesTest, EveryLanguageTranslatesEveryEnglishText)
{
    const char* const locales[] = {"cs-CZ", "de-DE", "es-ES", "fr-FR", "hu-HU", "it-IT", "ja-JP",
                                   "ko-KR", "pl-PL", "pt-PT", "ru-RU", "zh-CN", "zh-TW"};
    kvon::KvonResources english("en-US");
    std::vector<std::unique_ptr<kvon::KvonResources>> languages;
    for (const char* locale : locales)
        languages.push_back(std::make_unique<kvon::KvonResources>(locale));
    int translated = 0;
    for (int id = 0; id < 108; ++id) {
        if (id >= 97 && id <= 104)
            continue; // the rich-tooltip keys, English only
        const std::string key = Gyrant::GetStringKey(id);
        const std::wstring keyText(key.begin(), key.end());
        const std::wstring source = english.LoadStringResource(id);
        for (size_t i = 0; i < languages.size(); ++i) {
            const std::wstring text = languages[i]->LoadStringResource(id);
            SCOPED_TRACE(std::string(locales[i]) + " " + key);
            if (source == keyText) {
                EXPECT_EQ(text, keyText); // no English text, none here either
                continue;
            }
            EXPECT_NE(text, keyText);
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find(L"%d") != std::wstring::npos, source.find(L"%d") != std::wstring::npos);
            translated += text != source ? 1 : 0;
        }
    }
    // Words such as "Zoom" may stay as they are, but not whole languages.
    EXPECT_GT(translated, 13 * 80);
}

} // namespace kvonresourcestest
