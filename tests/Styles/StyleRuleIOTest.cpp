// Style-rule files: written whole, read back, and a bad file changes nothing.

#include <Styles/StyleRuleIO.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kvon::StyleRuleIO;
using kvon::ModelUpgrade::Version_15_0::StyleRule;

// The first rule fills all of its fields, the second has an empty condition and a false flag, and
// equality of the two vectors also covers their order. Each refused read must leave a message as
// well as return false.
TEST(StyleRuleIO, RulesRoundTripAndABadFileChangesNothing)
{
    QTemporaryDir dir;
    const std::wstring path = dir.filePath("rules.json").toStdWString();
    const std::vector<StyleRule> rules = {{L"Wide roads", L"Roads", L"Lanes > 4", L"Street/Avenue", true},
                                          {L"Off", L"Buildings", L"", L"Building/Grey", false}};
    ASSERT_TRUE(StyleRuleIO::WriteStyleRules(path, rules));
    std::vector<StyleRule> read;
    std::wstring error;
    ASSERT_TRUE(StyleRuleIO::ReadStyleRules(path, read, error));
    EXPECT_EQ(read, rules);

    // In turn: an empty file, broken JSON, "rules" as an object where a list is wanted, a rule
    // with nothing but a name, and a list at the root.
    for (const char* bad : {"", "{not json", R"({"rules":{}})", R"({"rules":[{"name":"no style"}]})", R"([1])"}) {
        const QString file = dir.filePath("bad.json");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        // The output starts out filled, so a reader that cleared it before finding the error would
        // fail the comparison below.
        std::vector<StyleRule> kept = rules;
        error.clear();
        EXPECT_FALSE(StyleRuleIO::ReadStyleRules(file.toStdWString(), kept, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(kept, rules) << bad;
    }
    std::vector<StyleRule> none;
    EXPECT_FALSE(StyleRuleIO::ReadStyleRules(dir.filePath("missing.json").toStdWString(), none, error));
}
