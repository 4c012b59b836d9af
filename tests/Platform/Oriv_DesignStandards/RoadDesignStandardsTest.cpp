// The road design standards sets: the shipped metric and imperial sets read
// with their tables, and a set that cannot be read or is of another domain
// left out with a log line.

#include <Oriv_DesignStandards/RoadDesignStandards.h>
#include <Oriv_Platform/Log.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace {

using kvon::RoadDesignStandards;

// The shipped sets copied into a fresh resource data folder.
class RoadDesignStandardsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Standards")));
        const QDir shipped(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards"));
        // The road sets only: the drainage sets beside them are of another domain.
        const QStringList names = shipped.entryList({QStringLiteral("AASHTO_*")}, QDir::Files);
        // Two sets of two files each, rules and metadata. A further shipped road set would also
        // change the listings the tests expect.
        ASSERT_EQ(names.size(), 4) << names.join(QLatin1Char(' ')).toStdString();
        for (const QString& name : names)
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), standards().filePath(name)));
        // Registered after the copying, so the log starts with the test's own calls. The lambda
        // holds this, so it must not outlive the fixture.
        handler = kvon::Log::RegisterHandler(
            [this](const kvon::Log::Entry& entry) {
                // The handler and takeLogged share the list, and both hold the mutex while they
                // touch it.
                QMutexLocker lock(&mutex);
                logged << QString::fromStdWString(entry.message);
            },
            kvon::Log::Info);
    }

    // Unregisters while the mutex and the list still exist, since the members are destroyed after
    // TearDown.
    void TearDown() override { kvon::Log::UnregisterCallback(handler); }

    QDir standards() const { return QDir(folder.filePath(QStringLiteral("Standards"))); }
    std::wstring resources() const { return folder.path().toStdWString(); }

    // Creates or overwrites a file in the Standards folder. A failed open ends this helper but not
    // the test that called it.
    void write(const QString& name, const QByteArray& text)
    {
        QFile file(standards().filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // Returns the lines logged since the last call and empties the list, so each check sees just
    // the lines of the step before it.
    QStringList takeLogged()
    {
        QMutexLocker lock(&mutex);
        QStringList taken = logged;
        logged.clear();
        return taken;
    }

    QTemporaryDir folder;
    QMutex mutex;
    QStringList logged;
    // Set by SetUp and needed by TearDown to take the handler off again.
    kvon::Log::HandlerId handler = 0;
};

TEST_F(RoadDesignStandardsTest, TheShippedSetsReadWithTheirTables)
{
    bool ok = false;
    const auto metric = RoadDesignStandards::CreateRoadDesignStandards(L"AASHTO_Metric_2011", resources(), ok);
    ASSERT_TRUE(metric && ok);
    int culture = -1;
    ASSERT_TRUE(metric->getUnitCulture(culture));
    // 0 marks the metric set and 1 the imperial one, here and in the listing below.
    EXPECT_EQ(culture, 0);
    ASSERT_EQ(metric->roadFunctions().size(), 4u);
    EXPECT_EQ(metric->roadFunctions().front().name, L"Local");
    EXPECT_EQ(metric->roadFunctions().front().defaultSpeed, 50.0);
    // The default function by total lane count: below the first entry the
    // first function, then the entry with the most lanes not above the total.
    const struct {
        // Both directions are added before the lookup: 2 + 1 = 3 lanes give Collector, 2 + 2 = 4
        // give Arterial. 40 + 40 = 80 lies past the last entry and stays at Freeway.
        int forward, backward;
        const wchar_t* function;
    } byLanes[] = {{0, 0, L"Local"}, {1, 1, L"Local"}, {2, 1, L"Collector"}, {2, 2, L"Arterial"},
                   {3, 3, L"Freeway"}, {40, 40, L"Freeway"}};
    for (const auto& row : byLanes)
        EXPECT_EQ(metric->defaultRoadFunction(row.forward, row.backward), row.function)
            << row.forward << "+" << row.backward;

    const auto& speeds = metric->designSpeeds();
    ASSERT_EQ(speeds.size(), 10u);
    EXPECT_EQ(speeds.front().speed, 30.0);
    EXPECT_EQ(speeds.back().speed, 120.0);
    // Holds for each row, not just the ones looked up below. The default radius may equal the
    // minimum but not fall under it.
    for (const kvon::RoadSpeedStandard& row : speeds) {
        EXPECT_LE(row.minimumRadius, row.defaultRadius) << row.speed;
        EXPECT_GT(row.spiralIn, 0.0) << row.speed;
        EXPECT_GT(row.runoffLength, 0.0) << row.speed;
        EXPECT_GT(row.maxSuperelevation, 0.0) << row.speed;
        EXPECT_GT(row.maximumGrade, 0.0) << row.speed;
    }
    // Between tabled speeds the next higher row (the larger curve) applies;
    // above the table the highest.
    EXPECT_EQ(metric->speedStandard(60.0)->speed, 60.0);
    // 61 takes the row for 70, not the nearer one for 60, because the lower row's minimum radius
    // would be too small for the higher speed.
    EXPECT_EQ(metric->speedStandard(61.0)->speed, 70.0);
    EXPECT_EQ(metric->speedStandard(10.0)->speed, 30.0);
    EXPECT_EQ(metric->speedStandard(500.0)->speed, 120.0);
    EXPECT_EQ(metric->speedStandard(60.0)->minimumRadius, 135.0);
    // Sight distances are measured between these heights, in metres.
    const kvon::RoadSightStandard* sight = metric->sightStandard();
    ASSERT_NE(sight, nullptr);
    EXPECT_DOUBLE_EQ(sight->eyeHeight, 1.08);
    EXPECT_DOUBLE_EQ(sight->objectHeight, 0.6);
    EXPECT_DOUBLE_EQ(sight->passingObjectHeight, 1.08);
    EXPECT_DOUBLE_EQ(sight->headlightHeight, 0.6);
    EXPECT_DOUBLE_EQ(sight->headlightBeamAngle, 1.0);

    const auto imperial = RoadDesignStandards::CreateRoadDesignStandards(L"AASHTO_Imperial_2011", resources(), ok);
    ASSERT_TRUE(imperial && ok);
    ASSERT_TRUE(imperial->getUnitCulture(culture));
    EXPECT_EQ(culture, 1);
    EXPECT_EQ(imperial->designSpeeds().front().speed, 20.0);
    EXPECT_EQ(imperial->roadFunctions().front().defaultSpeed, 30.0);
    // Its heights are in feet: 3.5 ft and 2 ft.
    ASSERT_NE(imperial->sightStandard(), nullptr);
    // Heights are converted on reading: 3.5 * 0.3048 = 1.0668 m and 2 * 0.3048 = 0.6096 m. The
    // beam angle is no length and stays 1.0.
    EXPECT_NEAR(imperial->sightStandard()->eyeHeight, 1.0668, 1e-9);
    EXPECT_NEAR(imperial->sightStandard()->objectHeight, 0.6096, 1e-9);
    EXPECT_DOUBLE_EQ(imperial->sightStandard()->headlightBeamAngle, 1.0);

    // The checks by index rely on the imperial set coming before the metric one, which is the
    // order of their names.
    const std::vector<RoadDesignStandards::Listed> listed = RoadDesignStandards::ListRoadDesignStandards(resources());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, L"AASHTO_Imperial_2011");
    EXPECT_EQ(listed[0].unitCulture, 1);
    EXPECT_EQ(listed[1].name, L"AASHTO_Metric_2011");
    EXPECT_EQ(listed[1].unitCulture, 0);
    // Covers everything since SetUp: neither opening nor listing good sets writes a line at the
    // handler's level.
    EXPECT_TRUE(takeLogged().isEmpty());
}

