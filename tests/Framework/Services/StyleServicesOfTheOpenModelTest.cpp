// The style operations of the services over a real sample model: the
// styles are the items of the model's own "content/Styles/" folder, read
// through the style manager that the model gives its style wrapper.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Services/BridgeServicesImpl.h>
#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Framework/Services/RoadServicesImpl.h>
#include <Framework/Services/WaterUtilityServicesImpl.h>

#include <Oriv_ContentManager/ContentLibrary.h>

#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Styles/BridgeStyle.h>
#include <Styles/ComponentModelStyles.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTimer>

namespace styleservicestest {

class StyleServicesOfTheOpenModel : public viewtest::DocumentViewFixture {
protected:
    QString itemPath(const std::wstring& id) const
    {
        return QString::fromStdWString(model->getModelDataFolder() + L"content/Styles/" + id + L".PraxItem");
    }
};

TEST_F(StyleServicesOfTheOpenModel, ManagerAndLibraryAreTheModelsOwn)
{
    ASSERT_TRUE(view);
    const kvon::ModelCoreServicesImpl core;
    kvon::StyleManager* styles = core.stylePreviewManager();
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(styles, model->GetStyleUIWrapper()->getStyleManager());

    const auto library = core.contentLibrary();
    ASSERT_TRUE(library);
    EXPECT_EQ(library, styles->styleCache().library());
    EXPECT_EQ(QDir::cleanPath(QString::fromStdWString(library->libraryRoot())),
              QDir::cleanPath(QString::fromStdWString(model->getModelDataFolder() + L"content")));
    // The shared library stays reachable behind the model's.
    EXPECT_EQ(library->forwarder(), ContentManagement::ContentManager::Instance().top());

    const kvon::WaterUtilityServicesImpl water;
    EXPECT_EQ(water.contentLibrary(), library);
}

TEST_F(StyleServicesOfTheOpenModel, AddedStylesAreFoundByTheirType)
{
    ASSERT_TRUE(view);
    kvon::RoadServicesImpl roads;
    const kvon::BridgeServicesImpl bridges;
    const std::wstring streetId = L"Street/Services/Two Lane";
    const std::wstring bridgeId = L"Bridge/Services/Arch";

    kvon::StreetStyle street;
    street.type = kvon::TransportationStyle::Tunnel;
    ASSERT_TRUE(roads.addStyle(streetId, street));
    EXPECT_TRUE(QFileInfo::exists(itemPath(streetId)));
    ASSERT_TRUE(roads.addStyle(bridgeId, kvon::BridgeStyle()));
    EXPECT_TRUE(QFileInfo::exists(itemPath(bridgeId)));

    const kvon::StreetStyle* readStreet = roads.streetStyle(streetId, false);
    ASSERT_NE(readStreet, nullptr);
    EXPECT_EQ(readStreet->getID(), streetId);
    EXPECT_EQ(readStreet->type, kvon::TransportationStyle::Tunnel);
    const kvon::BridgeStyle* readBridge = bridges.bridgeStyle(bridgeId, false);
    ASSERT_NE(readBridge, nullptr);
    EXPECT_EQ(readBridge->getID(), bridgeId);

    struct Case {
        std::wstring id;
        bool fallback;
        bool street; // a street style is expected
        bool bridge; // a bridge style is expected
    };
    // A style of the other type is none of this one's, with or without the
    // fallback; a missing or empty id gives the type's default only with it.
    const Case cases[] = {
        {streetId, false, true, false},          {bridgeId, false, false, true},
        {L"Street/Services/None", false, false, false}, {L"Bridge/Services/None", false, false, false},
        {L"Street/Services/None", true, true, true},    {L"", true, true, true},
        {L"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roads.streetStyle(c.id, c.fallback) != nullptr, c.street) << c.id << c.fallback;
        EXPECT_EQ(bridges.bridgeStyle(c.id, c.fallback) != nullptr, c.bridge) << c.id << c.fallback;
    }
    // A refused id writes nothing.
    EXPECT_FALSE(roads.addStyle(L"Street/../Outside", street));

    // The component toolkit builds from the model's own definitions.
    kvon::ComponentModel::DefinitionStyle definition;
    ASSERT_TRUE(definition.from(kvon::Dom::FromJson(std::string(
        R"({"styleType":"ComponentDefinition","material":"xFFFFFFFF","attributes":{"width":3},
            "coordinates":[[0,0],["width",0],["width",-0.3]]})"))));
    ASSERT_TRUE(roads.addStyle(L"ComponentDefinition/Services/Strip", definition));
    kvon::ComponentModel::AssemblyStyle assembly;
    ASSERT_TRUE(assembly.from(kvon::Dom::FromJson(std::string(
        R"({"styleType":"Component","references":[{"definition":"ComponentDefinition/Services/Strip","side":"left"},
            {"definition":"ComponentDefinition/Services/Strip","width":2}]})"))));
    const vrex::api::ComponentModel::Toolkit toolkit = roads.componentToolkit();
    EXPECT_TRUE(toolkit.valid());
    EXPECT_DOUBLE_EQ(assembly.GetStreetWidth(toolkit), 5.0);
}

TEST_F(StyleServicesOfTheOpenModel, StylesReadAgainAreNotServedFromTheCache)
{
    ASSERT_TRUE(view);
    kvon::RoadServicesImpl roads;
    const std::wstring id = L"Street/Services/Changing";
    kvon::StreetStyle street;
    ASSERT_TRUE(roads.addStyle(id, street));
    ASSERT_NE(roads.streetStyle(id, false), nullptr);
    EXPECT_EQ(roads.streetStyle(id, false)->type, kvon::TransportationStyle::Normal);

    // Undo or a proposal switch replaces the item on disk behind the cache.
    const auto rewrite = [&](kvon::TransportationStyle::TransportationType type) {
        kvon::StyleManager other(model->getModelDataFolder() + L"content/");
        street.type = type;
        ASSERT_TRUE(other.updateStyle(id, street));
    };
    rewrite(kvon::TransportationStyle::Tunnel);
    model->GetStyleUIWrapper()->refreshStyles();
    ASSERT_NE(roads.streetStyle(id, false), nullptr);
    EXPECT_EQ(roads.streetStyle(id, false)->type, kvon::TransportationStyle::Tunnel);

    rewrite(kvon::TransportationStyle::Bridge);
    model->GetStyleUIWrapper()->regenFeaturesForChangedStyles({id});
    ASSERT_NE(roads.streetStyle(id, false), nullptr);
    EXPECT_EQ(roads.streetStyle(id, false)->type, kvon::TransportationStyle::Bridge);
}

// The picker a bridge layout opens lists the model's bridge styles, whatever
// catalogue they are in, and no style of another type.
TEST_F(StyleServicesOfTheOpenModel, TheBridgePickerListsBridgeStylesOfAnyCatalogue)
{
    ASSERT_TRUE(view);
    kvon::RoadServicesImpl roads;
    ASSERT_TRUE(roads.addStyle(L"Street/Services/Arch", kvon::BridgeStyle()));
    ASSERT_TRUE(roads.addStyle(L"Street/Services/Two Lane", kvon::StreetStyle()));

    QStringList listed;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (const auto* list = dialog->findChild<QListWidget*>(QStringLiteral("styleList")))
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
        dialog->reject();
    });
    answer.start();
    model->GetStyleUIWrapper()->chooseStyle(kvon::ClassType(kvon::ClassType_Bridge), QString(), QString(), nullptr);
    EXPECT_TRUE(listed.contains(QStringLiteral("Street/Services/Arch"))) << listed.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("Street/Services/Two Lane")));
}

TEST(StyleServicesWithoutModel, AnswerEmpty)
{
    const kvon::ModelCoreServicesImpl core;
    EXPECT_EQ(core.stylePreviewManager(), nullptr);
    EXPECT_EQ(core.contentLibrary(), ContentManagement::ContentManager::Instance().top());

    kvon::RoadServicesImpl roads;
    EXPECT_EQ(roads.streetStyle(L"", true), nullptr);
    EXPECT_EQ(roads.streetStyle(L"Street/Any", false), nullptr);
    EXPECT_FALSE(roads.addStyle(L"Street/Any", kvon::StreetStyle()));
    EXPECT_FALSE(roads.componentToolkit().valid());

    const kvon::BridgeServicesImpl bridges;
    EXPECT_EQ(bridges.bridgeStyle(L"", true), nullptr);

    const kvon::WaterUtilityServicesImpl water;
    EXPECT_EQ(water.contentLibrary(), nullptr);
    EXPECT_FALSE(water.isDrainageBasinDesignEnabled(nullptr));
}

} // namespace styleservicestest
