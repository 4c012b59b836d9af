/*
 * Checks how Pelmara XML is turned into a storyboard of stories, shot sets and shots. Small
 * helpers assemble the XML text, the fixture writes it to a temporary folder, and the tests read
 * it back in one of two ways: through KvonPelmaraXmlParser where the error text matters, or
 * through KvonGyrantManager::ReadPelmaraState, which logs a failure. Camera points are longitude,
 * latitude and height in the file, unless it names another system, and earth-centred vectors in
 * the storyboard, so expected values are built from the earth's radius. A fuzz loop at the end
 * feeds altered files straight to the parser from memory.
 */
#include <GyrantUI/GyrantOriv/Core/CameraPath.h>
#include <GyrantUI/GyrantOriv/Core/Storyboard.h>
#include <GyrantUI/KvonGyrantManager.h>
#include <GyrantUI/KvonPelmaraXmlParser.h>

#include <Oriv_Platform/Log.h>

#include <common/FuzzLoop.h>
#include <common/LogCapture.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "GyrantOriv/Core/FakeCameraOperations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

using namespace Gyrant;
using kvon::KvonGyrantManager;
using kvon::KvonPelmaraXmlParser;

namespace {

// The equatorial radius in metres. The positions compared with it all lie on the equator, where
// the distance from the earth's centre is simply this radius plus the height.
constexpr double pelmaraTestEarthRadius = 6378137.0;

// A shot with the required children. `camera` holds the three vectors.
QByteArray pelmaraShot(const QByteArray& attributes, const QByteArray& camera, const QByteArray& extra = {})
{
    // The leftright, updown and transition elements stay empty, and in exactly this spelling,
    // because tests use replace() on them to fill them in or to drop one. A changed spelling would
    // make those replacements do nothing.
    return "<shot " + attributes + "><camera>" + camera + "</camera><leftright/><updown/><transition/>" + extra
        + "</shot>";
}

// Placed so that the results fall on the axes: the eye on +x, the centre on +y, and up along +z.
const QByteArray pelmaraEquatorCamera =
    "<eye x='0' y='0' z='10'/><center x='90' y='0' z='100'/><up x='0' y='0' z='1'/>";

// With empty root attributes the file carries no version, which the reader treats as version 1.0.
QByteArray pelmaraFile(const QByteArray& rootAttributes, const QByteArray& story)
{
    return "<?xml version='1.0'?><pelmara " + rootAttributes + "><storyboard>" + story
        + "</storyboard></pelmara>";
}

} // namespace

// Gives each test its own temporary folder, which is removed together with the fixture.
class PelmaraReader : public ::testing::Test {
protected:
    // Returns the path of the written file. The QFile is closed when it goes out of scope, so the
    // content is on disk before a reader opens it. A second call with the same name replaces the
    // earlier content, which the loops over cases rely on.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("Pelmara.xml"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

namespace {

// The tolerance is needed even for a zero: the cosine of 90 degrees comes out near 6e-17 in double
// arithmetic, which times the radius is about 4e-10 and not 0.
void pelmaraExpectVector(const Vector3& v, double x, double y, double z, double tolerance = 1e-6)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

} // namespace

TEST_F(PelmaraReader, ReadsCameraPathAndPlainSetsWithDefaults)
{
    // The replace() calls bind tighter than +, so they fill the child elements of the shot 'full'
    // alone. The shot 'bare' keeps them empty and has just a name and a camera, which is what
    // exposes the defaults.
    const QByteArray story =
        "<story name='Tour'>"
        "<sequence name='Flight' type='1'>"
        + pelmaraShot("name='k1' type='3' duration='4' speedControl='1'", pelmaraEquatorCamera)
        + pelmaraShot("name='k2'",
                      "<eye x='0' y='0' z='20'/><center x='0' y='0'/><up x='0' y='0' z='1'/>")
        + "</sequence>"
          "<sequence name='Shots' type='0'>"
        + pelmaraShot("name='full' type='7' duration='6.5' speedControl='2' speed='3' waitingtime='1.5' "
                      "viewtransition='2' targetcamerapos='1' inoutdistance='12' lookatcoi='5'",
                      pelmaraEquatorCamera, "")
              .replace("<leftright/><updown/><transition/>",
                       "<leftright angle='30' distance='40'/><updown angle='-10' distance='7'/>"
                       "<transition type='2' duration='0.25'/>"
                       "<recordedelements><recordedelement elapsedtime='0.5'><camera>"
                       "<eye x='0' y='0' z='0'/><center x='0' y='0'/><up z='1'/></camera>"
                       "</recordedelement></recordedelements>")
        + pelmaraShot("name='bare'", pelmaraEquatorCamera)
        + "</sequence></story>";
    Storyboard board;
    ASSERT_TRUE(KvonGyrantManager::ReadPelmaraState(write(pelmaraFile("version='1.1'", story)), &board));

    const Story* read = board.GetStory();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name, L"Tour");
    ASSERT_EQ(read->GetCount(), 2);

