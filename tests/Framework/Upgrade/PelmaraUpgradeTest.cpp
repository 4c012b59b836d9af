// Legacy animated-view files ("Pelmara.xml") translated into storyboards,
// items and keyframes of the document's timeline.

#include "Framework/Document/DocumentTestSupport.h"
#include "common/FuzzLoop.h"

#include <Framework/Upgrade/StoryboardUpgrade.h>

#include <GyrantUI/GyrantOriv/Core/Storyboard.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <Oriv_Chronell/CameraPathAnimation.h>
#include <Oriv_Chronell/CraneAnimation.h>
#include <Oriv_Chronell/LookAnimation.h>
#include <Oriv_Chronell/OrbitAnimation.h>
#include <Oriv_Chronell/PanAndZoomAnimation.h>
#include <Oriv_Chronell/RecordedWalkAnimation.h>
#include <Oriv_Chronell/StillAnimation.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Chronell/TrackAnimation.h>
#include <Oriv_Chronell/ZoomAnimation.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <typeinfo>

using namespace doctest;
using namespace kvon;

namespace {

QString pelmaraCamera(double x)
{
    return QStringLiteral("<camera><eye x='%1' y='0' z='5'/><center x='%1' y='10' z='5'/><up x='0' y='0' z='1'/>"
                          "</camera>")
        .arg(x);
}

// One shot whose settings all derive from its type, so each item shows
// which values it was given; its name and camera come from `index`.
QString pelmaraShot(int type, int index, const QString& extra = QString())
{
    const double t = type;
    QString recorded;
    if (type == 10)
        recorded = QStringLiteral("<recordedelements><recordedelement elapsedtime='0'>%1</recordedelement>"
                                  "<recordedelement elapsedtime='0.75'>%2</recordedelement></recordedelements>")
                       .arg(pelmaraCamera(100), pelmaraCamera(101));
    return QStringLiteral("<shot name='shot %1' type='%2' duration='%3' inoutdistance='%4' lookatcoi='%5'"
                          " targetcamerapos='%6' %7>%8<leftright angle='%9' distance='%10'/>"
                          "<updown angle='%11' distance='%12'/><transition type='%13' duration='0.5'/>%14</shot>")
        .arg(index)
        .arg(type)
        .arg(1 + t)
        .arg(50 + t)
        .arg(type % 2)
        .arg(type % 3)
        .arg(extra, pelmaraCamera(index))
        .arg(10 + t)
        .arg(20 + t)
        .arg(30 + t)
        .arg(40 + t)
        .arg(type % 3)
        .arg(recorded);
}

Vec3d pelmaraVec(const Gyrant::Vector3& v)
{
    return Vec3d(v.x, v.y, v.z);
}

QByteArray pelmaraFile(const QString& sequences)
{
    return (QStringLiteral("<?xml version='1.0'?><pelmara version='1.1'><storyboard><story name='Main'>") + sequences +
            QStringLiteral("</story></storyboard></pelmara>"))
        .toUtf8();
}

QString pelmaraPlainSequence()
{
    QString shots;
    for (int type = 0; type <= 11; ++type)
        shots += pelmaraShot(type, type);
    return QStringLiteral("<sequence name='Shots' type='0'>") + shots + QStringLiteral("</sequence>");
}

QString pelmaraPathSequence()
{
    return QStringLiteral("<sequence name='Flight' type='1'>") +
           pelmaraShot(11, 0, QStringLiteral("speed='4' waitingtime='1.5' viewtransition='1' speedControl='0'")) +
           pelmaraShot(11, 1, QStringLiteral("speed='6' waitingtime='0' viewtransition='2' speedControl='0'")) +
           pelmaraShot(11, 2, QStringLiteral("speed='8' waitingtime='2' viewtransition='0' speedControl='0'")) +
           QStringLiteral("</sequence>");
}

} // namespace

// Remembers the undo steps it is asked to record.
class PelmaraRecordingDocument : public TestDocument {
public:
    bool UndoCheckpoint(const QString& text, UndoType type) override
    {
        steps.append(text);
        return TestDocument::UndoCheckpoint(text, type);
    }
    QStringList steps;
};

class PelmaraUpgradeTest : public DocumentTest {
protected:
    QString prepare()
    {
        loadedApp();
        openSampleModel();
        recording = new PelmaraRecordingDocument;
        doc.reset(recording);
        EXPECT_TRUE(doc->SetModel(model, false, journal()));
        TestDocument& d = *doc;
        const QString unver = QString::fromStdWString(d.GetUnverPath());
        d.GetTimeline()->setJsonFilesFolder(TimelineModelQt::DefaultJsonFilesFolder(unver.toStdString()), true);
        return unver;
    }
    static void write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    PelmaraRecordingDocument* recording = nullptr;
    Storyboard* board(const std::string& name) const { return doc->GetTimeline()->getStoryboardByName(name); }
};

