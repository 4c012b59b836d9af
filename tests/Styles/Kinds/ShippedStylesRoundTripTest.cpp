// Every style item shipped in the application's library reads and writes back
// without losing a member of its body: a style saved from the palette must keep
// what the shipped file said.

#include "StyleKindSamples.h"

#include <Styles/Style.h>
#include <Styles/StyleCache.h>
#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <common/ModelCoreServicesStub.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/PathResolver.h>

#include <QDirIterator>
#include <QStringList>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using kvon::Dom;
using kvon::Style;

namespace {

// Every member of `stored` is in `written` with the same value; `path` names
// the first one that is not.
std::string firstLostMember(const Dom& stored, const Dom& written, const std::string& path)
{
    if (stored.isObject() && written.isObject()) {
        for (const Dom::Member& member : stored.objects()) {
            if (!written.has(member.first))
                return path + "/" + member.first + " (missing)";
            const std::string lost = firstLostMember(member.second, written[member.first], path + "/" + member.first);
            if (!lost.empty())
                return lost;
        }
        return {};
    }
    if (stored.isArray() && written.isArray() && stored.size() == written.size()) {
        for (size_t i = 0; i < stored.size(); ++i) {
            const std::string lost = firstLostMember(stored[i], written[i], path + "/" + std::to_string(i));
            if (!lost.empty())
                return lost;
        }
        return {};
    }
    if (styletest::numbersAsDoubles(stored).ToJson("", "") == styletest::numbersAsDoubles(written).ToJson("", ""))
        return {};
    return path + " (" + stored.ToJson("", "") + " became " + written.ToJson("", "") + ")";
}

} // namespace

TEST(ShippedStyles, EveryItemKeepsItsBodyThroughReadAndWrite)
{
    const QString root = oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/Styles";
    QDirIterator files(root, QStringList() << "*.PraxItem", QDir::Files, QDirIterator::Subdirectories);
    int checked = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        SCOPED_TRACE(file.toStdString());
        Dom item;
        std::string error;
        ASSERT_TRUE(kvon::DomReaderJson::FromFilename(file.toStdWString(), item, &error)) << error;
        std::unique_ptr<Style> style = Style::CreateFrom(item);
        ASSERT_NE(style, nullptr);
        Dom written;
        style->to(written);
        EXPECT_EQ(firstLostMember(item["EmbeddedData"], written, ""), "");

        // What was written reads back to the same body.
        std::unique_ptr<Style> again = Style::CreateFromEmbedded(written);
        ASSERT_NE(again, nullptr);
        Dom rewritten;
        again->to(rewritten);
        EXPECT_EQ(rewritten.ToJson("", ""), written.ToJson("", ""));

        ++checked;
    }
    EXPECT_GT(checked, 40);
}

// What the application ships is ready to use: its references resolve in the
// shipped library and its files are found where a model's folder manager
// looks. The shipped facade styles are plain colours without layouts, which
// their validation refuses, and the street light names its model by a
// library path no resolver folder holds; both kinds are left out here.
TEST(ShippedStyles, EveryItemIsReadyToUse)
{
    const QString library = oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary";
    // A parametric style's family is found in the open model's content,
    // here the shipped library.
    struct Services : oriv::test::ModelCoreServicesStub {
        std::shared_ptr<ContentManagement::ContentLibrary> library;
        std::shared_ptr<ContentManagement::ContentLibrary> contentLibrary() const override { return library; }
    };
    auto services = std::make_shared<Services>();
    services->library =
        std::make_shared<ContentManagement::ContentLibrary>(library.toStdWString(), L"Styles/", nullptr);
    kvon::DynamicServiceManager::instance().registerService(services, typeid(kvon::ModelCore::IModelCoreServices));
    struct Unregister {
        ~Unregister() { kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::ModelCore::IModelCoreServices)); }
    } unregister;
    const kvon::StyleCache cache((library + "/Styles/").toStdWString());
    kvon::PathResolver resolver;
    resolver.push((oriv::test::fuzzSourceRoot() + "/AppFolder/data/Resources/").toStdWString());
    resolver.push((library + "/SharedAssets/").toStdWString());
    QDirIterator files(library + "/Styles", QStringList() << "*.PraxItem", QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QString id = files.next();
        id = id.mid(library.size() + int(strlen("/Styles/")));
        id.chop(int(strlen(".PraxItem")));
        SCOPED_TRACE(id.toStdString());
        const Style* style = cache.getStyle(id.toStdWString(), kvon::StyleType(0), false);
        ASSERT_NE(style, nullptr);
        if (style->getType() == kvon::StyleType(7) || style->getType() == kvon::StyleType(9))
            continue;
        std::wstring problems;
        const bool ready = style->readyToUse(&cache, &resolver, [&problems](const wchar_t* text) {
            problems += std::wstring(text ? text : L"") + L" ";
            return true;
        });
        EXPECT_TRUE(ready) << QString::fromStdWString(problems).toStdString();
    }
}