    const ShotSet* flight = read->At(0);
    EXPECT_EQ(flight->name, L"Flight");
    // Sequence type 1 makes a camera path set and type 0 a plain one.
    EXPECT_EQ(flight->kind, ShotSet::CameraPathShots);
    ASSERT_EQ(flight->GetCount(), 2);
    ASSERT_TRUE(flight->cameraPath);
    EXPECT_EQ(flight->cameraPath->GetKeyframeCount(), 2);
    // In a path set the kind of the set wins over the shot's own type: 'k1' asks for type 3 and
    // still becomes a keyframe. The path index is the position in the set.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(flight->At(i)->type, ShotRecord::CameraPathKeyframe);
        EXPECT_EQ(flight->At(i)->pathIndex, i);
    }
    EXPECT_DOUBLE_EQ(flight->At(0)->duration, 4.0); // speed control 1 keeps the duration
    // Eye at longitude 0, latitude 0, 10 m up; centre at longitude 90, 100 m up.
    pelmaraExpectVector(flight->At(0)->camera.eye, pelmaraTestEarthRadius + 10.0, 0.0, 0.0);
    pelmaraExpectVector(flight->At(0)->camera.target, 0.0, pelmaraTestEarthRadius + 100.0, 0.0);
    pelmaraExpectVector(flight->At(0)->camera.up, 0.0, 0.0, 1.0);

    const ShotSet* shots = read->At(1);
    EXPECT_EQ(shots->kind, ShotSet::PlainShots);
    // A plain set carries no path object, so code that uses cameraPath has to check it first.
    EXPECT_FALSE(shots->cameraPath);
    ASSERT_EQ(shots->GetCount(), 2);
    const ShotRecord* full = shots->At(0);
    EXPECT_EQ(full->name, L"full");
    EXPECT_EQ(full->type, ShotRecord::Orbit);
    EXPECT_DOUBLE_EQ(full->duration, 6.5);
    EXPECT_EQ(full->speedControl, 2);
    EXPECT_DOUBLE_EQ(full->speed, 3.0);
    EXPECT_DOUBLE_EQ(full->waitingTime, 1.5);
    EXPECT_EQ(full->viewTransition, 2);
    EXPECT_EQ(full->targetCameraPos, 1);
    EXPECT_DOUBLE_EQ(full->inOutDistance, 12.0);
    // The attribute holds 5, so a value other than 1 also counts as true.
    EXPECT_TRUE(full->lookAtCOI);
    EXPECT_DOUBLE_EQ(full->leftRightAngle, 30.0);
    EXPECT_DOUBLE_EQ(full->leftRightDistance, 40.0);
    EXPECT_DOUBLE_EQ(full->upDownAngle, -10.0);
    EXPECT_DOUBLE_EQ(full->upDownDistance, 7.0);
    EXPECT_EQ(full->transitionType, 2);
    EXPECT_DOUBLE_EQ(full->transitionDuration, 0.25);
    ASSERT_EQ(full->GetRecordedCameraCount(), 1);
    EXPECT_DOUBLE_EQ(full->GetRecordedCamera(0)->elapsedTime, 0.5);
    // The recorded eye is at longitude 0, latitude 0 and height 0, so x is the bare radius.
    // Recorded cameras go through the same conversion as the shot's own.
    pelmaraExpectVector(full->GetRecordedCamera(0)->camera.eye, pelmaraTestEarthRadius, 0.0, 0.0);

    // What a shot gets when the file leaves the attributes out. The speed of -1 marks it as not
    // given, as a real 0 could not.
    const ShotRecord* bare = shots->At(1);
    EXPECT_EQ(bare->type, ShotRecord::Still);
    EXPECT_DOUBLE_EQ(bare->duration, 3.0);
    EXPECT_DOUBLE_EQ(bare->speed, -1.0);
    EXPECT_DOUBLE_EQ(bare->waitingTime, 0.0);
    EXPECT_DOUBLE_EQ(bare->transitionDuration, 1.0);
    EXPECT_EQ(bare->transitionType, 0);
    EXPECT_EQ(bare->speedControl, 0);
    EXPECT_FALSE(bare->lookAtCOI);
    EXPECT_EQ(bare->GetRecordedCameraCount(), 0);
}

