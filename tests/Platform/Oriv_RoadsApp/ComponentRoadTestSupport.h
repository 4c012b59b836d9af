#pragma once

// A component road in a real model file: the store's sample model with a
// constrained definition whose design geometry runs 100 units east, and a
// host that commits each controller edit as an undo step of that file and
// reads assemblies from the shipped styles library.

#include <common/SampleModelDir.h>

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_RoadsApp/ComponentModel/IApp.h>
#include <Oriv_RoadsApp/ComponentModel/IDoc.h>
#include <Oriv_RoadsApp/ComponentModel/IView.h>

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace componentroadtest {

namespace cm = kvon::ComponentModel;

inline std::wstring shippedStyle(const std::wstring& id)
{
    return QStringLiteral(ORIV_SHIPPED_STYLES).toStdWString() + L"/" + id + L".PraxItem";
}

class Host : public cm::IView, public cm::IDoc, public cm::IApp {
public:
    kvon::Database* database() const override { return db; }
    int64_t activeRoadDefinition() const override { return road; }
    bool commitUndoStep(const std::wstring& text) override
    {
        return db->CommitChanges(QString::fromStdWString(text).toStdString(), 0);
    }
    void showTip(TipKind kind, const std::wstring& text) override { tips.emplace_back(kind, text); }
    bool assemblyReferences(const std::wstring& styleId, kvon::Dom& references) const override
    {
        kvon::Dom style;
        if (styleId.empty() || !kvon::DomReaderJson::FromFilename(shippedStyle(styleId), style))
            return false;
        references = style["EmbeddedData"]["references"];
        return references.isArray();
    }
    std::wstring roadAssemblyStyle() const override { return L"Component/Two Lane Urban"; }
    bool saveAssemblyStyle(const std::wstring& name, const kvon::Dom& references) override
    {
        saved[name] = references;
        return true;
    }

    kvon::Database* db = nullptr;
    int64_t road = -1;
    std::vector<std::pair<TipKind, std::wstring>> tips;
    std::map<std::wstring, kvon::Dom> saved;
};

class ComponentRoadFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        db = sample.open();
        ASSERT_TRUE(db) << sample.error.toStdString();
        ASSERT_GE(kvon::DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(db.get()), 0);
        kvon::DesignGeometryDef geometry;
        geometry.getConstraintManager()->horizontal() =
            kvon::DesignGeom::HAlignment({kvon::Vec2d(0, 0), kvon::Vec2d(100, 0)});
        geometry.setReferencePoint(kvon::Vec3d(500100, 5500100, 0), db.get());
        kvon::ConstrainedDefinition definition(db.get());
        definition.setGuid(geometry.getGuid());
        definition.set(kvon::ConstrainedDefinition::_AssetType(), L"Road");
        definition.set(kvon::DesignGeometryFeaturizerBase::_DesignGeometry(),
                       fdo::Value(geometry.toDom().ToJson()));
        host.road = definition.insert();
        ASSERT_GT(host.road, 0);
        ASSERT_TRUE(db->CommitChanges("Add road", 0));
        host.db = db.get();
    }

    // The stored components as the next tool would read them.
    cm::ComponentRoadModel stored()
    {
        cm::ComponentRoadModel model;
        kvon::Dom assembly;
        host.assemblyReferences(host.roadAssemblyStyle(), assembly);
        EXPECT_TRUE(cm::ComponentRoadStore::load(db.get(), host.road, assembly, model));
        return model;
    }

    oriv::test::SampleModelDir sample;
    std::unique_ptr<kvon::Database> db;
    Host host;
};

// A section as "Lane<" (left), "Lane>" (right), "~" marking a mirrored one.
inline std::string describe(const kvon::Dom& section)
{
    std::string text;
    for (const kvon::Dom& r : section.array()) {
        std::string definition = r["definition"].asString();
        definition = definition.substr(definition.find('/') + 1);
        text += (text.empty() ? "" : ",") + definition + (r["side"].asString() == "left" ? "<" : ">")
                + (r["flipped"].asBool() ? "~" : "");
    }
    return text;
}

} // namespace componentroadtest
