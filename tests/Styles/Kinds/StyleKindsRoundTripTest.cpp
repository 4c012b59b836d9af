// Every style kind reads its stored body, writes it back and reads the result
// to the same style; numbers and flags of the wrong type keep their values.

#include "StyleKindSamples.h"

#include <Styles/Style.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::Dom;
using kvon::Style;

namespace {

Dom roundTripParse(const char* text)
{
    bool ok = false;
    std::string error;
    Dom body = Dom::FromJson(text, &ok, &error);
    EXPECT_TRUE(ok) << error;
    return body;
}

Dom roundTripWritten(const Style& style)
{
    Dom body;
    style.to(body);
    return body;
}

// Every number and bool becomes a text; texts, and the opaque load flags of
// a model, stay as they are.
void breakTypes(Dom& value)
{
    if (value.isNumber() || value.isBool()) {
        value = Dom("wrong");
        return;
    }
    for (Dom& element : value.array())
        breakTypes(element);
    for (Dom::Member& member : value.objects())
        if (member.first != "flags")
            breakTypes(member.second);
}

} // namespace

class StyleKindTable : public ::testing::TestWithParam<styletest::KindSample> {};

TEST_P(StyleKindTable, RoundTripsItsBody)
{
    const Dom body = roundTripParse(GetParam().body);
    std::unique_ptr<Style> style = Style::CreateFromEmbedded(body);
    ASSERT_TRUE(style) << "the factory refused the body";
    EXPECT_EQ(Style::GetType(kvon::Utf8ToW(body["styleType"].asString())), style->getType());

    const Dom first = roundTripWritten(*style);
    // Nothing the body sets is lost on the way (the writer may add defaults).
    for (const Dom::Member& member : body.objects())
        EXPECT_EQ(styletest::numbersAsDoubles(member.second), styletest::numbersAsDoubles(first[member.first]))
            << "member " << member.first << ": " << first[member.first].ToJson();

    std::unique_ptr<Style> again = Style::CreateFromEmbedded(first);
    ASSERT_TRUE(again);
    EXPECT_EQ(first, roundTripWritten(*again));
    EXPECT_EQ(first.ToJson(), roundTripWritten(*again).ToJson()) << "member order is part of the hash";

    // Copies are deep and equal to the original.
    std::unique_ptr<Style> copy = Style::CreateDefault(style->getType());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->from(first));
    EXPECT_EQ(first, roundTripWritten(*copy));
}

// Records keep their body as given: they have no fields to keep.
class StyleKindFieldTable : public StyleKindTable {};

TEST_P(StyleKindFieldTable, WrongValueTypesKeepTheFields)
{
    const Dom body = roundTripParse(GetParam().body);
    std::unique_ptr<Style> style = Style::CreateFromEmbedded(body);
    ASSERT_TRUE(style);
    const Dom before = roundTripWritten(*style);

    Dom broken = before;
    breakTypes(broken);
    ASSERT_TRUE(style->from(broken)) << broken.ToJson();
    EXPECT_EQ(before.ToJson(), roundTripWritten(*style).ToJson());
}

static std::string styleKindName(const ::testing::TestParamInfo<styletest::KindSample>& info)
{
    return info.param.name;
}

static std::vector<styletest::KindSample> styleKindFieldSamples()
{
    std::vector<styletest::KindSample> out;
    for (const styletest::KindSample& sample : styletest::kindSamples())
        if (!sample.record)
            out.push_back(sample);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Kinds, StyleKindTable, ::testing::ValuesIn(styletest::kindSamples()), styleKindName);
INSTANTIATE_TEST_SUITE_P(Kinds, StyleKindFieldTable, ::testing::ValuesIn(styleKindFieldSamples()), styleKindName);
