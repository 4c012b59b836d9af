/*
 * Checks how a class type leads to an icon path and a singular or plural word, and how a database
 * row leads to an object name. The name falls back on the word, so the name tests build on the
 * designator ones. Unknown types get a default answer and a debug line rather than an error.
 */
#include <Framework/Utils/AssetUtil.h>

#include <common/LogCapture.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Types 242 and 52 give the same path, so only the debug line tells a type whose icon is the
// default from one that has none.
TEST(AssetUtil, EachClassTypeHasItsIconOrTheDefaultWithADebugLine)
{
    const struct {
        kvon::ClassType type;
        const char* icon;
        bool logged;
    } cases[] = {
        {205, ":/Icons/Common/transportation_32.png", false},
        {243, ":/Icons/Common/transportation_32.png", false}, // tunnels share the road icon
        {216, ":/Icons/Common/landarea_32.png", false},
        {105, ":/Icons/Common/point_cloud_32.ico", false},
        {242, ":/Icons/Common/FeatureClass.png", false}, // its own icon is the default one
        {52, ":/Icons/Common/FeatureClass.png", true},
        {9999, ":/Icons/Common/FeatureClass.png", true},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so a line logged for an earlier type is not counted, and at
        // debug level, because that is where the message goes.
        oriv::test::LogCapture log(kvon::Log::Debug);
        EXPECT_EQ(kvon::AssetUtil::GetDefaultIconPath(c.type), QString::fromLatin1(c.icon)) << c.type;
        EXPECT_EQ(log.contains(L"No icon defined for feature type " + std::to_wstring(c.type)), c.logged) << c.type;
    }
}

} // namespace

namespace assetutiltest {

// Some types use one word for both forms, such as 242 and 201. Type 52 has a word here although it
// has no icon of its own.
TEST(AssetUtilDesignator, SingularPluralAndUnknown)
{
    const struct {
        kvon::ClassType type;
        bool plural;
        const char* word;
        bool known;
    } cases[] = {
        {205, true, "Roads", true},
        {205, false, "Road", true},
        {52, false, "Component Road", true},
        {104, true, "Component Roads", true},
        {242, false, "Linear Feature", true},
        {242, true, "Linear Feature", true},
        {213, true, "Points of Interest", true},
        {201, true, "Water", true},
        {53, false, "<unknown feature type>", false},
        {9999, true, "<unknown feature type>", false},
    };
    for (const auto& c : cases) {
        oriv::test::LogCapture log(kvon::Log::Debug);
        // Starts as the opposite of the expected answer, so a call that left the flag untouched
        // would fail.
        bool known = !c.known;
        EXPECT_EQ(kvon::AssetUtil::GetTranslatedDesignator(c.type, c.plural, &known), QString::fromLatin1(c.word))
            << c.type;
        EXPECT_EQ(known, c.known) << c.type;
        EXPECT_EQ(log.contains(L"No translated designator defined for feature type: " + std::to_wstring(c.type)),
                  !c.known)
            << c.type;
    }
    // The flag is optional.
    EXPECT_EQ(kvon::AssetUtil::GetTranslatedDesignator(kvon::ClassType_Parcel, false), QStringLiteral("Parcel"));
}

TEST(AssetUtilObjectName, NameOrDesignatorAndNumber)
{
    // Declared before the database, so it is destroyed after it and the folder is deleted once the
    // database object is gone.
    QTemporaryDir dir;
    QString error;
    auto db = kvon::Database::Create(dir.filePath(QStringLiteral("N.sqlite")).toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID parcels =
        db->AddClass(L"Parcel", kvon::ClassType_Parcel, {{kvon::CityObject::_Name(), fdo::DataType_String}}, &error);
    ASSERT_GE(parcels, 0) << error.toStdString();
    const auto add = [&](const wchar_t* name) {
        kvon::CityObject row(db.get(), parcels);
        // A null name leaves the column unset, which is the case that needs the fallback: with ID
        // 7 the row would be called "Parcel 7".
        if (name)
            row.set(kvon::CityObject::_Name(), std::wstring(name));
        return row.insert();
    };
    const int64_t named = add(L"Lot 12");
    const int64_t unnamed = add(nullptr);
    ASSERT_GE(named, 0);
    ASSERT_GE(unnamed, 0);

    EXPECT_EQ(kvon::AssetUtil::GetObjectName(db.get(), {parcels, named}), QStringLiteral("Lot 12"));
    EXPECT_EQ(kvon::AssetUtil::GetObjectName(db.get(), {parcels, unnamed}),
              QStringLiteral("Parcel %1").arg(unnamed));
    // An ID without a row gives an empty text, not "Parcel 9999".
    EXPECT_EQ(kvon::AssetUtil::GetObjectName(db.get(), {parcels, 9999}), QString());
    // No feature: nothing is read, not even the database.
    EXPECT_EQ(kvon::AssetUtil::GetObjectName(nullptr, {parcels, -1}), QString());
    EXPECT_EQ(kvon::AssetUtil::GetObjectName(db.get(), {-1, named}), QString());

    // The overload for a row that is already loaded must give the same name as the lookup by ID.
    kvon::CityObject row(db.get(), parcels);
    ASSERT_TRUE(row.queryID(unnamed));
    EXPECT_EQ(kvon::AssetUtil::GetObjectName(row), QStringLiteral("Parcel %1").arg(unnamed));
}

} // namespace assetutiltest
