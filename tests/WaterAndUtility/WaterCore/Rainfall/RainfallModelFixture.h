#pragma once

// A sample model whose library reads through to the shipped local library,
// with the rainfall manager bound to it and its notifications counted.

#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>

#include "common/SampleModelDir.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>

#include <gtest/gtest.h>

#include <Oriv_Data/ModelSettings.h>

#include <QByteArray>
#include <QFile>
#include <QString>

using kvon::RainfallManager;

// Not in an anonymous namespace: the tests derive from it in the unity build.
class RainfallManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        model = models.openCityModel(sample.dbPath, journal);
        ASSERT_TRUE(model);
        // The shipped library is where the model's library reads through to.
        previousTop = ContentManagement::ContentManager::Instance().top();
        ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
            QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), std::wstring(), nullptr));
        ASSERT_TRUE(manager().init(model.get()));
        changes = manager().rainfallsChanged.connect([this] { ++notified; });
    }
    void TearDown() override
    {
        changes.disconnect();
        ContentManagement::ContentManager::Instance().setTop(previousTop);
    }

    static RainfallManager& manager() { return RainfallManager::Instance(); }
    QString local(const QString& relative) const
    {
        return QString::fromStdWString(model->getModelLibraryDataFolder()) +
               QStringLiteral("Rules/DrainageDesign/Rainfall/") + relative;
    }
    // A copy of the built-in curve whose item also carries a script form
    // of its equation.
    bool copyWithScriptForm(const std::wstring& id) const
    {
        if (!manager().copyRainfall(kvon::ModelSettings::DefaultRainfallID, id))
            return false;
        QFile item(local(QString::fromStdWString(id) + QStringLiteral(".PraxItem")));
        if (!item.open(QIODevice::ReadOnly))
            return false;
        QByteArray text = item.readAll();
        item.close();
        text.replace("\"EquationForm\": \"B/(D+TOC)^E\"",
                     "\"EquationForm\": \"B/(D+TOC)^E\", \"EquationJSForm\": \"B/Math.pow(D+TOC,E)\"");
        return item.open(QIODevice::WriteOnly | QIODevice::Truncate) && item.write(text) == text.size();
    }
    std::shared_ptr<solvane::Rainfall> table() const
    {
        auto rainfall = std::make_shared<solvane::TabularRainfall>();
        rainfall->setIntensityTable({{10, {{600, 5.0}, {1200, 3.5}}}});
        return rainfall;
    }

    oriv::test::SampleModelDir sample;
    kvon::api::CoreModelManager models;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::api::CoreModel> model;
    std::shared_ptr<ContentManagement::ContentLibrary> previousTop;
    signals::connection changes;
    int notified = 0;
};