TEST_F(RoadDesignStandardsTest, AnUnreadableOrForeignSetIsLeftOutWithALogLine)
{
    QFile rules(standards().filePath(QStringLiteral("AASHTO_Metric_2011.clp")));
    ASSERT_TRUE(rules.open(QIODevice::ReadOnly));
    // The shipped metric rules are the base for most cases, each of which spoils one value so that
    // its refusal has a single cause.
    const QByteArray good = rules.readAll();
    const QByteArray road = R"({"domain-sub-type": "Road"})";
    // QByteArray::replace changes the array it is called on, so each case works on its own copy of
    // the good rules. It does nothing when the text is not found, so the patterns must match the
    // shipped file to the space; a case that missed would stay valid and show up as a third listed
    // set. "Twice" turns the 40 row into a second 30 row, and "Grade" gives 12 where a fraction
    // such as 0.12 is expected.
    const struct {
        const char* name;
        QByteArray metadata;
        QByteArray rules; // empty: no rule file
        const char* logged;
    } cases[] = {
        {"NotJson", "{ not json", good, "NotJson.clp.metadata"},
        {"Bridge", R"({"domain-sub-type": "Bridge"})", good, "are not for roads"},
        {"NoRules", road, QByteArray(), "NoRules.clp left out"},
        {"BadRules", road, "[1, 2", "BadRules.clp"},
        {"Culture", road, QByteArray(good).replace("\"unit-culture\": 0", "\"unit-culture\": 2"), "unit-culture"},
        {"Radius", road, QByteArray(good).replace("\"minimum-radius\": 35", "\"minimum-radius\": 71"),
         "minimum radius"},
        {"Twice", road, QByteArray(good).replace("\"speed\": 40", "\"speed\": 30"), "listed twice"},
        {"Unknown", road, QByteArray(good).replace("\"function\": \"Freeway\"", "\"function\": \"Motorway\""),
         "names no listed function"},
        {"NoSpeeds", road, R"({"unit-culture": 0, "functions": [{"name": "Local", "default-speed": 50}]})",
         "design-speeds"},
        {"NoEye", road, QByteArray(good).replace("\"eye-height\": 1.08", "\"eye-height\": 0"), "eye-height"},
        {"Grade", road, QByteArray(good).replace("\"maximum-grade\": 0.12", "\"maximum-grade\": 12"),
         "maximum-grade"},
        {"Beam", road, QByteArray(good).replace("\"headlight-beam-angle\": 1.0", "\"headlight-beam-angle\": 90"),
         "beam angle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        write(name + QStringLiteral(".clp.metadata"), c.metadata);
        // With no rule file written, the "NoRules" set has metadata alone.
        if (!c.rules.isEmpty())
            write(name + QStringLiteral(".clp"), c.rules);
        const std::vector<RoadDesignStandards::Listed> listed =
            RoadDesignStandards::ListRoadDesignStandards(resources());
        // The bad set drops out of the listing while both shipped sets stay in it.
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_EQ(listed[0].name, L"AASHTO_Imperial_2011");
        EXPECT_EQ(listed[1].name, L"AASHTO_Metric_2011");
        const QStringList lines = takeLogged();
        // One line for the one bad set; the two good ones add none.
        ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String(c.logged))) << lines[0].toStdString();
        // Starts true, so that opening the bad set by name has to clear it as well as return null.
        bool ok = true;
        EXPECT_EQ(RoadDesignStandards::CreateRoadDesignStandards(name.toStdWString(), resources(), ok), nullptr);
        EXPECT_FALSE(ok);
        // Drops whatever the opening by name logged, so the next case counts just its own
        // listing's lines.
        takeLogged();
        // Application data stays where it is.
        EXPECT_TRUE(standards().exists(name + QStringLiteral(".clp.metadata")));
        // Both files go before the next case; a bad set left behind would add its own line to the
        // next listing and break the count of one.
        standards().remove(name + QStringLiteral(".clp.metadata"));
        standards().remove(name + QStringLiteral(".clp"));
    }
}