TEST_F(PelmaraReader, UpgradesVersionOneZeroInMemory)
{
    // Centres on the equator at longitude 90 and at the north pole: the
    // local verticals there are +y and +z. The stored up values are wrong on
    // purpose; the upgrade replaces them.
    const QByteArray story = "<story><sequence name='s' type='0'>"
        + pelmaraShot("name='a'", "<eye x='90' y='0' z='50'/><center x='90' y='0'/><up x='1' y='0' z='0'/>",
                      "<recordedelements><recordedelement><camera><eye x='0' y='90'/><center x='0' y='90'/>"
                      "<up x='1'/></camera></recordedelement></recordedelements>")
        + "</sequence></story>";
    // No version attribute, so this file takes the upgrade path.
    const QByteArray bytes = pelmaraFile("", story);
    const QString path = write(bytes);
    // Has to exist before the read, since it collects what is logged during its lifetime.
    oriv::test::LogCapture log(kvon::Log::Info);
    Storyboard board;
    KvonPelmaraXmlParser parser;
    ASSERT_TRUE(parser.readFile(path, &board));
    // A successful upgrade is reported in the log and not as an error.
    EXPECT_TRUE(parser.errorString().isEmpty());

    const ShotRecord* shot = board.GetStory()->First()->First();
    // The stored up was (1, 0, 0). The vertical at the centre, longitude 90 on the equator, is (0,
    // 1, 0).
    pelmaraExpectVector(shot->camera.up, 0.0, 1.0, 0.0, 1e-9);
    pelmaraExpectVector(shot->camera.eye, 0.0, pelmaraTestEarthRadius + 50.0, 0.0);
    ASSERT_EQ(shot->GetRecordedCameraCount(), 1);
    // Recorded cameras are upgraded too, each from its own centre: this one looks at the pole, so
    // its up is +z and not the +y of the shot.
    pelmaraExpectVector(shot->GetRecordedCamera(0)->camera.up, 0.0, 0.0, 1.0, 1e-9);

    bool logged = false;
    // Searches all entries instead of expecting a single one, so further messages at this level do
    // not fail the test.
    for (const kvon::Log::Entry& entry : log.entries()) {
        if (entry.message == L"Successful upgrade of Pelmara from version 1.0 to 1.1") {
            logged = true;
            EXPECT_EQ(entry.file, "KvonPelmaraXmlParser");
            // The entry names read() although the test called readFile(), so the message comes
            // from the step that both entry points share.
            EXPECT_EQ(entry.function, "kvon::KvonPelmaraXmlParser::read");
        }
    }
    EXPECT_TRUE(logged);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes); // the file itself is never rewritten
}

