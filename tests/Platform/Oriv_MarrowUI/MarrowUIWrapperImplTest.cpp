#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_MarrowUI/MarrowUIWrapperImpl.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

using kvon::MarrowUIWrapperImpl;

namespace marrowtest {

class MarrowUIWrapperImplTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(kvon::CreateSampleModel(dir.path(), "City", &error)) << error.toStdString();
        model = manager.openCityModel((dir.path() + "/City.sqlite").toStdWString(), journal);
        ASSERT_TRUE(model);
    }

    void touch(const QString& relative)
    {
        const QString path = QString::fromStdWString(model->getModelDataFolder()) + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }

    QTemporaryDir dir;
    kvon::api::CoreModelManager manager;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::api::CoreModel> model;
};

} // namespace marrowtest

using marrowtest::MarrowUIWrapperImplTest;

TEST_F(MarrowUIWrapperImplTest, RefreshingFindsTheModelsStylesAndRules)
{
    MarrowUIWrapperImpl wrapper(model.get());
    wrapper.refreshStyles();
    wrapper.updateRuleExplorer();
    const size_t stylesBefore = wrapper.styleIds().size();

    touch("content/Styles/Roads/Avenue.PraxItem");
    touch("content/Styles/readme.txt");
    touch("styles/Rules/b.json");
    touch("styles/Rules/a.json");
    EXPECT_EQ(wrapper.styleIds().size(), stylesBefore) << "nothing is read until refreshed";

    wrapper.refreshStyles();
    wrapper.updateRuleExplorer();
    const std::vector<std::wstring> styles = wrapper.styleIds();
    EXPECT_EQ(styles.size(), stylesBefore + 1);
    EXPECT_NE(std::find(styles.begin(), styles.end(), L"Roads/Avenue"), styles.end());
    EXPECT_EQ(wrapper.ruleNames(), (std::vector<std::wstring>{L"a.json", L"b.json"}));
}

TEST_F(MarrowUIWrapperImplTest, ChangedStylesAreReadAgainOneByOne)
{
    MarrowUIWrapperImpl wrapper(model.get());
    touch("content/Styles/Old.PraxItem");
    wrapper.refreshStyles();
    QFile::remove(QString::fromStdWString(model->getModelDataFolder()) + "content/Styles/Old.PraxItem");
    touch("content/Styles/New.PraxItem");

    wrapper.regenFeaturesForChangedStyles({L"Old", L"New", L"Unrelated"});
    const std::vector<std::wstring> styles = wrapper.styleIds();
    EXPECT_EQ(std::count(styles.begin(), styles.end(), L"Old"), 0);
    EXPECT_EQ(std::count(styles.begin(), styles.end(), L"New"), 1);
    EXPECT_EQ(std::count(styles.begin(), styles.end(), L"Unrelated"), 0);
}

TEST_F(MarrowUIWrapperImplTest, PreviewsAreThePicturesBesideTheStylesAndNeverOutsideTheirFolder)
{
    oriv::test::app(); // pixmaps need the GUI application
    MarrowUIWrapperImpl wrapper(model.get());
    const QString styles = QString::fromStdWString(model->getModelDataFolder()) + "content/Styles/";
    ASSERT_TRUE(QDir().mkpath(styles + "Roads"));
    QImage picture(8, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(styles + "Roads/Avenue.png"));
    ASSERT_TRUE(picture.save(styles + "../Outside.png"));

    const QPixmap preview = wrapper.getPreview(QStringLiteral("Roads/Avenue"), false, false);
    EXPECT_EQ(preview.size(), QSize(8, 4));
    EXPECT_TRUE(wrapper.getPreview(QStringLiteral("Roads/Missing"), true, true).isNull());
    EXPECT_TRUE(wrapper.getPreview(QStringLiteral("../Outside"), false, false).isNull());
    EXPECT_TRUE(wrapper.getPreview(QStringLiteral("Roads/../Roads/Avenue"), false, false).isNull());
    EXPECT_TRUE(wrapper.getPreview(QString(), false, false).isNull());
}

// A model someone sent: a preview that is a link out of the model is not
// read, and a linked catalogue is not entered.
TEST_F(MarrowUIWrapperImplTest, LinksOutOfTheStylesFolderAreNeitherReadNorListed)
{
    QTemporaryDir outside;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(outside.filePath("picture.png")));
    QDir().mkpath(outside.filePath("Hidden"));
    QFile(outside.filePath("Hidden/Secret.PraxItem")).open(QIODevice::WriteOnly);
    const QString styles = QString::fromStdWString(model->getModelDataFolder()) + "content/Styles/";
    touch("content/Styles/Roads/Avenue.PraxItem");
    ASSERT_TRUE(QFile::link(outside.filePath("picture.png"), styles + "Roads/Avenue.png"));
    ASSERT_TRUE(QFile::link(outside.filePath("Hidden"), styles + "Linked"));

    MarrowUIWrapperImpl wrapper(model.get());
    EXPECT_TRUE(wrapper.getPreview(QStringLiteral("Roads/Avenue"), false, false).isNull());
    wrapper.refreshStyles();
    const std::vector<std::wstring> ids = wrapper.styleIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), L"Roads/Avenue"), ids.end());
    for (const std::wstring& id : ids)
        EXPECT_EQ(id.find(L"Secret"), std::wstring::npos);
    EXPECT_EQ(QDir(outside.filePath("Hidden")).entryList(QDir::Files), QStringList{"Secret.PraxItem"});
}