TEST_F(PelmaraUpgradeTest, EachShotTypeBecomesItsItemWithItsSettings)
{
    const QString unver = prepare();
    const QString path = unver + QStringLiteral("Import.xml");
    write(path, pelmaraFile(pelmaraPlainSequence()));
    // The cameras as the legacy records hold them once read (the reader
    // takes the file's points to world coordinates).
    Gyrant::Storyboard legacy;
    ASSERT_TRUE(KvonGyrantManager::ReadPelmaraState(path, &legacy));
    const Gyrant::ShotSet* set = legacy.GetStory()->First();
    ASSERT_EQ(set->GetCount(), 12);

    EXPECT_TRUE(StoryboardUpgrade::upgradeFromPelmara(doc.get(), path, false));
    EXPECT_TRUE(QFile::exists(path)); // an import keeps its file
    Storyboard* shots = board("Shots");
    ASSERT_NE(shots, nullptr);
    const std::vector<StoryboardItem*> items = shots->getItems();

    struct Case {
        int legacyType;
        const std::type_info& cls;
        std::function<void(StoryboardItem*, const Gyrant::ShotRecord&)> check;
    };
    const Case cases[] = {
        {0, typeid(TrackAnimation), [](StoryboardItem* i, const Gyrant::ShotRecord&) {
             auto* a = dynamic_cast<TrackAnimation*>(i);
             EXPECT_FALSE(a->isRight());
             EXPECT_EQ(a->getDistance(), 20);
             EXPECT_FALSE(a->isLookAtCenter());
         }},
        {1, typeid(TrackAnimation), [](StoryboardItem* i, const Gyrant::ShotRecord&) {
             auto* a = dynamic_cast<TrackAnimation*>(i);
             EXPECT_TRUE(a->isRight());
             EXPECT_EQ(a->getDistance(), 21);
             EXPECT_TRUE(a->isLookAtCenter());
         }},
        {2, typeid(ZoomAnimation), [](StoryboardItem* i, const Gyrant::ShotRecord&) {
             auto* a = dynamic_cast<ZoomAnimation*>(i);
             EXPECT_FALSE(a->isOut());
             EXPECT_EQ(a->getDistance(), 52);
         }},
        {3, typeid(ZoomAnimation), [](StoryboardItem* i, const Gyrant::ShotRecord&) {
             auto* a = dynamic_cast<ZoomAnimation*>(i);
             EXPECT_TRUE(a->isOut());
             EXPECT_EQ(a->getDistance(), 53);
         }},
        {4, typeid(CraneAnimation), [](StoryboardItem* i, const Gyrant::ShotRecord&) {
             auto* a = dynamic_cast<CraneAnimation*>(i);
             EXPECT_TRUE(a->isUp());
             EXPECT_EQ(a->getUpDownDistance(), 44);
             EXPECT_EQ(a->getLeftRightDistance(), 24);
             EXPECT_EQ(a->getInOutDistance(), 54);
             EXPECT_FALSE(a->isLookAtCenter());
         }},
        {5, typeid(CraneAnimation), [](StoryboardItem* i, const Gyrant::ShotRecord&) {
             auto* a = dynamic_cast<CraneAnimation*>(i);
             EXPECT_FALSE(a->isUp());
             EXPECT_EQ(a->getUpDownDistance(), 45);
             EXPECT_EQ(a->getLeftRightDistance(), 25);
             EXPECT_EQ(a->getInOutDistance(), 55);
             EXPECT_TRUE(a->isLookAtCenter());
         }},
        {6, typeid(LookAnimation), [](StoryboardItem* i, const Gyrant::ShotRecord&) {
             auto* a = dynamic_cast<LookAnimation*>(i);
             EXPECT_EQ(a->getLeftRightAngle(), 16);
             EXPECT_EQ(a->getUpDownAngle(), 36);
         }},
        {7, typeid(OrbitAnimation), [](StoryboardItem* i, const Gyrant::ShotRecord&) {
             auto* a = dynamic_cast<OrbitAnimation*>(i);
             EXPECT_EQ(a->getLeftRightAngle(), 17);
             EXPECT_EQ(a->getUpDownAngle(), 37);
         }},
        {8, typeid(PanAndZoomAnimation), [](StoryboardItem* i, const Gyrant::ShotRecord&) {
             auto* a = dynamic_cast<PanAndZoomAnimation*>(i);
             EXPECT_EQ(a->getLeftRightDistance(), 28);
             EXPECT_EQ(a->getUpDownDistance(), 48);
             EXPECT_EQ(a->getInOutDistance(), 58);
         }},
        {9, typeid(StillAnimation), [](StoryboardItem*, const Gyrant::ShotRecord&) {}},
        {10, typeid(RecordedWalkAnimation), [](StoryboardItem* i, const Gyrant::ShotRecord& shot) {
             auto* a = dynamic_cast<RecordedWalkAnimation*>(i);
             const std::vector<TimelineCamera> cameras = a->getRecordedCameras();
             ASSERT_EQ(cameras.size(), 2u);
             ASSERT_EQ(shot.recordedCameras.size(), 2u);
             EXPECT_EQ(cameras[1].eye, pelmaraVec(shot.recordedCameras[1].camera.eye));
             EXPECT_EQ(cameras[1].target, pelmaraVec(shot.recordedCameras[1].camera.target));
             EXPECT_NE(cameras[0].eye, cameras[1].eye);
             EXPECT_EQ(a->getElapsedTimes(), (std::vector<double>{0.0, 0.75}));
         }},
    };
    // The shot of type 11 leaves no trace.
    ASSERT_EQ(items.size(), std::size(cases));
    double start = 0.0;
    for (size_t k = 0; k < items.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.legacyType);
        StoryboardItem* item = items[k];
        const Gyrant::ShotRecord& shot = *set->At(c.legacyType);
        ASSERT_EQ(typeid(*item), c.cls);
        c.check(item, shot);
        EXPECT_EQ(item->getName(), "shot " + std::to_string(c.legacyType));
        EXPECT_EQ(item->getDuration(), 1.0 + c.legacyType);
        // Each item follows the one made before it.
        EXPECT_EQ(item->getStartTime(), start);
        start += item->getDuration();
        EXPECT_EQ(item->getView().camera.eye, pelmaraVec(shot.camera.eye));
        EXPECT_EQ(item->getView().camera.target, pelmaraVec(shot.camera.target));
        EXPECT_EQ(item->getView().camera.up, pelmaraVec(shot.camera.up));
        auto* canvas = dynamic_cast<CanvasItem*>(item);
        ASSERT_NE(canvas, nullptr);
        // Legacy transitions 0, 1, 2 are 2, 1, 0 here.
        EXPECT_EQ(canvas->getTransitionType(), 2 - c.legacyType % 3);
        EXPECT_EQ(canvas->getTransitionDuration(), 0.5);
        if (auto* simple = dynamic_cast<SimpleAnimationItem*>(item)) {
            EXPECT_EQ(simple->getTargetCameraPosition(), c.legacyType % 3);
        }
    }
}

