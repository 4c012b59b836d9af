// Exporting the model: targets that cannot be written are reported to the
// user, and no file that merely looks like an export is left behind.

#include "DocumentTestSupport.h"

#include <Framework/AModelExportConfig.h>
#include <Framework/KvonDocument.h>

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

using namespace doctest;

namespace {

class ExportTestConfig : public kvon::AModelExportConfig {
public:
    Type type() const override { return ObjFile; }
    QStringList supportedExtensions() const override { return {QStringLiteral("obj")}; }
    QString defaultExtension() const override { return QStringLiteral(".obj"); }
    QString fileFilter() const override { return QStringLiteral("WaveFront files (*.obj)"); }
};

// Closes every message box that opens while it lives and keeps what they said.
class ExportBoxCatcher : public QObject {
public:
    ExportBoxCatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    titles << box->windowTitle();
                    texts << box->text();
                    box->done(QMessageBox::Ok);
                }
        });
        m_timer.start(20);
    }
    QStringList titles;
    QStringList texts;

private:
    QTimer m_timer;
};

} // namespace

class KvonDocumentExportTest : public DocumentTest {};

TEST_F(KvonDocumentExportTest, TargetsThatCannotBeWrittenAreShownToTheUser)
{
    loadedApp();
    TestDocument& d = boundDocument();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString first = out.filePath(QStringLiteral("scene.obj"));
    const QString second = out.filePath(QStringLiteral("scene.dae"));

    // One target.
    ExportTestConfig config;
    config.m_files[first.toStdWString()] = {1};
    {
        ExportBoxCatcher boxes;
        d.ExportToFile(&config);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.titles.front(), QStringLiteral("Export Model"));
        EXPECT_TRUE(boxes.texts.front().contains(first));
        EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("not available")));
        EXPECT_FALSE(QFileInfo::exists(first));
    }

    // Two targets: every one is tried, and both failures are told at once.
    config.m_files[second.toStdWString()] = {1};
    {
        ExportBoxCatcher boxes;
        d.ExportToMovra(&config);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.front().contains(first));
        EXPECT_TRUE(boxes.texts.front().contains(second));
    }
}

TEST_F(KvonDocumentExportTest, ClosedModelRefusesTheExport)
{
    kvon::api::CoreModel closed;
    std::wstring error;
    EXPECT_FALSE(closed.exportModel(L"/tmp/x.obj", {}, kvon::GeometryBuffer(), nullptr, kvon::Vec3d(0.0, 0.0, 0.0),
                                    true, true, false, &error));
    EXPECT_EQ(error, L"The model is not open.");
}
