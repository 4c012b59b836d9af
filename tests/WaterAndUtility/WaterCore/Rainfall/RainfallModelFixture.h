#pragma once

// A sample model whose library reads through to the shipped local library,
// with the rainfall manager bound to it and its notifications counted.

#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>

#include "../ShippedLibraryModel.h"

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
        QString error;
        ASSERT_TRUE(shipped.open(error)) << error.toStdString();
        model = shipped.model;
        changes = manager().rainfallsChanged.connect([this] { ++notified; });
    }
    void TearDown() override
    {
        changes.disconnect();
    }

    static RainfallManager& manager() { return RainfallManager::Instance(); }
    QString local(const QString& relative) const
    {
        return QString::fromStdWString(model->getModelLibraryDataFolder()) +
               QStringLiteral("Rules/DrainageDesign/Rainfall/") + relative;
    }
    // A copy of the built-in curve, "IDF/Js", whose item also has `script`
    // as its script form.
    void addScriptedCopy(const QByteArray& script)
    {
        ASSERT_TRUE(manager().copyRainfall(kvon::ModelSettings::DefaultRainfallID, L"IDF/Js"));
        QFile js(local("IDF/Js.PraxItem"));
        ASSERT_TRUE(js.open(QIODevice::ReadOnly));
        QByteArray text = js.readAll();
        js.close();
        ASSERT_TRUE(text.contains("\"EquationForm\": \"B/(D+TOC)^E\""));
        text.replace("\"EquationForm\": \"B/(D+TOC)^E\"",
                     "\"EquationForm\": \"B/(D+TOC)^E\", \"EquationJSForm\": \"" + script + "\"");
        ASSERT_TRUE(js.open(QIODevice::WriteOnly | QIODevice::Truncate));
        js.write(text);
    }
    std::shared_ptr<solvane::Rainfall> table() const
    {
        auto rainfall = std::make_shared<solvane::TabularRainfall>();
        rainfall->setIntensityTable({{10, {{600, 5.0}, {1200, 3.5}}}});
        return rainfall;
    }

    // The shipped library is where the model's library reads through to.
    water_test::ShippedLibraryModel shipped;
    std::shared_ptr<kvon::api::CoreModel> model;
    signals::connection changes;
    int notified = 0;
};
