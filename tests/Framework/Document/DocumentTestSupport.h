#pragma once

// A concrete document over a real sample model (SQLite files in a temporary
// folder) inside a test application with its own settings stores.

#include "Framework/KvonApplication/TestKvonApp.h"

#include <Framework/AModelExportConfig.h>

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>

#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Git/GitRepoUndo.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace doctest {

// Counts what the document asks of the style UI.
class CountingStylesWrapper : public kvon::MarrowUIWrapper {
public:
    void refreshStyles() override { ++refreshCount; }
    void updateRuleExplorer() override { ++ruleExplorerCount; }
    void regenFeaturesForChangedStyles(const std::set<std::wstring>&) override {}
    std::vector<std::wstring> styleIds() const override { return {}; }
    std::vector<std::wstring> ruleNames() const override { return {}; }
    QPixmap getPreview(const QString&, bool, bool) override { return QPixmap(); }

    int refreshCount = 0;
    int ruleExplorerCount = 0;
};

// A version store whose branches and checkouts the test decides.
class ScriptedVersionStore : public kvon::GitRepoUndo {
public:
    std::vector<std::wstring> branches{L"master"};
    std::wstring current = L"master";
    bool listOk = true;
    std::wstring failingBranch;          // Checkout of it fails
    std::vector<std::wstring>* checkouts = nullptr; // every Checkout, in order

    bool ListBranches(std::vector<std::wstring>& out, std::wstring& cur) const override
    {
        out = branches;
        cur = current;
        return listOk;
    }
    bool Checkout(const std::wstring& branch, kvon::DiffStat*) override
    {
        if (checkouts)
            checkouts->push_back(branch);
        return branch != failingBranch;
    }
};

class TestDocument : public kvon::KvonDocument {
public:
    kvon::MarrowUIWrapper* CreateStylesWrapper() override
    {
        wrapper = new CountingStylesWrapper;
        return wrapper;
    }

    // Null: the model's own version store.
    std::function<std::unique_ptr<kvon::GitRepoUndo>()> versionStore;

    using KvonDocument::upgradeFeatureRepoComponents;
    using KvonDocument::upgradeMetaRepoComponents;

    CountingStylesWrapper* wrapper = nullptr; // owned by the model

protected:
    std::unique_ptr<kvon::GitRepoUndo> openVersionStore(kvon::Database* db) override
    {
        return versionStore ? versionStore() : KvonDocument::openVersionStore(db);
    }
};

// An export configuration of one kind of target file.
class ExportTestConfig : public kvon::AModelExportConfig {
public:
    Type type() const override { return ObjFile; }
    QStringList supportedExtensions() const override { return {QStringLiteral("obj")}; }
    QString defaultExtension() const override { return QStringLiteral(".obj"); }
    QString fileFilter() const override { return QStringLiteral("WaveFront files (*.obj)"); }
};

// The names of the document's signals in the order they were raised.
class SignalLog : public QObject {
public:
    explicit SignalLog(kvon::KvonDocument* doc);
    QStringList names;
    // Only those of the listed names, in order.
    QStringList only(const QStringList& wanted) const;
};

// Application, sample model "Town" and a document without a model yet.
class DocumentTest : public kapptest::KvonAppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes and opens the sample model; the application must exist.
    std::shared_ptr<kvon::KvonModel> openSampleModel();
    // openSampleModel, a new document and SetModel (not interactive).
    TestDocument& boundDocument();

    kvon::Database* db() const { return model->Db(); }
    // The ids of a class's rows, ascending.
    std::vector<int64_t> ids(const std::wstring& className) const;
    double height(int64_t buildingId) const;
    void setHeight(int64_t buildingId, double height) const;

    kvon::DatabaseUpgradeJournal& journal() { return *m_journal; }

    std::unique_ptr<QTemporaryDir> modelDir;
    std::shared_ptr<kvon::KvonModel> model;
    std::unique_ptr<TestDocument> doc;

private:
    std::unique_ptr<kvon::DatabaseUpgradeJournal> m_journal;
};

} // namespace doctest
