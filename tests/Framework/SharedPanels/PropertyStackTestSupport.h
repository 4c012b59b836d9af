#pragma once

// The sample model "Town" in a document that the test application reports
// as active, with the model editable by the user, for the property stack's
// view models and their write-back.

#include "Framework/Document/DocumentTestSupport.h"

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <QThread>

#include <string>
#include <vector>

namespace doctest {

class PropertyStackApp : public kapptest::TestKvonApp {
public:
    using TestKvonApp::TestKvonApp;
    kvon::KvonDocument* ActiveDocument() override { return activeDocument; }
    kvon::KvonDocument* activeDocument = nullptr;
};

// The feature notifications of a document as texts, and whether each came
// on the document's thread.
class FeatureSignalLog : public QObject {
public:
    explicit FeatureSignalLog(kvon::KvonDocument& doc)
    {
        connect(&doc, &kvon::KvonDocument::FeatureChanged, this, [this, &doc](int c, int64_t f) {
            names.push_back("FeatureChanged(" + std::to_string(c) + "," + std::to_string(f) + ")");
            onMainThread = onMainThread && QThread::currentThread() == doc.thread();
        }, Qt::DirectConnection);
        connect(&doc, &kvon::KvonDocument::FeaturesChanged, this, [this, &doc](int c) {
            names.push_back("FeaturesChanged(" + std::to_string(c) + ")");
            onMainThread = onMainThread && QThread::currentThread() == doc.thread();
        }, Qt::DirectConnection);
    }
    size_t count(const std::string& prefix) const
    {
        size_t n = 0;
        for (const std::string& name : names)
            n += name.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> names;
    bool onMainThread = true;
};

class PropertyStackTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        folder->writeIdentity();
        folder->addResourceFolders();
        auto* stackApp = new PropertyStackApp(folder->path(), folder->organization());
        app.reset(stackApp);
        app->SetUseDialogsEnabled(false);
        ASSERT_TRUE(app->LoadSettings());
        boundDocument();
        stackApp->activeDocument = doc.get();
        // No run level here: let the user's edit right follow the test alone.
        kvon::ModelCanBeEditedByUser::Get().removeCheck(&kvon::WriteableDocCheck::Get());
    }

    void TearDown() override
    {
        kvon::ModelCanBeEditedByUser::Get().addCheck(&kvon::WriteableDocCheck::Get());
        if (app)
            static_cast<PropertyStackApp*>(app.get())->activeDocument = nullptr;
        DocumentTest::TearDown();
    }

    PropertyStackApp& stackApp() { return *static_cast<PropertyStackApp*>(app.get()); }

    // A new class holding `rows` features with an extent and a Double column "Level".
    kvon::ClassID addLevelClass(const wchar_t* name, int rows)
    {
        QString error;
        const kvon::ClassID id = db()->AddClass(name, 100, {{L"Level", fdo::DataType_Double}}, &error);
        EXPECT_GE(id, 0) << error.toStdString();
        for (int i = 0; i < rows; ++i) {
            kvon::DatabaseTable row(db(), id);
            row.set(L"Level", fdo::Value(1.0));
            row.setExtent(kvon::BBox2d({500000.0 + i, 5500000.0}, {500001.0 + i, 5500001.0}));
            EXPECT_GE(row.insert(), 0);
        }
        return id;
    }

    fdo::Value cell(const std::wstring& table, int64_t id, const std::wstring& column) const
    {
        kvon::DatabaseTable rows(db(), table);
        return rows.queryID(id) ? rows.get(column) : fdo::Value();
    }

    std::string undoMessage() const
    {
        const char* text = doc->UndoMessage();
        return text ? text : "";
    }
};

} // namespace doctest
