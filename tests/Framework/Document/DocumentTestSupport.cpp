/*
 * Runs a real document over the sample model and records the signals it raises. SetUp makes the
 * temporary folder and the upgrade journal, which openSampleModel needs; boundDocument opens the
 * model if none is open and binds a new document to it. The row helpers go through that model's
 * database, so they need an open model. TearDown takes things apart in the order document, model,
 * journal, folder.
 */
#include "DocumentTestSupport.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_ModelCore/CacheManager.h>

namespace doctest {

SignalLog::SignalLog(kvon::KvonDocument* doc)
{
    using D = kvon::KvonDocument;
    // The inner lambda keeps the pointer, not a copy of the text, so the names passed here must
    // outlive the log, as string literals do.
    const auto track = [this](const char* name) { return [this, name] { names << QString::fromLatin1(name); }; };
    // With the log as context object, a signal raised on another thread is queued to the log's
    // thread, and the connections end with the log.
    connect(doc, &D::SelectionWillChange, this, track("SelectionWillChange"));
    connect(doc, &D::SelectionChanged, this, track("SelectionChanged"));
    connect(doc, &D::FeaturesChanged, this, [this](int c) { names << QStringLiteral("FeaturesChanged(%1)").arg(c); });
    connect(doc, &D::FileChanged, this,
            [this](const wchar_t* f) { names << QStringLiteral("FileChanged(%1)").arg(QString::fromWCharArray(f)); });
    connect(doc, &D::UndoCommitted, this, track("UndoCommitted"));
    connect(doc, &D::UpdateGizmos, this, track("UpdateGizmos"));
    connect(doc, &D::DisableUpdateGizmos, this, track("DisableUpdateGizmos"));
    connect(doc, &D::UndoStarting, this, track("UndoStarting"));
    connect(doc, &D::UndoCompleted, this, track("UndoCompleted"));
    connect(doc, &D::RedoCompleted, this, track("RedoCompleted"));
}

QStringList SignalLog::only(const QStringList& wanted) const
{
    QStringList out;
    // Duplicates stay: names A, B, A with wanted {A} give A, A.
    for (const QString& n : names)
        if (wanted.contains(n))
            out << n;
    return out;
}

void DocumentTest::SetUp()
{
    KvonAppTest::SetUp();
    modelDir = std::make_unique<QTemporaryDir>();
    m_journal = std::make_unique<kvon::DatabaseUpgradeJournal>();
    ASSERT_TRUE(modelDir->isValid());
}

void DocumentTest::TearDown()
{
    // Documents here end without DeleteSelf; their cache session must not
    // outlive the model's database.
    if (doc)
        kvon::ModelCore::CacheManager::Instance()->unregisterSession(doc->sessionHandler());
    doc.reset();
    model.reset();
    m_journal.reset();
    modelDir.reset();
    KvonAppTest::TearDown();
}

std::shared_ptr<kvon::KvonModel> DocumentTest::openSampleModel()
{
    QString error;
    // EXPECT, because a fatal assertion cannot stand in a function that returns a value; after a
    // failure the model is still returned.
    EXPECT_TRUE(kvon::CreateSampleModel(modelDir->path(), QStringLiteral("Town"), &error)) << error.toStdString();
    model = std::make_shared<kvon::KvonModel>();
    const std::wstring path = (modelDir->path() + QStringLiteral("/Town.sqlite")).toStdWString();
    EXPECT_TRUE(model->open(path, L"", L"", journal(), L""));
    return model;
}

TestDocument& DocumentTest::boundDocument()
{
    // A model the test has already opened, perhaps with classes added, is reused.
    if (!model)
        openSampleModel();
    doc = std::make_unique<TestDocument>();
    EXPECT_TRUE(doc->SetModel(model, false, journal()));
    return *doc;
}

std::vector<int64_t> DocumentTest::ids(const std::wstring& className) const
{
    kvon::DatabaseTable table(db(), className);
    return table.queryIDs();
}

double DocumentTest::height(int64_t buildingId) const
{
    kvon::DatabaseTable table(db(), L"Building");
    // -1 marks a missing row.
    if (!table.queryID(buildingId))
        return -1;
    return table.get(L"Height").AsReal();
}

void DocumentTest::setHeight(int64_t buildingId, double value) const
{
    kvon::DatabaseTable table(db(), L"Building");
    // A fatal failure leaves this helper, not the calling test.
    ASSERT_TRUE(table.queryID(buildingId));
    table.set(L"Height", fdo::Value(value));
    ASSERT_TRUE(table.update());
}

} // namespace doctest
