#include <Studio/StudioConstants.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTranslator>

namespace {

// Translates everything by bracketing it, so a lookup made after it was
// installed is told apart from the source text.
class StudioConstantsBracketTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* /*context*/, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        return QStringLiteral("[%1]").arg(QString::fromUtf8(sourceText));
    }
};

TEST(StudioConstantsTest, TextsLookedUpAtLoadKeepTheirSourceTextUnderALaterTranslator)
{
    QApplication& app = oriv::test::app();
    StudioConstantsBracketTranslator translator;
    app.installTranslator(&translator);

    // The translator is in force for lookups made now ...
    EXPECT_EQ(QObject::tr("Default version"), QStringLiteral("[Default version]"));
    EXPECT_EQ(QCoreApplication::translate("kvon::ModelBrowser", "KB", "Unit: Kilobyte"), QStringLiteral("[KB]"));

    // ... but not for the texts looked up when the library loaded.
    EXPECT_EQ(kvon::DEFAULT_VERSION_TEXT, QStringLiteral("Default version"));
    EXPECT_EQ(kvon::STORAGE_CLOUD_TEXT, QStringLiteral("Corvane 360"));
    EXPECT_EQ(kvon::STORAGE_LOCAL_TEXT, QStringLiteral("My Computer"));
    EXPECT_EQ(kvon::SIZE_UNIT_KB, "KB");
    EXPECT_EQ(kvon::SIZE_UNIT_MB, "MB");
    EXPECT_EQ(kvon::SIZE_UNIT_GB, "GB");

    app.removeTranslator(&translator);
}

} // namespace
