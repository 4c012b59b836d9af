// The style cache: colour ids, inline bodies, library items, defaults and
// reference cycles.

#include <Styles/BridgeStyle.h>
#include <Styles/MaterialStyle.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleCache.h>
#include <Styles/StyleManager.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

using namespace kvon;

namespace {

void styleCacheTestWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray styleCacheTestGroupItem(const char* defaultMaterial)
{
    return QByteArray(R"({"EmbeddedData":{"styleType":"MaterialGroup","mappings":{},"defaultMaterial":")")
        + defaultMaterial + "\"}}";
}

} // namespace

TEST(StyleCache, AColourIdIsAMaterialThatNoFileIsReadFor)
{
    QTemporaryDir dir;
    // A file under the colour's name must not be read.
    styleCacheTestWrite(dir.filePath("Styles/xFF0000FF.PraxItem"), "{not json");
    StyleCache cache(dir.path().toStdWString());
    const Style* first = cache.getStyle(L"xFF0000FF", StyleType(11), false);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getID(), L"xFF0000FF");
    ASSERT_EQ(first->getType(), StyleType(11));
    const auto* material = static_cast<const MaterialStyle*>(first);
    EXPECT_EQ(material->uri, L"xFF0000FF");
    // Built without a body: the ambient stays at its default, all 0.
    EXPECT_EQ(material->ambient, Color());
    EXPECT_EQ(material->diffuse(), Color(255, 0, 0, 255));
    EXPECT_FALSE(first->getHash().isNull());
    EXPECT_EQ(cache.getStyle(L"xFF0000FF", StyleType(11), false), first);
    EXPECT_EQ(cache.getMaterialStyleByUri(L"xFF0000FF", false), first);
    EXPECT_FALSE(cache.getMaterialStyleByUri(L"", false));
}

TEST(StyleCache, EveryKindHasAHashedDefault)
{
    StyleCache cache(std::wstring(QDir::tempPath().toStdWString() + L"/no-such-library"));
    int kinds = 0;
    for (int type = 0; type <= 29; ++type) {
        const bool isKind = Style::CreateDefault(StyleType(type)) != nullptr;
        const Style* fallback = cache.getStyle(L"", StyleType(type), true);
        if (type >= 4 && type <= 6) {
            // Asked as an area of interest.
            EXPECT_EQ(fallback, cache.getStyle(L"", StyleType(3), true));
            continue;
        }
        EXPECT_EQ(fallback != nullptr, isKind) << type;
        if (!fallback)
            continue;
        ++kinds;
        EXPECT_EQ(fallback->getType(), StyleType(type));
        EXPECT_FALSE(fallback->getHash().isNull()) << type;
    }
    EXPECT_GE(kinds, 20);
    const auto* street = dynamic_cast<const StreetStyle*>(cache.getStyle(L"", StyleType(15), true));
    ASSERT_TRUE(street);
    EXPECT_EQ(street->materialGroup.substr(0, 1), L"{");
    // Hashing the defaults took in their inline and colour references.
    EXPECT_TRUE(cache.getMaterialStyleByUri(L"x909090FF", false));
}

TEST(StyleCache, LoadsItemsByIdAndCachesAnotherTypeWithoutLoadingAgain)
{
    QTemporaryDir dir;
    StyleCache cache(dir.path().toStdWString());
    const QString item = dir.filePath("Styles/MaterialGroup/Walls.PraxItem");
    EXPECT_FALSE(cache.getStyle(L"MaterialGroup/Walls", StyleType(10), false));
    EXPECT_EQ(cache.getStyle(L"MaterialGroup/Walls", StyleType(10), true), cache.getStyle(L"", StyleType(10), true));
    // Tried again once the item is there.
    styleCacheTestWrite(item, styleCacheTestGroupItem("xFF0000FF"));
    EXPECT_FALSE(cache.getStyle(L"MaterialGroup/Walls", StyleType(15), false));
    QFile::remove(item);
    const Style* walls = cache.getStyle(L"MaterialGroup/Walls", StyleType(10), false);
    ASSERT_TRUE(walls);
    EXPECT_EQ(walls->getID(), L"MaterialGroup/Walls");
    cache.remove(L"MaterialGroup/Walls");
    cache.remove(L"not cached");
    EXPECT_FALSE(cache.getStyle(L"MaterialGroup/Walls", StyleType(10), false));
}

TEST(StyleCache, InlineBodiesAreCachedUnderTheirText)
{
    StyleCache cache;
    const std::wstring body = LR"({"styleType":"MaterialGroup","mappings":{},"defaultMaterial":"xFF0000FF"})";
    const Style* group = cache.getStyle(body, StyleType(10), false);
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->getID().empty());
    EXPECT_FALSE(cache.getStyle(body, StyleType(15), true)); // the plain cache has no defaults
    EXPECT_EQ(cache.getStyle(body, StyleType(0), false), group);
    EXPECT_FALSE(cache.getStyle(L"{broken", StyleType(0), false));
}

TEST(StyleCache, AReferenceCycleEndsAndHashesWithoutTheBackReference)
{
    QTemporaryDir dir;
    styleCacheTestWrite(dir.filePath("Styles/MaterialGroup/A.PraxItem"), styleCacheTestGroupItem("MaterialGroup/B"));
    styleCacheTestWrite(dir.filePath("Styles/MaterialGroup/B.PraxItem"), styleCacheTestGroupItem("MaterialGroup/A"));
    styleCacheTestWrite(dir.filePath("Styles/MaterialGroup/Self.PraxItem"),
                        styleCacheTestGroupItem("MaterialGroup/Self"));
    StyleCache cache(dir.path().toStdWString());
    const Style* a = cache.getStyle(L"MaterialGroup/A", StyleType(10), false);
    ASSERT_TRUE(a);
    const Style* b = cache.getStyle(L"MaterialGroup/B", StyleType(0), false);
    ASSERT_TRUE(b);
    EXPECT_FALSE(a->getHash().isNull());
    EXPECT_NE(a->getHash(), b->getHash());
    const Style* self = cache.getStyle(L"MaterialGroup/Self", StyleType(10), false);
    ASSERT_TRUE(self);

    // B, taken in while A was, hashed its body alone.
    MD5Util md5;
    Dom body;
    b->to(body);
    md5.update(body.ToJson("\t", "\r\n"));
    EXPECT_EQ(b->getHash(), md5.digest());
}

// Bridges drawn along roads start from a style the user has: the shipped
// library holds a default one, with the built-in default's materials.
TEST(StyleCache, TheShippedLibraryHasADefaultBridgeStyle)
{
    StyleCache cache((oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/Styles/").toStdWString());
    const auto* shipped = dynamic_cast<const BridgeStyle*>(cache.getStyle(L"Default/Bridge", BridgeStyle::GetType(), false));
    ASSERT_NE(shipped, nullptr);
    const Style* builtIn = cache.getStyle(std::wstring(), BridgeStyle::GetType(), true);
    ASSERT_NE(builtIn, nullptr);
    Dom a, b;
    shipped->to(a);
    builtIn->to(b);
    EXPECT_EQ(a.ToJson("", ""), b.ToJson("", ""));
}