// Set names must not act as paths. The copy beside the folder is a complete pair of files, so
// "../Outside" has to fail for its form and not for lack of a set to read.
TEST_F(RoadDesignStandardsTest, OnlyAPlainNameIsRead)
{
    // A set beside the Standards folder that a path in a model would reach.
    QFile::copy(standards().filePath(QStringLiteral("AASHTO_Metric_2011.clp")),
                folder.filePath(QStringLiteral("Outside.clp")));
    QFile::copy(standards().filePath(QStringLiteral("AASHTO_Metric_2011.clp.metadata")),
                folder.filePath(QStringLiteral("Outside.clp.metadata")));
    for (const wchar_t* name : {L"../Outside", L"", L"..", L"sub/AASHTO_Metric_2011"}) {
        bool ok = true;
        EXPECT_EQ(RoadDesignStandards::CreateRoadDesignStandards(name, resources(), ok), nullptr);
        EXPECT_FALSE(ok);
    }
    // The plain name opens from the same resource folder, which shows that the refusals above come
    // from the names and not from the folder.
    bool ok = false;
    EXPECT_NE(RoadDesignStandards::CreateRoadDesignStandards(L"AASHTO_Metric_2011", resources(), ok), nullptr);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(RoadDesignStandards::ListRoadDesignStandards(L"").empty());
}

} // namespace