TEST_F(PelmaraReader, ConvertsPositionsOfTheNamedSystem)
{
    // UTM zone 33 north: easting 500000 on the equator is longitude 15.
    const QByteArray story = "<story><sequence name='s' type='0'>"
        + pelmaraShot("name='a'", "<eye x='500000' y='0' z='0'/><center x='500000' y='0' z='0'/><up z='1'/>")
        + "</sequence></story>";
    Storyboard board;
    KvonPelmaraXmlParser parser;
    ASSERT_TRUE(parser.readFile(write(pelmaraFile("version='1.1' srscode='EPSG:32633'", story)), &board))
        << parser.errorString().toStdString();
    // The cosine and sine of 15 degrees put the eye at about x = 6160807 and y = 1650783 metres.
    // The projection costs some accuracy, so a millimetre is allowed.
    const double angle = 15.0 * M_PI / 180.0;
    pelmaraExpectVector(board.GetStory()->First()->First()->camera.eye, pelmaraTestEarthRadius * std::cos(angle),
                 pelmaraTestEarthRadius * std::sin(angle), 0.0, 1e-3);
}

TEST_F(PelmaraReader, RefusesBadInputWithItsReason)
{
    // Stands before the faulty shot in the "negative wait" case, so there the reader fails after
    // it has already accepted a shot. The storyboard must still end up untouched.
    const QByteArray good = pelmaraShot("name='a'", pelmaraEquatorCamera);
    // Wraps the shots in a version 1.1 file, so that no upgrade takes part and the message comes
    // from the shot itself.
    auto inSequence = [](const QByteArray& shots) {
        return pelmaraFile("version='1.1'", "<story><sequence name='s' type='0'>" + shots + "</sequence></story>");
    };
    // With prefixOnly just the start of the message is compared, which leaves the exact column and
    // the wording after it open.
    struct Case {
        const char* what;
        QByteArray bytes;
        QString error;
        bool prefixOnly;
    };
    // The 100 elements are never closed either, so the expected message also shows that the depth
    // limit is reported ahead of the broken XML.
    QByteArray deep = "<pelmara>";
    for (int i = 0; i < 100; ++i)
        deep += "<a>";
    // A bad value is quoted at the end of the message, as in = '12', but an empty one leaves that
    // part out. An empty name counts as a missing one. 'inf' is refused although it can be read as
    // a number. Where a required element is absent (leftright, the camera's up, the story) the
    // read fails with an empty error text, so callers cannot take an empty text for success.
    const Case cases[] = {
        {"not XML", "<pelmara><storyboard>", QStringLiteral("Parse error at line 1, column "), true},
        {"other root", "<animation version='1.1'/>", QStringLiteral("The file is not a Pelmara file."), false},
        {"shot type 12", inSequence(pelmaraShot("name='a' type='12'", pelmaraEquatorCamera)),
         QStringLiteral("Pelmara <shot> element 'type' attribute has an invalid value. = '12'"), false},
        {"negative wait", inSequence(good + pelmaraShot("name='b' waitingtime='-1'", pelmaraEquatorCamera)),
         QStringLiteral("Pelmara <shot> element 'waitingtime' attribute has an invalid value. = '-1'"), false},
        {"empty duration", inSequence(pelmaraShot("name='a' duration=''", pelmaraEquatorCamera)),
         QStringLiteral("Pelmara <shot> element 'duration' attribute has an invalid value."), false},
        {"infinite speed", inSequence(pelmaraShot("name='a' speed='inf'", pelmaraEquatorCamera)),
         QStringLiteral("Pelmara <shot> element 'speed' attribute has an invalid value. = 'inf'"), false},
        {"bad up", inSequence(pelmaraShot("name='a'", "<eye/><center/><up x='abc'/>")),
         QStringLiteral("Pelmara <camera> element 'x' attribute has an invalid value. = 'abc'"), false},
        {"bad transition", inSequence(pelmaraShot("name='a'", pelmaraEquatorCamera).replace("<transition/>", "<transition type='3'/>")),
         QStringLiteral("Pelmara <transition> element 'type' attribute has an invalid value. = '3'"), false},
        {"bad elapsed time",
         inSequence(pelmaraShot("name='a'", pelmaraEquatorCamera,
                                "<recordedelements><recordedelement elapsedtime='x'/></recordedelements>")),
         QStringLiteral("Pelmara <recordedelement> element 'elapsedtime' attribute has an invalid value. = 'x'"),
         false},
        {"unnamed shot", inSequence(pelmaraShot("type='1'", pelmaraEquatorCamera)),
         QStringLiteral("Pelmara <shot> element is missing the 'name' attribute."), false},
        {"unnamed sequence", pelmaraFile("version='1.1'", "<story><sequence name=''/></story>"),
         QStringLiteral("Pelmara <sequence> element is missing the 'name' attribute."), false},
        {"no leftright", inSequence(pelmaraShot("name='a'", pelmaraEquatorCamera).replace("<leftright/>", "")),
         QString(), false},
        {"no camera up", inSequence(pelmaraShot("name='a'", "<eye/><center/>")), QString(), false},
        {"no story", pelmaraFile("version='1.1'", ""), QString(), false},
        {"too deep", deep, QStringLiteral("The Pelmara file nests its elements too deeply."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new storyboard and parser for each case, so that no error or story carries over from
        // the one before.
        Storyboard board;
        KvonPelmaraXmlParser parser;
        EXPECT_FALSE(parser.readFile(write(c.bytes), &board));
        if (c.prefixOnly)
            EXPECT_TRUE(parser.errorString().startsWith(c.error)) << parser.errorString().toStdString();
        else
            EXPECT_EQ(parser.errorString(), c.error);
        EXPECT_EQ(board.GetStory(), nullptr); // a failed read leaves the storyboard as it was
    }
}

TEST_F(PelmaraReader, AcceptsOddButReadableFiles)
{
    const QByteArray shot = pelmaraShot("name='a' type='2' waitingtime='0'", pelmaraEquatorCamera);
    struct Case {
        const char* what;
        QByteArray bytes;
        QString error;
        int kind;
    };
    // Expected from a read that succeeds: the error text can be set although readFile() returns
    // true, so the return value is what decides.
    const QString upgradeFailed = QStringLiteral("Upgrade of Pelmara from version 2.0 to version 1.1 failed.");
    // Sequence types are lenient where shot types are strict: 5 and 'x' both fall back to a plain
    // set, while a shot type of 12 fails the whole file. A version that cannot be upgraded is read
    // as it stands.
    const Case cases[] = {
        {"sequence type 5", pelmaraFile("version='1.1'", "<story><sequence name='s' type='5'>" + shot + "</sequence></story>"),
         QString(), ShotSet::PlainShots},
        {"sequence type text", pelmaraFile("version='1.1'", "<story><sequence name='s' type='x'>" + shot + "</sequence></story>"),
         QString(), ShotSet::PlainShots},
        {"unknown version", pelmaraFile("version='2.0'", "<story><sequence name='s' type='1'>" + shot + "</sequence></story>"),
         upgradeFailed, ShotSet::CameraPathShots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Storyboard board;
        KvonPelmaraXmlParser parser;
        ASSERT_TRUE(parser.readFile(write(c.bytes), &board));
        EXPECT_EQ(parser.errorString(), c.error);
        const ShotSet* set = board.GetStory()->First();
        EXPECT_EQ(set->kind, c.kind);
        // The shot has type 2, which is ZoomIn in a plain set. In the path set of the last case
        // the same shot turns into a keyframe.
        EXPECT_EQ(set->First()->type, c.kind == ShotSet::CameraPathShots ? ShotRecord::CameraPathKeyframe
                                                                         : ShotRecord::ZoomIn);
    }
}

TEST_F(PelmaraReader, CameraPathSetMatchesOneBuiltShotByShot)
{
    // Mixed timing: automatic, fixed duration, fixed speed, unknown; with rests.
    const int controls[] = {0, 1, 2, 0, 5, 1, 0};
    QByteArray shots;
    // Collects the shots one at a time through AddShot() and serves as the reference for the set
    // that is read in one go.
    ShotSet expected;
    // Shot i gets duration 2 + i and speed 30 + 5 * i, and a rest of 1 when i is 0, 3 or 6. Shot
    // 3, for instance, has duration 5, speed 45 and a rest.
    for (int i = 0; i < 7; ++i) {
        const QByteArray attributes = "name='k' duration='" + QByteArray::number(2 + i) + "' speed='"
            + QByteArray::number(30 + 5 * i) + "' waitingtime='" + QByteArray::number(i % 3 == 0 ? 1 : 0)
            + "' speedControl='" + QByteArray::number(controls[i]) + "'";
        // The longitude grows evenly and the latitude with the square of i, so the eyes lie on a
        // curve with growing gaps: shot 1 is at (0.001, 0.0005) and shot 6 at (0.006, 0.018)
        // degrees. Equal gaps could hide a timing computed from the wrong pair.
        const QByteArray camera = "<eye x='" + QByteArray::number(0.001 * i) + "' y='" + QByteArray::number(0.0005 * i * i)
            + "' z='50'/><center x='0.01' y='0.01'/><up z='1'/>";
        shots += pelmaraShot(attributes, camera);

        // Type 0, so the shot is read on its own before any path timing applies. The variable is
        // not const because QBuffer works on the array it is given, which must outlive the buffer.
        QByteArray single = pelmaraFile("version='1.1'", "<story><sequence name='one' type='0'>"
                                                             + pelmaraShot(attributes, camera) + "</sequence></story>");
        Storyboard one;
        KvonPelmaraXmlParser parser;
        QBuffer buffer(&single);
        buffer.open(QIODevice::ReadOnly);
        ASSERT_TRUE(parser.read(&buffer, &one));
        ShotSet* plain = one.GetStory()->First();
        // The shot is taken out of its set before it is added to the other, because `one` goes
        // away at the end of this pass while `expected` lives on.
        expected.AddShot(plain->RemoveShot(plain->First()));
    }
    Storyboard board;
    ASSERT_TRUE(KvonGyrantManager::ReadPelmaraState(
        write(pelmaraFile("version='1.1'", "<story><sequence name='p' type='1'>" + shots + "</sequence></story>")),
        &board));
    const ShotSet* read = board.GetStory()->First();
    ASSERT_EQ(read->GetCount(), expected.GetCount());
    for (int i = 0; i < read->GetCount(); ++i) {
        SCOPED_TRACE(i);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so both routes have to arrive at
        // practically the same number.
        EXPECT_DOUBLE_EQ(read->At(i)->duration, expected.At(i)->duration);
        EXPECT_DOUBLE_EQ(read->At(i)->speed, expected.At(i)->speed);
        EXPECT_EQ(read->At(i)->pathIndex, i);
    }
    EXPECT_DOUBLE_EQ(read->GetDuration(), expected.GetDuration());
}

TEST_F(PelmaraReader, AppendsToAStoryAlreadyThere)
{
    Storyboard board;
    // The pointer is kept, so that the test can tell below that the storyboard still holds this
    // very story.
    auto* existing = new Story;
    existing->name = L"kept";
    auto* first = new ShotSet;
    first->name = L"first";
    existing->AddShotSet(first);
    board.SetStory(existing);

    // The story name in the file loses against the one already there, and just its sequences are
    // taken over.
    const QByteArray story = "<story name='dropped'><sequence name='second' type='0'>"
        + pelmaraShot("name='a'", pelmaraEquatorCamera) + "</sequence></story>";
    ASSERT_TRUE(KvonGyrantManager::ReadPelmaraState(write(pelmaraFile("version='1.1'", story)), &board));
    // The sets were merged into the existing story, and no second one was added beside it.
    ASSERT_EQ(board.stories.size(), 1u);
    EXPECT_EQ(board.GetStory(), existing);
    EXPECT_EQ(existing->name, L"kept");
    ASSERT_EQ(existing->GetCount(), 2);
    // New sets go behind the existing ones, so earlier indices stay valid.
    EXPECT_EQ(existing->At(1)->name, L"second");
}

TEST_F(PelmaraReader, MissingOrEmptyFileIsLogged)
{
    // The folder 'absent' is not created, so the path cannot be opened.
    const QString missing = m_dir.filePath(QStringLiteral("absent/Pelmara.xml"));
    // This file exists and opens, but has no bytes. The reader gives it the same message as a
    // missing file.
    const QString empty = write(QByteArray(), QStringLiteral("empty.xml"));
    for (const QString& path : {missing, empty}) {
        SCOPED_TRACE(path.toStdString());
        KvonPelmaraXmlParser parser;
        Storyboard board;
        EXPECT_FALSE(parser.readFile(path, &board));
        EXPECT_EQ(parser.errorString(), QStringLiteral("Can't open the Pelmara file: ") + path);

        // Started after the direct parser call above, so the single entry expected below belongs
        // to ReadPelmaraState().
        oriv::test::LogCapture log(kvon::Log::Info);
        EXPECT_FALSE(KvonGyrantManager::ReadPelmaraState(path, &board));
        const std::wstring expected = L"ERROR : Unable to load Pelmara XML file : '" + path.toStdWString()
            + L"'\nMessage = Can't open the Pelmara file: " + path.toStdWString();
        const auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u);
        // The level is Info although the message itself begins with ERROR, so a filter on the
        // level does not treat it as an error.
        EXPECT_EQ(entries[0].level, kvon::Log::Info);
        EXPECT_EQ(entries[0].message, expected);
        EXPECT_EQ(entries[0].file, "KvonGyrantManager");
        // A fixed number: if the line logged by the manager changes, this value has to change with
        // it.
        EXPECT_EQ(entries[0].line, 1054);
        EXPECT_EQ(entries[0].function, "kvon::KvonGyrantManager::ReadPelmaraState");
    }

    KvonPelmaraXmlParser parser;
    Storyboard board;
    QBuffer buffer;
    buffer.open(QIODevice::ReadOnly);
    // A null device or a null storyboard is turned down without an error text, so the caller sees
    // false and nothing more.
    EXPECT_FALSE(parser.read(nullptr, &board));
    EXPECT_FALSE(parser.read(&buffer, nullptr));
    EXPECT_TRUE(parser.errorString().isEmpty());
}

// Works in memory and without the fixture, since no input has to pass through a file.
TEST(PelmaraReaderFuzz, Mutations)
{
    // Leaves out the centre's z and two parts of up, so the default for a missing coordinate is
    // used from the start.
    const QByteArray camera = "<camera><eye x='1' y='2' z='3'/><center x='4' y='5'/><up z='1'/></camera>";
    const QByteArray shot = "<shot name='a' type='4' duration='2' speed='3' speedControl='0' waitingtime='1'>"
        + camera + "<leftright angle='1' distance='2'/><updown angle='3'/><transition type='1' duration='1'/>"
        "<recordedelements><recordedelement elapsedtime='1'>" + camera + "</recordedelement></recordedelements></shot>";
    // The path sequence holds two shots, so that the index check in the loop has more than index 0
    // to look at. The sequence 'q' has no type.
    const QByteArray story = "<story name='t'><sequence name='p' type='1'>" + shot + shot
        + "</sequence><sequence name='q'>" + shot + "</sequence></story>";
    // One seed for each way through the reader: the current version, no version and so the
    // upgrade, and a named coordinate system with its conversion.
    std::vector<QByteArray> seeds = {
        "<pelmara version='1.1'><storyboard>" + story + "</storyboard></pelmara>",
        "<pelmara><storyboard>" + story + "</storyboard></pelmara>",
        "<pelmara version='1.1' srscode='EPSG:32633'><storyboard>" + story + "</storyboard></pelmara>",
    };
    oriv::test::FuzzOptions options;
    // Whole tags and attribute names help altered inputs to get past the XML level, and values
    // such as '-1', '1e308' and 'nan' aim at the number checks.
    options.dictionary = {"<pelmara", "</pelmara>", "<storyboard>", "<story", "<sequence", "</sequence>", "<shot",
                          "</shot>", "<camera>", "</camera>", "<eye", "<center", "<up", "<leftright", "<updown",
                          "<transition", "<recordedelements>", "<recordedelement", "name=", "type=", "version=",
                          "srscode=", "duration=", "speed=", "speedControl=", "waitingtime=", "elapsedtime=",
                          "'1.0'", "'1.1'", "'-1'", "'1e308'", "'nan'", "x=", "y=", "z="};
    oriv::test::fuzzLoop("pelmara", seeds, [](const QByteArray& input) {
        // A copy, because QBuffer takes a pointer to a non-const array and the input is const.
        QByteArray bytes = input;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        Storyboard board;
        KvonPelmaraXmlParser parser;
        // A refused input is a good result here. The records are checked when the read succeeds
        // and there is a story to look at.
        if (parser.read(&buffer, &board) && board.GetStory()) {
            // Whatever was accepted keeps its records consistent.
            for (const ShotSet* set : board.GetStory()->shotSets) {
                for (int i = 0; i < set->GetCount(); ++i) {
                    if (set->kind == ShotSet::CameraPathShots && set->At(i)->pathIndex != i)
                        ADD_FAILURE() << "path index out of step";
                }
            }
        }
    }, options);
}

// A storyboard with camera operations: what the file does not say of a
// shot's camera (its lens here) comes from the current view; the file's
// eye, centre and up win.
TEST_F(PelmaraReader, TheCurrentViewFillsWhatTheFileDoesNotSay)
{
    // Declared outside the loop, so it outlives the storyboard that points to it.
    gyranttest::FakeCameraOperations view;
    view.applicationCamera = gyranttest::frontCamera();
    // Both values differ from what the file leads to, so the checks can tell the sources apart: 33
    // must come through, and the eye at (7, 7, 7) must not.
    view.applicationCamera.leftAngle = 33.0;
    view.applicationCamera.eye = Vector3(7, 7, 7);
    const QByteArray file = pelmaraFile("version='1.1'", "<story><sequence name='s' type='0'>"
                                                             + pelmaraShot("name='a'", pelmaraEquatorCamera)
                                                             + "</sequence></story>");
    for (const bool withView : {false, true}) {
        SCOPED_TRACE(withView);
        Storyboard board;
        // Set before the read, because the reader takes the current view from the storyboard while
        // it builds the shots.
        if (withView)
            board.cameraOperations = &view;
        ASSERT_TRUE(KvonGyrantManager::ReadPelmaraState(write(file), &board));
        const ShotRecord* shot = board.GetStory()->First()->First();
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->camera.leftAngle, withView ? 33.0 : 0.0);
        // The view's eye would have a length of about 12.1, and the file's has 6378147, so the
        // length alone shows which one was used.
        EXPECT_NEAR(shot->camera.eye.Length(), pelmaraTestEarthRadius + 10.0, 1e-3) << "the file's eye";
    }
}