TEST_F(PelmaraUpgradeTest, CameraPathSequenceBecomesOnePathWithAKeyframePerShot)
{
    const QString unver = prepare();
    const QString path = unver + QStringLiteral("Import.xml");
    write(path, pelmaraFile(pelmaraPathSequence()));
    // What the legacy records hold once read: the path's timing may have
    // rewritten some of the shots' values.
    Gyrant::Storyboard legacy;
    ASSERT_TRUE(KvonGyrantManager::ReadPelmaraState(path, &legacy));
    const Gyrant::ShotSet* set = legacy.GetStory()->First();
    ASSERT_EQ(set->GetCount(), 3);

    EXPECT_TRUE(StoryboardUpgrade::upgradeFromPelmara(doc.get(), path, false));
    Storyboard* flight = board("Flight");
    ASSERT_NE(flight, nullptr);
    const std::vector<StoryboardItem*> items = flight->getItems();
    ASSERT_EQ(items.size(), 1u);
    auto* cameraPath = dynamic_cast<CameraPathAnimation*>(items[0]);
    ASSERT_NE(cameraPath, nullptr);
    EXPECT_EQ(cameraPath->getName(), "Flight");
    // The legacy path's own time: a path is timed by its keyframes.
    EXPECT_GT(set->GetDuration(), 0.0);
    EXPECT_EQ(cameraPath->getDuration(), set->GetDuration());
    const std::vector<TimelineID> keys = cameraPath->getKeyframeIds();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(cameraPath->getFirstKeyframeId(), keys.front());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Gyrant::ShotRecord& shot = *set->At(i);
        KeyframeModel* key = cameraPath->getKeyframe(keys[size_t(i)]);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->getName(), "shot " + std::to_string(i));
        EXPECT_EQ(key->getDuration(), shot.duration);
        EXPECT_EQ(key->getWaitingTime(), shot.waitingTime);
        EXPECT_EQ(key->getSpeed(), shot.speed);
        EXPECT_EQ(key->getViewTransition(), shot.viewTransition);
        EXPECT_EQ(key->getSpeedControl(), shot.speedControl);
        EXPECT_EQ(key->getView().camera.eye, pelmaraVec(shot.camera.eye));
    }
}

