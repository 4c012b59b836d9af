#include <Oriv_Json/Dom.h>
#include <Oriv_Json/IJsonDeserializer.h>
#include <Oriv_Json/JsonParser.h>
#include <Oriv_Json/JsonUtils.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using kvon::Dom;
using kvon::DomReaderJson;
using kvon::IJsonDeserializer;
using kvon::JsonParser;
using kvon::JsonUtils;

namespace {

// Writes each event as a word; stops at the value or array end named by
// `stopAt` (its 1-based place among the events that can stop).
class JsonParserRecorder : public IJsonDeserializer {
public:
    std::vector<std::string> events;
    int stopAt = 0;

    void BeginObject() override { events.push_back("{"); }
    void ProcessKey(const std::string& key) override { events.push_back("key:" + key); }
    void EndObject() override { events.push_back("}"); }
    void BeginArray() override { events.push_back("["); }
    bool EndArray() override { return record("]"); }
    bool ProcessNull() override { return record("null"); }
    bool ProcessString(const std::string& value) override { return record("s:" + value); }
    bool ProcessInteger(int64_t value) override { return record("i:" + std::to_string(value)); }
    bool ProcessDouble(double value) override
    {
        std::ostringstream text;
        text << value;
        return record("d:" + text.str());
    }
    bool ProcessBool(bool value) override { return record(value ? "true" : "false"); }

private:
    bool record(const std::string& event)
    {
        events.push_back(event);
        return ++m_stoppable != stopAt;
    }
    int m_stoppable = 0;
};

} // namespace

TEST(JsonParser, EventsComeInDocumentOrderWithTheirTypes)
{
    std::istringstream in(R"({"a": [1, -2.5, "x\ty", null, true], "b": {"c": 9223372036854775807}, "u": 18446744073709551615})");
    JsonParserRecorder recorder;
    std::string error;
    ASSERT_TRUE(JsonParser::FromStream(&recorder, in, &error)) << error;
    const std::vector<std::string> expected = {"{", "key:a", "[", "i:1", "d:-2.5", "s:x\ty", "null", "true", "]",
                                               "key:b", "{", "key:c", "i:9223372036854775807", "}",
                                               "key:u", "d:1.84467e+19", "}"};
    EXPECT_EQ(recorder.events, expected);
}

TEST(JsonParser, MalformedTextAndAStoppedParseFail)
{
    struct Case {
        const char* text;
        int stopAt;
        size_t eventsSeen; // 0: not checked
    };
    const Case cases[] = {
        {"{\"a\": [1, 2}", 0, 0},     // broken nesting
        {"[1, 2] [3]", 0, 0},         // two documents
        {"", 0, 0},                   // nothing
        {"[1, 2, 3, 4]", 2, 3},       // stopped at the second value: no more events
        {"[[1], 2]", 2, 4},           // stopped at an array's end
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        JsonParserRecorder recorder;
        recorder.stopAt = c.stopAt;
        std::string error;
        EXPECT_FALSE(JsonParser::FromStream(&recorder, in, &error)) << c.text;
        EXPECT_FALSE(error.empty()) << c.text;
        if (c.eventsSeen) {
            EXPECT_EQ(recorder.events.size(), c.eventsSeen) << c.text;
        }
    }
    std::istringstream in("[]");
    EXPECT_FALSE(JsonParser::FromStream(nullptr, in));
}

TEST(JsonParser, TheDomDeserializerBuildsWhatTheFileReaderReads)
{
    const std::string text =
        R"({"name": "Bäume \"A\"", "n": 3, "x": 0.5, "list": [[], {}, [1, [2]], null], "k": 1, "k": 2, "ok": false})";
    Dom built = Dom("stale");
    const std::unique_ptr<IJsonDeserializer> deserializer(DomReaderJson::CreateDeserializer(built));
    std::istringstream in(text);
    ASSERT_TRUE(JsonParser::FromStream(deserializer.get(), in));
    EXPECT_EQ(built, Dom::FromJson(text));
    EXPECT_EQ(built.objects().size(), 6u);
    EXPECT_EQ(built["k"].asInt(), 2);
    EXPECT_TRUE(built["n"].isInt());
    EXPECT_EQ(built["list"][2][1][0].asInt(), 2);

    // Too deep to build: refused, not built.
    std::string deep(600, '[');
    deep += "1" + std::string(600, ']');
    Dom tooDeep;
    const std::unique_ptr<IJsonDeserializer> refusing(DomReaderJson::CreateDeserializer(tooDeep));
    std::istringstream deepIn(deep);
    EXPECT_FALSE(JsonParser::FromStream(refusing.get(), deepIn));
}

TEST(JsonUtils, EscapingRoundTripsWithoutQuotes)
{
    struct Case {
        std::string plain;
        std::string escaped;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a \"b\" \\ c", "a \\\"b\\\" \\\\ c"},
        {"tab\tline\r\nend", "tab\\tline\\r\\nend"},
        {std::string("nul\x01", 4), "nul\\u0001"},
        {"Straße", "Straße"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonUtils::EscapedString(c.plain), c.escaped) << c.plain;
        EXPECT_EQ(JsonUtils::UnescapedString(c.escaped), c.plain) << c.escaped;
    }
    EXPECT_EQ(JsonUtils::UnescapedString("\\u00e9"), "é");
    // Malformed escapes are left as they are.
    EXPECT_EQ(JsonUtils::UnescapedString("bad \\q escape"), "bad \\q escape");
    EXPECT_EQ(JsonUtils::UnescapedString("lone \" quote"), "lone \" quote");
}
