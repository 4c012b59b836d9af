#include "StyleTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <map>

using kvon::uiplatform::styles::StyleSheetReader;

namespace {

// The style folder the application ships, found from this file's place in
// the source tree.
QString shippedStyleFolder()
{
    QDir root = QFileInfo(QStringLiteral(__FILE__)).absoluteDir();
    for (int up = 0; up < 4; ++up)
        root.cdUp();
    return root.filePath(QStringLiteral("AppFolder/data/Resources/ui/styles"));
}

// The configuration sheet a sheet is applied with: the stack's own for the
// stack, the global one (the widgets' default) for the rest.
QString shippedConfigFor(const QString& name)
{
    return name.startsWith(QLatin1String("stack/")) ? QStringLiteral("stack/StackConfig.qss")
                                                    : QStringLiteral("GlobalConfig.qss");
}

class ShippedStyleSheetsTest : public oriv::test::styles::StyleHandlersTest {};

// Every shipped sheet expands to exactly the text it gave when the limits on
// the expansion were introduced: (length, first 16 hex digits of SHA-256 of
// the UTF-8 text). A deliberate change to a shipped sheet updates its row.
TEST_F(ShippedStyleSheetsTest, ExpandToTheirRecordedText)
{
    const std::map<std::string, std::pair<int, std::string>> expected = {
        {"Errortip.qss", {787, "4f6da8b5a5763138"}},
        {"GlobalConfig.qss", {148, "b4cc28bf99385bd3"}},
        {"HelpTip.qss", {733, "ca4f53c459b5ad07"}},
        {"LabeledIconButton.qss", {161, "3077ab6463ef9197"}},
        {"LabeledSlider.qss", {1190, "3d9ca45f5b979ed4"}},
        {"LoginPage.qss", {144, "4903134e2d884d0f"}},
        {"MessageBarWithTimer.qss", {722, "dcd669ec4233ed0f"}},
        {"ModalDialog.qss", {1754, "59c48094caf8f262"}},
        {"ModalMessageBox.qss", {1472, "c658ef8af300dc9e"}},
        {"ModalMessageBoxDefault.qss", {1771, "01959975feb5d95a"}},
        {"ModalTextBox.qss", {2033, "28894763d8d415c5"}},
        {"ProgressDialog.qss", {911, "4d9845ee8999f52a"}},
        {"Tooltip.qss", {225, "ed6dde68d25d0413"}},
        {"Warningtip.qss", {791, "d96dd4cd9f631f85"}},
        {"dialog/Dialog.qss", {1607, "aa4f6735218c72b6"}},
        {"dialog/DialogSection.qss", {825, "8277f2ad22c95057"}},
        {"home/FendraProjectsFilter.qss", {155, "180a46a9c0139380"}},
        {"home/FendraProjectsFilterDropdown.qss", {242, "c99af5a155800a60"}},
        {"home/FendraToolbar.qss", {341, "30e231781e25332c"}},
        {"home/FlyoutMenuCreate.qss", {617, "b72e99a30ad1ecac"}},
        {"home/FlyoutMenuSort.qss", {617, "b72e99a30ad1ecac"}},
        {"home/Home.qss", {170, "13af517f05807f0e"}},
        {"home/ModelBrowser.qss", {409, "a92d784396605b40"}},
        {"home/ModelTile.qss", {1715, "43fd785015d490eb"}},
        {"home/Options.qss", {371, "2fa77195425651aa"}},
        {"home/OverviewWidget.qss", {214, "2c740ac11685df44"}},
        {"home/ProgressIndicator.qss", {130, "6f342aa5a77cb9f1"}},
        {"home/RefreshButton.qss", {196, "79a012ba46cc1a37"}},
        {"home/SearchBox.qss", {302, "f0bf4922584f9b61"}},
        {"panel/Panel.qss", {1745, "2e8716f66b172c04"}},
        {"panel/Row.qss", {1230, "6f9398c7c2eaffc3"}},
        {"panel/Section.qss", {1401, "f35a9168fad9901b"}},
        {"stack/Stack.qss", {2550, "42e3c156252bb9e0"}},
        {"stack/StackConfig.qss", {103, "213e003873ac570c"}},
    };

    const QDir styles(shippedStyleFolder());
    QDirIterator it(styles.path(), {QStringLiteral("*.qss")}, QDir::Files, QDirIterator::Subdirectories);
    std::map<std::string, std::pair<int, std::string>> actual;
    while (it.hasNext()) {
        const QString name = styles.relativeFilePath(it.next());
        StyleSheetReader reader(styles.filePath(name).toStdWString(),
                                styles.filePath(shippedConfigFor(name)).toStdWString());
        const QByteArray text = QString::fromStdWString(reader.read(false)).toUtf8();
        EXPECT_FALSE(reader.hasError()) << name.toStdString();
        actual[name.toStdString()] = {text.size(),
                                      QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16).toStdString()};
    }
    EXPECT_EQ(actual, expected);
}

} // namespace