// The model upgrade: the storyboards of the data folder's legacy file are
// saved as one undo step that cannot be undone, and the file goes.
TEST_F(PelmaraUpgradeTest, ModelUpgradeSavesTheStoryboardsAndDeletesTheFile)
{
    const QString unver = prepare();
    const QString legacy = unver + QStringLiteral("Pelmara.xml");
    write(legacy, pelmaraFile(pelmaraPlainSequence() + pelmaraPathSequence()));

    EXPECT_TRUE(StoryboardUpgrade::upgradeFromPelmara(unver, doc.get()));
    EXPECT_FALSE(QFile::exists(legacy));
    EXPECT_EQ(recording->steps, QStringList{QStringLiteral("Upgrade from Pelmara")});
    EXPECT_EQ(doc->UndoMessage(), nullptr); // flushed: the upgrade cannot be undone
    EXPECT_EQ(doc->GetTimeline()->getStoryboardNames(), (std::vector<std::string>{"Shots", "Flight"}));

    // Written to the model's storyboard files: another timeline reads them.
    TimelineModelQt reread;
    reread.setJsonFilesFolder(doc->GetTimeline()->jsonFilesFolder(), false);
    ASSERT_TRUE(reread.load(std::string()));
    StoryboardQt* shots = reread.getStoryboardByName("Shots");
    StoryboardQt* flight = reread.getStoryboardByName("Flight");
    ASSERT_TRUE(shots && flight);
    EXPECT_EQ(shots->getItems().size(), 11u);
    ASSERT_EQ(flight->getItems().size(), 1u);
    EXPECT_EQ(dynamic_cast<CameraPathAnimation*>(flight->getItems()[0])->getKeyframeIds().size(), 3u);
    // The storyboard lasts as long as its items: 1 + 2 + ... + 11 seconds.
    EXPECT_EQ(shots->duration(), 66.0);
}

TEST_F(PelmaraUpgradeTest, AnUnreadableFileIsLoggedAndStays)
{
    const QString unver = prepare();
    const QString path = unver + QStringLiteral("Import.xml");
    write(path, "<pelmara version='1.1'><storyboard><story name='S'><sequence name='A'><shot name='x'>");
    kapptest::LogCapture log;
    EXPECT_FALSE(StoryboardUpgrade::upgradeFromPelmara(doc.get(), path, true));
    EXPECT_EQ(log.count(4, QStringLiteral("Upgrade of Pelmara file has failed: ") + path), 1);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(doc->GetTimeline()->storyboards().empty());
    EXPECT_TRUE(recording->steps.isEmpty());
}

class PelmaraTranslationFuzz : public PelmaraUpgradeTest {};

// Whatever the reader accepts translates: one storyboard per sequence of the
// first story, and no crash on odd records.
TEST_F(PelmaraTranslationFuzz, Mutations)
{
    const QString unver = prepare();
    const QString path = unver + QStringLiteral("Fuzz.xml");
    TimelineModelQt* timeline = doc->GetTimeline();
    oriv::test::FuzzOptions options;
    options.dictionary = {"<sequence name='S' type='1'>", "</sequence>", "<shot name='n' type='10'>", "</shot>",
                          "type='11'", "type='0'", "duration='-1'", "speed='1e308'", "<recordedelements>",
                          "<recordedelement elapsedtime='-5'>", "<transition type='2' duration='-1'/>",
                          "<leftright angle='1e300' distance='-7'/>", "<updown/>"};
    options.maxSize = 16 * 1024;
    oriv::test::fuzzLoop(
        "pelmara-translation", {pelmaraFile(pelmaraPlainSequence() + pelmaraPathSequence())},
        [&](const QByteArray& input) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return;
            file.write(input);
            file.close();
            Gyrant::Storyboard legacy;
            const bool readable = KvonGyrantManager::ReadPelmaraState(path, &legacy);
            const bool translated = StoryboardUpgrade::upgradeFromPelmara(doc.get(), path, false);
            if (translated != (readable && legacy.GetStory()))
                ADD_FAILURE() << "translation answered " << translated;
            else if (translated && timeline->storyboards().size() != legacy.GetStory()->shotSets.size())
                ADD_FAILURE() << "one storyboard per sequence";
            for (const auto& board : timeline->storyboards())
                for (StoryboardItem* item : board->getItems())
                    (void)item->getDuration();
            while (!timeline->storyboards().empty())
                timeline->removeStoryboard(timeline->storyboards().front()->id);
        },
        options);
}
