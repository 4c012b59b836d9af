// Style bodies arrive from style items, pasted text and inline ids: every
// kind must take any JSON without crashing, and a body it accepts must write
// and read back to the same style. Facade definitions and patterns are text
// kept on features, so they get the same treatment.

#include "StyleKindSamples.h"

#include <Styles/FacadePattern.h>
#include <Styles/FacadeStyleUtil.h>
#include <Styles/GradingData.h>
#include <Styles/Style.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kvon;

TEST(StyleBodyFuzz, EveryKindReadsAnyBody)
{
    std::vector<QByteArray> seeds;
    for (const styletest::KindSample& sample : styletest::kindSamples())
        seeds.emplace_back(sample.body);
    seeds.emplace_back(R"({"behavior":10,"groups":[{"algorithm":1,"direction":2,"cutMaterial":"a"}],)"
                       R"("gradingComponent":{"type":8,"components":[{"type":6,"limit":4},{"type":5}]}})");

    oriv::test::FuzzOptions options;
    options.dictionary = {"{", "}", "[", "]", ":", ",", "\"", "null", "true", "false", "-1", "0", "1e400", "0.5",
                          "9223372036854775807", "-9223372036854775808", "[1,2]", "[1,2,3]", "[[1,0],[0,1]]",
                          "\"styleType\":", "\"type\":", "\"uri\":", "\"Street\"", "\"Bridge\"", "\"Tunnel\"",
                          "\"Rectange\"", "\"xFF0000FF\"", "\"#00ff00\"", "\"steelPlate\"", "\"Top of curb\"",
                          "\"tracks\":", "\"decorations\":", "\"customProfiles\":", "\"profilePath\":",
                          "\"geometryTransform\":", "\"mappings\":", "\"cells\":", "\"layouts\":", "\"method\":",
                          "\"relativeToTrack\":", "\"ambient\":", "\"texParams\":", "\"anchor\":",
                          "\"groups\":", "\"gradingComponent\":", "\"components\":", "\"type\":8", "\"type\":6"};
    oriv::test::FuzzFirstFailure failure;

    oriv::test::fuzzLoop("style-bodies", seeds, [&](const QByteArray& input) {
        bool ok = false;
        const Dom body = Dom::FromJson(input.toStdString(), &ok);
        // Road-side grading bodies live in the same stored texts.
        GradingData grading;
        grading.from(body);
        grading.setCutSlope(0.5);
        (void)grading.getGradingLimit();
        (void)grading.ToJson();
        // Offer the body to every kind, whatever its "styleType" says.
        for (int type = 1; type <= 28; ++type) {
            std::unique_ptr<Style> style = Style::CreateDefault(StyleType(type));
            if (!style || type == 26)
                continue;
            Dom typed = body;
            if (typed.isObject())
                typed["styleType"] = ToUtf8(Style::GetTypeName(StyleType(type)));
            if (!style->from(typed))
                continue;
            style->readyToUse(nullptr, nullptr, [](const wchar_t*) { return true; });
            const auto ignore = [](const wchar_t*) { return true; };
            style->referencedStyles(ignore);
            style->referencedResources(ignore);
            Dom first;
            style->to(first);
            const std::string text = first.ToJson();
            // A number beyond a double has no JSON form; it is written as null.
            if (text.find("null") != std::string::npos)
                continue;
            std::unique_ptr<Style> again = Style::CreateDefault(StyleType(type));
            Dom second;
            if (!again->from(first) || (again->to(second), second.ToJson()) != text)
                failure.record(input, "kind " + std::to_string(type) + " does not read back what it wrote: " + text);
        }
    }, options);
    EXPECT_TRUE(failure.empty()) << failure.report();
}

TEST(FacadeDefinitionFuzz, DefinitionsAndPatterns)
{
    const std::vector<QByteArray> seeds = {"A;B=1-3,5;C=0", R"({"default":"A","overrides":["","B"]})",
                                           "(W,D*)~,W^!", "A;B=2-9", "W)~ X",
                                           // shapes that were quadratic: grown, repeated and leading-operator groups
                                           "(A,A,A)~)~)~)~", "(A,B*,A,B*)~~~~", "(**A,B)~~~", "A;B=0-9999999;B=0-9999999"};
    oriv::test::FuzzOptions options;
    options.dictionary = {";", "=", ",", "-", "(", ")", "*", "+", "?", "!", "^", "~", " ", "{", "}", "[", "]",
                          "\"overrides\":", "\"default\":", "9999999", "99999999999999999999"};
    const std::map<std::wstring, int> symbols = {{L"A", 0}, {L"B", 1}, {L"W", 2}, {L"D", 3}};

    // Bad list items are logged with the whole text: keep them off the console.
    Log::SetConsoleLevel(Log::Fatal + 1);
    oriv::test::fuzzLoop("facade-definitions", seeds, [&](const QByteArray& input) {
        const std::wstring text = Utf8ToW(input.toStdString());
        FacadeStyleUtil util(text.c_str());
        // The JSON form stores overrides by position: keep the array small.
        if (!util.overrideStyles().empty() && util.overrideStyles().rbegin()->first < 100000)
            util.getCombinedStyle();
        util.setStyle(3, L"Z");
        std::wstring error;
        const FacadePattern pattern = FacadePattern::ParsePatternString(text, symbols, &error);
        for (int i = 0; i < pattern.size(); ++i)
            (void)pattern.mirrorFlag(i);
    }, options);
    Log::SetConsoleLevel(Log::Warning);
}
