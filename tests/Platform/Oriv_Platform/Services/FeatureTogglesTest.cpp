/*
 * Checks how a feature toggle, named by a group and a number, gets its state: an override set at
 * run time wins, then the loaded configuration, then the default passed by the caller. The fixture
 * writes small ini files into a temporary directory and remembers the overrides it sets, because
 * the toggles object is shared by the whole process. Tests should set overrides through the
 * fixture's setEnabled so that TearDown can undo them.
 */
#include <Oriv_Platform/Services/FeatureToggles.h>

#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

using kvon::FeatureToggles;

class FeatureTogglesTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The toggles are process-wide: leave no default and no override behind.
        FeatureToggles::instance().loadConfiguration(writeConfig(""));
        for (const auto& [name, value] : m_overridden)
            FeatureToggles::instance().clearOverride(name, value);
    }

    // The counter gives each call a new file name, so a test can load several configurations in
    // turn. The QFile closes on return, which puts the text on disk before the caller loads it.
    QString writeConfig(const QByteArray& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("FeatureToggles%1.ini").arg(m_files++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    void setEnabled(const std::string& name, int value, bool on)
    {
        // Noted before the change, so TearDown knows of it. A toggle set twice is listed twice and
        // cleared twice.
        m_overridden.emplace_back(name, value);
        FeatureToggles::instance().setEnabled(name, value, on);
    }

    QTemporaryDir m_dir;
    int m_files = 0;
    std::vector<std::pair<std::string, int>> m_overridden;
};

TEST_F(FeatureTogglesTest, GroupTypesHaveTheirNames)
{
    EXPECT_EQ(FeatureToggles::featureName(typeid(FeatureToggles::UI)), "UI");
    EXPECT_EQ(FeatureToggles::featureName<FeatureToggles::Bridges>(), "Bridges");
    EXPECT_EQ(FeatureToggles::featureName<FeatureToggles::ComponentRoads>(), "ComponentRoads");
    EXPECT_EQ(FeatureToggles::featureName(typeid(int)), "");
}

TEST_F(FeatureTogglesTest, ConfiguredDefaultsComeBeforeTheCallersDefault)
{
    oriv::test::LogCapture log(kvon::Log::Warning);
    auto& toggles = FeatureToggles::instance();
    // With neither an override nor a configured value the caller's default decides, and that is
    // false when left out.
    EXPECT_FALSE(toggles.isEnabled("UI", 0));
    EXPECT_TRUE(toggles.isEnabled("UI", 0, true));

    // Holds two usable UI entries, "on" as another spelling of true, and two entries to be
    // skipped: a value that is no state and a key that is no number.
    ASSERT_TRUE(toggles.loadConfiguration(writeConfig("[UI]\n0=true\n1=false\n"
                                                      "[CDG]\n6=on\n"
                                                      "[Bridges]\n2=maybe\nname=true\n")));
    EXPECT_TRUE(toggles.isEnabled("UI", 0));
    EXPECT_FALSE(toggles.isEnabled("UI", 1, true)); // configured off wins
    EXPECT_TRUE(toggles.isEnabled("UI", 2, true));  // not configured: the caller's default
    EXPECT_TRUE(FeatureToggles::isEnabled<FeatureToggles::CDG>(6));
    EXPECT_FALSE(FeatureToggles::isEnabled<FeatureToggles::Bridges>(2)); // "maybe" is no state
    EXPECT_TRUE(log.find(L"ignored the entry 'Bridges/2'"));
    EXPECT_TRUE(log.find(L"ignored the entry 'Bridges/name'"));

    // A missing file leaves no configured default.
    EXPECT_FALSE(toggles.loadConfiguration(m_dir.filePath(QStringLiteral("missing.ini"))));
    EXPECT_FALSE(toggles.isEnabled("UI", 0));
}

TEST_F(FeatureTogglesTest, OverridesWinAndChangesAreSignalled)
{
    auto& toggles = FeatureToggles::instance();
    ASSERT_TRUE(toggles.loadConfiguration(writeConfig("[ArcGIS]\n0=true\n")));
    std::vector<bool> changes;
    signals::connections connections;
    connections += toggles.toggleChangedSignal("ArcGIS", 0).connect([&](bool on) { changes.push_back(on); });
    // Both calls must give the same signal object, or a listener could be connected to one that is
    // not the one emitted.
    EXPECT_EQ(&toggles.toggleChangedSignal("ArcGIS", 0), &toggles.toggleChangedSignal("ArcGIS", 0));

    setEnabled("ArcGIS", 0, false);
    EXPECT_FALSE(toggles.isEnabled("ArcGIS", 0, true));
    setEnabled("ArcGIS", 0, false); // no change, no signal
    setEnabled("ArcGIS", 1, true);  // another toggle
    toggles.clearOverride("ArcGIS", 0);
    EXPECT_TRUE(toggles.isEnabled("ArcGIS", 0));
    // A new configuration changes the state too.
    ASSERT_TRUE(toggles.loadConfiguration(writeConfig("[ArcGIS]\n0=false\n")));
    // The override turns the configured true into false, clearing it brings back true, and the new
    // file gives false. The repeated override and toggle 1 add nothing.
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
}

} // namespace
