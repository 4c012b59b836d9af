/*
 * Expands each style sheet found under the shipped style folder with its configuration sheet and
 * checks the text in two ways: against a recorded length and hash, and for declarations Qt would
 * misread. Both tests go through forEachShippedSheet, which walks the folder and hands name,
 * reader and text to a callback, so a new sheet is picked up without being registered for the
 * walk. The second test relies on unreadableDeclarations, which joins the warnings of Qt's own
 * parser, caught by a temporarily installed message handler, with a pattern scan of the values.
 * The caught messages sit in one file-wide list, so these checks must not run in parallel.
 */
#include "StyleTestSupport.h"

#include "common/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include <functional>
#include <map>
#include <set>

using kvon::uiplatform::styles::StyleSheetReader;

namespace {

// The style folder the application ships, found from this file's place in
// the source tree.
QString shippedStyleFolder()
{
    QDir root(oriv::test::sourceRoot());
    // If this path stopped matching the source tree, the walk would find nothing. The size
    // comparison in the first test and the lower bound in the second turn that into a failure
    // instead of an empty pass.
    return root.filePath(QStringLiteral("AppFolder/data/Resources/ui/styles"));
}

// The configuration sheet a sheet is applied with: the stack's own for the
// stack, the global one (the widgets' default) for the rest.
QString shippedConfigFor(const QString& name)
{
    // The folder decides, not the word in the file name: stack/Stack.qss gets StackConfig.qss,
    // while LabeledSpinBoxStack.qss in the top folder gets GlobalConfig.qss. The configuration
    // sheets are walked as well and are each paired with themselves.
    return name.startsWith(QLatin1String("stack/")) ? QStringLiteral("stack/StackConfig.qss")
                                                    : QStringLiteral("GlobalConfig.qss");
}

// Calls `visit` with the name of every shipped sheet and the reader that
// expanded it with its configuration sheet, and the text it read.
void forEachShippedSheet(bool leaveOutComments,
                         const std::function<void(const QString&, const StyleSheetReader&, const QString&)>& visit)
{
    const QDir styles(shippedStyleFolder());
    // QDirIterator promises no order, so a callback must not depend on which sheet comes first.
    QDirIterator it(styles.path(), {QStringLiteral("*.qss")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The name relative to the style folder, with forward slashes on every platform, is the
        // key in the table of expected texts and the input of the prefix test in shippedConfigFor.
        // It also keeps SearchBox.qss and home/SearchBox.qss apart, which the bare file name would
        // not.
        const QString name = styles.relativeFilePath(it.next());
        // A new reader for each sheet means that an error reported to the callback belongs to this
        // sheet and not to an earlier one.
        StyleSheetReader reader(styles.filePath(name).toStdWString(),
                                styles.filePath(shippedConfigFor(name)).toStdWString());
        // The read has to come before the callback, which may ask the reader for hasError(): that
        // answer says something about the sheet only once it has been expanded.
        const QString text = QString::fromStdWString(reader.read(leaveOutComments));
        visit(name, reader, text);
    }
}

// File-wide because Qt takes a plain function pointer as message handler, which cannot carry a
// list of its own. It has no lock, and unreadableDeclarations clears it before each use.
QStringList shippedSheetQtMessages;

// Keeps messages of every type and does not pass them on to the previous handler, so nothing Qt
// says during a check reaches the test output. Choosing the relevant ones is left to the caller.
void shippedSheetMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    shippedSheetQtMessages.append(message);
}

// What in an expanded sheet Qt would not read as written: its own parse
// warnings, and values where a word ran into the next one, which Qt parses
// as an unknown function (`1px solidrgb(...)`) or colour and then ignores.
QStringList unreadableDeclarations(const QString& sheet)
{
    // Qt's warnings come first in the result, then the declarations found by the scan, in sheet
    // order. An empty list means that neither half objected.
    QStringList faults;
    // The list outlives the call. Without this, a warning about one sheet would be counted against
    // the next one too.
    shippedSheetQtMessages.clear();
    // Qt reads an image directive as the url that the renderer's pass puts
    // in its place.
    static const QRegularExpression imageDirective(QStringLiteral("@image(alias)?\\([^)]*\\)"));
    // Only the parser gets the altered copy. The scan further down works on the original text, so
    // that it can recognise directives by their @ and report declarations as they stand in the
    // sheet.
    QString rendered = sheet;
    // For example, "image: @imagealias(svg, tmpIconName?size=16x16);" becomes "image:
    // url('rendered.png');". The match ends at the first closing parenthesis, so a directive whose
    // arguments contain one would leave a remainder behind. No such picture has to exist, because
    // only parse warnings are kept below.
    rendered.replace(imageDirective, QStringLiteral("url('rendered.png')"));
    // The handler applies to the whole process, so the previous one is kept and put back after the
    // block. An early return added in between would leave later tests without their Qt messages.
    const QtMessageHandler previous = qInstallMessageHandler(shippedSheetMessages);
    {
        // The inner scope destroys the widget while the collecting handler is still installed, so
        // messages from its destruction are caught as well.
        QWidget widget;
        widget.setStyleSheet(rendered);
        // The widget is never shown, and Qt puts off styling a widget until it is polished.
        // Forcing that here makes the parser run, and warn, before the handler is taken away.
        widget.ensurePolished();
    }
    qInstallMessageHandler(previous);
    // Qt starts its style sheet parse warnings with these words. Other messages caught meanwhile,
    // such as one about a picture that cannot be loaded, are dropped.
    faults += shippedSheetQtMessages.filter(QStringLiteral("Could not parse"));

    // Names are stored in lower case because the lookup lowers the word first, so RGBA( is
    // accepted like rgba(. A sheet that starts using another function needs it added here, or its
    // declaration is reported as a fault.
    static const std::set<QString> functions = {
        "rgb", "rgba", "hsv", "hsva", "hsl", "hsla", "url", "palette",
        "qlineargradient", "qradialgradient", "qconicalgradient"};
    // Only text between braces is scanned. Selectors have to stay out, since an id selector such
    // as QLabel#add would look like a glued colour. A block that is never closed does not match at
    // all, which leaves that fault to Qt's parser.
    static const QRegularExpression block(QStringLiteral("\\{([^}]*)\\}"));
    // Takes the whole word in front of a parenthesis, plus an optional @. In "1px solidrgb(1, 2,
    // 3)" the word is solidrgb, which is not in the set, while in "1px solid rgb(1, 2, 3)" the
    // space cuts it down to rgb.
    static const QRegularExpression call(QStringLiteral("(@?)([A-Za-z0-9_-]+)\\("));
    // Finds a hex colour with a letter, digit or closing parenthesis directly before it:
    // "solid#fff" matches at "d#fff", while "solid #fff" does not, because of the space.
    static const QRegularExpression gluedColour(QStringLiteral("[A-Za-z0-9)]#[0-9A-Fa-f]{3,8}\\b"));
    for (auto blocks = block.globalMatch(sheet); blocks.hasNext();) {
        // Comments inside a block would be cut up and scanned like declarations, which is why the
        // test over the shipped sheets reads them with comments left out.
        for (const QString& declaration : blocks.next().captured(1).split(QLatin1Char(';'))) {
            // The first colon ends the property name. Later ones belong to the value, as in
            // "background: qlineargradient(x1: 0, y1: 0, ...)".
            const int colon = declaration.indexOf(QLatin1Char(':'));
            // The piece after the last semicolon is usually just white space. It has no colon and
            // is not a declaration.
            if (colon < 0)
                continue;
            const QString value = declaration.mid(colon + 1);
            // One flag per declaration, so that a value with several faults is listed once.
            bool fault = gluedColour.match(value).hasMatch();
            // Nested calls are visited too, since a match ends at the opening parenthesis: a
            // gradient that contains rgb(0, 0, 0) has both names checked.
            for (auto calls = call.globalMatch(value); calls.hasNext();) {
                const auto match = calls.next();
                // Image directives are left for the renderer's pass.
                if (match.captured(1).isEmpty() && !functions.count(match.captured(2).toLower()))
                    fault = true;
            }
            if (fault)
                faults.append(declaration.trimmed());
        }
    }
    return faults;
}

// Joins the faults into one string, one per line, so that a failed comparison with "" prints the
// offending text itself.
std::string unreadable(const QString& sheet)
{
    return unreadableDeclarations(sheet).join(QLatin1Char('\n')).toStdString();
}

class ShippedStyleSheetsTest : public oriv::test::styles::StyleHandlersTest {
protected:
    void SetUp() override
    {
        // The override hides the base fixture's SetUp, which GoogleTest would otherwise have run,
        // so it has to be called here.
        oriv::test::styles::StyleHandlersTest::SetUp();
        // unreadableDeclarations creates a QWidget, and Qt ends the process if that happens before
        // the application object exists.
        oriv::test::app();
    }
};

// Every shipped sheet expands to exactly the text it gave when the limits on
// the expansion were introduced: (length, first 16 hex digits of SHA-256 of
// the UTF-8 text). A deliberate change to a shipped sheet updates its row.
TEST_F(ShippedStyleSheetsTest, ExpandToTheirRecordedText)
{
    // Lengths are bytes of UTF-8, not characters. Rows with equal values are sheets that expand to
    // the same text, such as the four PreviewListView sheets under intersection/. An edit to a
    // configuration sheet can change the rows of many sheets that use its definitions. The order
    // of rows has no effect, since the map sorts by name.
    const std::map<std::string, std::pair<int, std::string>> expected = {
        {"ProposalsDropdown.qss", {2792, "eb227e15174e95cf"}},
        {"ProposalsDropdownRow.qss", {1105, "2e2c148d00218be9"}},
        {"AHubLabelSymbol.qss", {228, "25e935210f16af24"}},
        {"AppStyle.qss", {692, "da674929ff8e9483"}},
        {"BaseStyle.qss", {1111, "4fe85e7e217a269d"}},
        {"Button.qss", {741, "81279619a8a5a7f2"}},
        {"ColorPreviewListView.qss", {1113, "2348b1b1e6474ce2"}},
        {"DesignViewSlideMenu.qss", {1374, "9365d24387c98adf"}},
        {"Dropdown.qss", {2088, "cd6b4f0767c742f9"}},
        {"DropdownItemLabel.qss", {361, "59b8d61336b49055"}},
        {"DropdownItemLabel_PanelStyle.qss", {467, "a24fd44db5a32721"}},
        {"DropdownItemLabeledImage.qss", {682, "da32cea4ae1221f5"}},
        {"DropdownItemLabeledImage_PanelStyle.qss", {795, "5acb18a203ad379a"}},
        {"DropdownRow.qss", {1294, "b98aa38130fb6bd6"}},
        {"DropdownRow_PanelStyle.qss", {1480, "0e195d6eeae35abe"}},
        {"DropdownSection.qss", {715, "8d01c3ec7d712f1e"}},
        {"Dropdown_PanelStyle.qss", {2266, "d96b46e74c98ca37"}},
        {"Dropdown_PanelStyle_Wide.qss", {2362, "4f61f683f24ac2a3"}},
        {"EditableText.qss", {555, "ba742723b16c79ad"}},
        {"Errortip.qss", {787, "4f6da8b5a5763138"}},
        {"Flyout.qss", {2264, "227a2712c14fc4df"}},
        {"FlyoutImagePanel.qss", {1940, "a1e95d32e40adcf8"}},
        {"FlyoutImageRow.qss", {699, "32d825f113eb2328"}},
        {"FlyoutImageSection.qss", {1487, "9389bc1d767238be"}},
        {"GlobalConfig.qss", {148, "b4cc28bf99385bd3"}},
        {"HeaderLabeledToggles.qss", {508, "22f97cd941377c63"}},
        {"HelpTip.qss", {733, "ca4f53c459b5ad07"}},
        {"IconHubItem.qss", {597, "e5d2412b93b81f8a"}},
        {"IconSecondaryHubItem.qss", {455, "9448829abbe2e6bb"}},
        {"ImageListView.qss", {595, "260fe48bb542655c"}},
        {"LabeledDateEdit.qss", {1260, "7e7326a6048b4ecf"}},
        {"LabeledDropdown.qss", {1094, "f1e90a330dfc8e64"}},
        {"LabeledEditableText.qss", {847, "6d2d22847349041d"}},
        {"LabeledEditableTextLink.qss", {1248, "781ee416b188e0f4"}},
        {"LabeledFourHeaders.qss", {284, "6c13b4e52e6b1f41"}},
        {"LabeledIconButton.qss", {370, "eceb8a72e69e0116"}},
        {"LabeledIconButtonStack.qss", {384, "12cda9d2d4a79eaf"}},
        {"LabeledIconButton_PanelStyle.qss", {472, "2dc311766ae42bb5"}},
        {"LabeledLinkButton.qss", {498, "b0d885970c55662c"}},
        {"LabeledSlider.qss", {1190, "3d9ca45f5b979ed4"}},
        {"LabeledSpinBox.qss", {1092, "07ef11b2883ea313"}},
        {"LabeledSpinBoxStack.qss", {1105, "8d08d7cb4c31a2ad"}},
        {"LabeledToggleButton.qss", {782, "cb3b2a56d9e4ef09"}},
        {"LabeledToggles.qss", {769, "b70ee931d80de1c6"}},
        {"LinkButton.qss", {375, "0a2dd9c98c3888f7"}},
        {"LinkImage.qss", {818, "a87ab457e2629bc7"}},
        {"LinkImageStack.qss", {817, "141728d46df64ddb"}},
        {"LinkImageStyleStack.qss", {817, "607432f54dedef9b"}},
        {"ListSection.qss", {844, "15b118de76a2f387"}},
        {"ListSectionRow.qss", {174, "d84c02723472b4fb"}},
        {"LoginPage.qss", {144, "4903134e2d884d0f"}},
        {"MessageBarWithTimer.qss", {722, "dcd669ec4233ed0f"}},
        {"ModalDialog.qss", {1754, "59c48094caf8f262"}},
        {"ModalMessageBox.qss", {1472, "c658ef8af300dc9e"}},
        {"ModalMessageBoxDefault.qss", {1771, "01959975feb5d95a"}},
        {"ModalTextBox.qss", {2033, "28894763d8d415c5"}},
        {"NavigateBar.qss", {1047, "b8e38b23b8285568"}},
        {"NavigateBarStack.qss", {1204, "a480e299f77d5899"}},
        {"RowImage.qss", {484, "3de265c6eab6070c"}},
        {"RowImageImage.qss", {897, "f9d62d0d1bb9fb9b"}},
        {"ProgressDialog.qss", {911, "4d9845ee8999f52a"}},
        {"SearchBox.qss", {1016, "b2074e3f06b8543b"}},
        {"SearchComboBox.qss", {1609, "f202b7d7b472d84d"}},
        {"SlideMenu.qss", {1092, "42a4cc8d5e6637f1"}},
        {"Slider.qss", {551, "820d80f94bb61df4"}},
        {"SpinBox.qss", {721, "f123d42fc8616456"}},
        {"StyleManagementDropdown.qss", {2392, "3e545618e1cde67e"}},
        {"StyleManagementDropdownRow.qss", {376, "f198ddf03e2f2ee2"}},
        {"StylePreviewControl.qss", {928, "e31318fb703d7df5"}},
        {"StylePreviewListView.qss", {1058, "88c0876e7fe15873"}},
        {"TextEdit.qss", {514, "adc205a324909547"}},
        {"ToggleButton.qss", {584, "6a43fefcc9c5a954"}},
        {"Tooltip.qss", {225, "ed6dde68d25d0413"}},
        {"Warningtip.qss", {791, "d96dd4cd9f631f85"}},
        {"bookmarks/BookmarksDropdown.qss", {2448, "636b8cb83a6b4a4d"}},
        {"bookmarks/BookmarksDropdownRow.qss", {2341, "6e26302887892618"}},
        {"bookmarks/BookmarksDropdownSearchBox.qss", {1077, "7a9aee652033ec48"}},
        {"bookmarks/BookmarksNewButton.qss", {303, "1979987b0ec40cda"}},
        {"bookmarks/BookmarksUpdateButton.qss", {360, "cd1eb495f41fbf64"}},
        {"designviews/DesignViewColorPicker.qss", {1007, "60fd07c67400c47d"}},
        {"designviews/DesignViewColorPreviewListView.qss", {1167, "ff883eba229c2d2c"}},
        {"designviews/DesignViewConfigPanel.qss", {2047, "79ec95fa175ba061"}},
        {"designviews/DesignViewConfigPanelTabButton.qss", {389, "85c2fca63a694984"}},
        {"designviews/DesignViewDropdownFooterButton.qss", {306, "d0583a2c7baa57b3"}},
        {"designviews/DesignViewDropdownRow.qss", {2406, "1a1cb3c06ca0aabd"}},
        {"designviews/DesignViewsDropdown.qss", {2446, "9323de4e3c8159de"}},
        {"dialog/Dialog.qss", {1607, "aa4f6735218c72b6"}},
        {"dialog/DialogSection.qss", {825, "8277f2ad22c95057"}},
        {"graphs/GraphPanel.qss", {2027, "13741694db796843"}},
        {"graphs/GraphRow.qss", {1443, "0aea7c754d9535b7"}},
        {"graphs/GraphSection.qss", {1460, "05121d398f6ff82e"}},
        {"home/FeatureSplash.qss", {1794, "8765e9db308a5b60"}},
        {"home/FendraProjectsFilter.qss", {155, "180a46a9c0139380"}},
        {"home/FendraProjectsFilterDropdown.qss", {2188, "23fc54c61f3d42c6"}},
        {"home/FendraProjectsFilterDropdownRow.qss", {1474, "f8b592a27def3cc8"}},
        {"home/FendraToolbar.qss", {702, "cde8f65a6d4f8812"}},
        {"home/FlyoutMenuCreate.qss", {825, "d095fa2f3f20bf0f"}},
        {"home/FlyoutMenuSort.qss", {805, "96fa2fbaaab77766"}},
        {"home/Home.qss", {170, "13af517f05807f0e"}},
        {"home/ModelBrowser.qss", {409, "a92d784396605b40"}},
        {"home/ModelTile.qss", {1885, "abf19dce552b54ed"}},
        {"home/Options.qss", {371, "2fa77195425651aa"}},
        {"home/OverviewWidget.qss", {341, "038b769a1eabe586"}},
        {"home/OverviewNoticesMessage.qss", {430, "92abbff7fdb7a7d3"}},
        {"home/OverviewNoticesRow.qss", {243, "13b34b46f12f5b5d"}},
        {"home/OverviewPreviewActivateMessageBox.qss", {1794, "8765e9db308a5b60"}},
        {"home/OverviewPreviewReadMePage.qss", {508, "894fa27af27de81b"}},
        {"home/OverviewPreviewReadMePageRow.qss", {246, "32d01dab3172ea78"}},
        {"home/OverviewPreviewRow.qss", {213, "c79070fc5aed6b9c"}},
        {"home/OverviewPreviewTermsOfUseMessageBox.qss", {1794, "8765e9db308a5b60"}},
        {"home/OverviewPreviewToggle.qss", {1447, "dec5ae398a7fa30b"}},
        {"home/OverviewPreviewUserFeedback.qss", {450, "dbfb123484dc778e"}},
        {"home/OverviewPreviewUserFeedbackMessageBox.qss", {1794, "8765e9db308a5b60"}},
        {"home/OverviewPreviewUserFeedbackRow.qss", {215, "fc64f6174ec40211"}},
        {"home/OverviewSection.qss", {991, "7128197fd363c71d"}},
        {"home/ProgressIndicator.qss", {186, "805c34f9bd3d85c5"}},
        {"home/RefreshButton.qss", {196, "79a012ba46cc1a37"}},
        {"home/SearchBox.qss", {302, "f0bf4922584f9b61"}},
        {"intersection/CurbReturnTypePreviewListView.qss", {1125, "da20ff2ed50dcd78"}},
        {"intersection/DesignVehiclePreviewListView.qss", {1125, "da20ff2ed50dcd78"}},
        {"intersection/JunctionTypePreviewListView.qss", {1125, "da20ff2ed50dcd78"}},
        {"intersection/TransitionTypePreviewListView.qss", {1125, "da20ff2ed50dcd78"}},
        {"intersection/TurnArrows.qss", {261, "d5a084d819c66e23"}},
        {"inputwidget/InputWidget.qss", {342, "221ff62b98815c1d"}},
        {"inputwidget/InputWidgetField.qss", {650, "0005d1f6ec57d6e5"}},
        {"inputwidget/LabeledEditableText.qss", {718, "a73a0a0f73c13328"}},
        {"panel/Panel.qss", {1874, "6a430b8f22874569"}},
        {"panel/Row.qss", {1392, "90cc8019c9fccaaf"}},
        {"panel/Section.qss", {1401, "f35a9168fad9901b"}},
        {"road/DesignSpeedEditorDialog.qss", {139, "238063dcb31ee5da"}},
        {"road/RadioButtonGroup.qss", {282, "fe358b4e04e197a9"}},
        {"road/RoadLayoutHelpWidget.qss", {300, "5383ddb256da738e"}},
        {"road/ConvertPanel.qss", {197, "981623149dcddb50"}},
        {"road/CrossSectionViewDisplayConfigButton.qss", {667, "858e28e101de3863"}},
        {"road/CrossSectionViewLabeledDropdown.qss", {101, "0ca7bfc4337ae7a2"}},
        {"road/CrossSectionViewPanel.qss", {2058, "d644d4c0b703f813"}},
        {"road/CrossSectionViewRow.qss", {89, "7e090a2f4f81fd42"}},
        {"road/CrossSectionViewSection.qss", {93, "7cf648a720a21854"}},
        {"road/CrossSectionViewToolbarRow.qss", {96, "339784b5e9da42a7"}},
        {"road/CrossSectionViewZoomExtentsButton.qss", {103, "4e164dd3531d1347"}},
        {"road/RoadEditModeLabeledIconButton.qss", {623, "fa7e5b0f2c4c2fe2"}},
        {"road/RoadEditModeRow.qss", {935, "16e006b8e6291e1e"}},
        {"stack/AnalysisHub.qss", {252, "3e7f817963438cd3"}},
        {"stack/Stack.qss", {2660, "41b3b8ae4c2c4c4d"}},
        {"stack/StackFlyout.qss", {2348, "b622725ec087d522"}},
        {"stack/StackConfig.qss", {103, "213e003873ac570c"}},
        {"stack/StackManagementAttributeCustomizeControl.qss", {776, "75cc69f61bdf79e3"}},
        {"stack/StackManagementDropdown.qss", {691, "e1248e776624c40c"}},
        {"stack/StackManagementDropdownButtonRow.qss", {497, "a75ca622f49357f7"}},
        {"stack/StackManagementDropdownConfigButton.qss", {481, "ce94d3bb81154712"}},
        {"utilitybar/UtilityBar.qss", {167, "5b030bcb601d3e7f"}},
        {"utilitybar/UtilityBarDropdownQWidget.qss", {816, "ca239ecda8265a8b"}},
        {"utilitybar/UtilityBarProfileButtonQWidget.qss", {774, "8f9516fe640f7817"}},
        {"utilitybar/UtilityBarQButton.qss", {1207, "6490cbe477ac19d9"}},
    };

    // Gathered in full before comparing, so that mismatches are reported in name order whatever
    // order the folder walk had.
    std::map<std::string, std::pair<int, std::string>> actual;
    // Passing false keeps the sheets' comments in the text, so editing only a comment also changes
    // the length or hash.
    forEachShippedSheet(false, [&actual](const QString& name, const StyleSheetReader& reader, const QString& sheet) {
        const QByteArray text = sheet.toUtf8();
        // Checked apart from the hash, because a reader may report an error and still return text.
        // EXPECT lets the walk go on, so one broken sheet does not hide the others.
        EXPECT_FALSE(reader.hasError()) << name.toStdString();
        // SHA-256 gives 64 hex digits, of which the first 16 are kept. The length and the hash
        // come from the same bytes.
        actual[name.toStdString()] = {text.size(),
                                      QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16).toStdString()};
    });
    // Named one by one: a changed sheet says which, and what it reads now.
    for (const auto& [name, value] : actual) {
        const auto found = expected.find(name);
        // The end check comes first, so a sheet without a row fails here without the iterator
        // being read. The failure message has the form of a table row, ready to be pasted over the
        // old one.
        EXPECT_TRUE(found != expected.end() && found->second == value)
            << "{\"" << name << "\", {" << value.first << ", \"" << value.second << "\"}},";
    }
    // The loop only visits sheets that were found, so a row whose sheet is gone would pass
    // unnoticed. Once each found name has its row, equal sizes mean that both sets of names are
    // the same.
    EXPECT_EQ(actual.size(), expected.size());
}

// A value written as words and then "@use" loses the space before the
// defined text when expanded, so the sheets give such a colour its own
// declaration; this keeps every shipped sheet readable by Qt.
TEST_F(ShippedStyleSheetsTest, ExpandToDeclarationsQtReads)
{
    // The check itself catches both kinds of fault.
    EXPECT_EQ(unreadable("QWidget { border: 1px solidrgb(1, 2, 3); color: red; }"), "border: 1px solidrgb(1, 2, 3)");
    // There is no call in this value, so only the glued colour pattern can report it.
    EXPECT_EQ(unreadable("QWidget { border: 1px solid#fff; }"), "border: 1px solid#fff");
    // The scan finds no closed block here, so a result can only come from Qt's parser. This shows
    // that the message handler and the forced polish work. The wording is Qt's own, hence the
    // comparison with "" alone.
    EXPECT_NE(unreadable("QWidget { color: red; "), "");
    // The counterpart with nothing to report: accepted functions, a call nested in a gradient,
    // extra colons inside a value and hex colours after a space must not raise a false alarm.
    EXPECT_EQ(unreadable("QWidget { border: 1px solid; border-color: rgba(1, 2, 3, 40); "
                                       "background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #fff, "
                                       "stop: 1 rgb(0, 0, 0)); image: url(/a/b.png); }"),
              "");
    // Passes both halves for different reasons: the parser is given a url in its place, and the
    // scan skips the word because of its @.
    EXPECT_EQ(unreadable("QLabel { image: @imagealias(svg, tmpIconName?size=16x16); }"), "");

    int sheets = 0;
    forEachShippedSheet(true, [&sheets](const QString& name, const StyleSheetReader&, const QString& sheet) {
        ++sheets;
        EXPECT_EQ(unreadable(sheet), "") << name.toStdString();
    });
    // Without a lower bound the test would pass if the walk found no sheets. It is kept well below
    // the real number, so that adding or removing a few sheets does not touch it.
    EXPECT_GT(sheets, 100);
}

} // namespace
