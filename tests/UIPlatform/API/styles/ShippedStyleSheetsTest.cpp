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
        {"ProposalsDropdown.qss", {2660, "5a7d6e7a31440761"}},
        {"ProposalsDropdownRow.qss", {1105, "2e2c148d00218be9"}},
        {"AHubLabelSymbol.qss", {116, "028eddab961f34ae"}},
        {"AppStyle.qss", {692, "da674929ff8e9483"}},
        {"BaseStyle.qss", {1111, "4fe85e7e217a269d"}},
        {"ColorPreviewListView.qss", {1113, "2348b1b1e6474ce2"}},
        {"Dropdown.qss", {1975, "3ad8af017621e4f6"}},
        {"DropdownItemLabel.qss", {361, "59b8d61336b49055"}},
        {"DropdownItemLabel_PanelStyle.qss", {467, "a24fd44db5a32721"}},
        {"DropdownItemLabeledImage.qss", {682, "da32cea4ae1221f5"}},
        {"DropdownItemLabeledImage_PanelStyle.qss", {795, "5acb18a203ad379a"}},
        {"DropdownRow.qss", {1294, "b98aa38130fb6bd6"}},
        {"DropdownRow_PanelStyle.qss", {1480, "0e195d6eeae35abe"}},
        {"DropdownSection.qss", {715, "8d01c3ec7d712f1e"}},
        {"Dropdown_PanelStyle.qss", {2153, "2c97f900e9aedf35"}},
        {"Dropdown_PanelStyle_Wide.qss", {2249, "226ac57208c82161"}},
        {"EditableText.qss", {555, "ba742723b16c79ad"}},
        {"Errortip.qss", {787, "4f6da8b5a5763138"}},
        {"Flyout.qss", {2151, "f603b9f54db3a77f"}},
        {"GlobalConfig.qss", {148, "b4cc28bf99385bd3"}},
        {"HeaderLabeledToggles.qss", {482, "57815b9d9b3347a8"}},
        {"HelpTip.qss", {733, "ca4f53c459b5ad07"}},
        {"IconHubItem.qss", {281, "41f1302a6b4e4fdd"}},
        {"IconSecondaryHubItem.qss", {301, "f0e1dd286f2ddef9"}},
        {"ImageListView.qss", {595, "260fe48bb542655c"}},
        {"LabeledDateEdit.qss", {1241, "ab0780f236f17451"}},
        {"LabeledDropdown.qss", {855, "1a27938baf5e293f"}},
        {"LabeledEditableText.qss", {828, "8d031ba84b0a7cc5"}},
        {"LabeledEditableTextLink.qss", {1229, "6db39aec4f95fd0e"}},
        {"LabeledFourHeaders.qss", {258, "4432bcbbf804aeda"}},
        {"LabeledIconButton.qss", {370, "eceb8a72e69e0116"}},
        {"LabeledIconButtonStack.qss", {384, "12cda9d2d4a79eaf"}},
        {"LabeledIconButton_PanelStyle.qss", {472, "2dc311766ae42bb5"}},
        {"LabeledLinkButton.qss", {498, "b0d885970c55662c"}},
        {"LabeledSlider.qss", {1190, "3d9ca45f5b979ed4"}},
        {"LabeledSpinBox.qss", {1073, "c955c386b76e46d5"}},
        {"LabeledSpinBoxStack.qss", {1086, "b5b8b986e123b006"}},
        {"LabeledToggleButton.qss", {763, "f3c81ec720fd0410"}},
        {"LabeledToggles.qss", {750, "f4a2862b66b2ab41"}},
        {"LinkButton.qss", {375, "0a2dd9c98c3888f7"}},
        {"LinkImage.qss", {799, "51acad61112c2d08"}},
        {"LinkImageStack.qss", {798, "5b3526c0e648a059"}},
        {"LinkImageStyleStack.qss", {798, "64b1e47faba99837"}},
        {"ListSection.qss", {844, "15b118de76a2f387"}},
        {"ListSectionRow.qss", {174, "d84c02723472b4fb"}},
        {"LoginPage.qss", {144, "4903134e2d884d0f"}},
        {"MessageBarWithTimer.qss", {722, "dcd669ec4233ed0f"}},
        {"ModalDialog.qss", {1754, "59c48094caf8f262"}},
        {"ModalMessageBox.qss", {1472, "c658ef8af300dc9e"}},
        {"ModalMessageBoxDefault.qss", {1771, "01959975feb5d95a"}},
        {"ModalTextBox.qss", {2033, "28894763d8d415c5"}},
        {"NavigateBar.qss", {1028, "6faef0ad990cb3a5"}},
        {"NavigateBarStack.qss", {1185, "578dfc523280776b"}},
        {"RowImage.qss", {484, "3de265c6eab6070c"}},
        {"RowImageImage.qss", {897, "f9d62d0d1bb9fb9b"}},
        {"ProgressDialog.qss", {911, "4d9845ee8999f52a"}},
        {"SearchBox.qss", {997, "312c2265ebc77e3d"}},
        {"SearchComboBox.qss", {1548, "2cc1e1c22b843cf8"}},
        {"SlideMenu.qss", {1073, "cc9f27e5011f6fdc"}},
        {"Slider.qss", {551, "820d80f94bb61df4"}},
        {"SpinBox.qss", {702, "07b146ec683df256"}},
        {"StyleManagementDropdown.qss", {2279, "98cc8e955d9cd0a5"}},
        {"StyleManagementDropdownRow.qss", {376, "f198ddf03e2f2ee2"}},
        {"StylePreviewControl.qss", {928, "e31318fb703d7df5"}},
        {"StylePreviewListView.qss", {1058, "88c0876e7fe15873"}},
        {"TextEdit.qss", {495, "c289812af8e4d5b8"}},
        {"ToggleButton.qss", {565, "33bb6520bd1db523"}},
        {"Tooltip.qss", {225, "ed6dde68d25d0413"}},
        {"Warningtip.qss", {791, "d96dd4cd9f631f85"}},
        {"bookmarks/BookmarksDropdown.qss", {2335, "2d44390f29b88e2a"}},
        {"bookmarks/BookmarksDropdownRow.qss", {2151, "20e682473032631a"}},
        {"bookmarks/BookmarksDropdownSearchBox.qss", {1058, "fd5b0f60ed75cf98"}},
        {"bookmarks/BookmarksNewButton.qss", {303, "1979987b0ec40cda"}},
        {"bookmarks/BookmarksUpdateButton.qss", {303, "1979987b0ec40cda"}},
        {"designviews/DesignViewColorPicker.qss", {1007, "60fd07c67400c47d"}},
        {"designviews/DesignViewColorPreviewListView.qss", {1167, "ff883eba229c2d2c"}},
        {"designviews/DesignViewConfigPanel.qss", {2047, "79ec95fa175ba061"}},
        {"designviews/DesignViewConfigPanelTabButton.qss", {363, "87fd543b8af64207"}},
        {"designviews/DesignViewDropdownFooterButton.qss", {306, "d0583a2c7baa57b3"}},
        {"designviews/DesignViewDropdownRow.qss", {2218, "8a846b8866b470c8"}},
        {"designviews/DesignViewsDropdown.qss", {2333, "f0891d22c62cacb9"}},
        {"dialog/Dialog.qss", {1607, "aa4f6735218c72b6"}},
        {"dialog/DialogSection.qss", {825, "8277f2ad22c95057"}},
        {"graphs/GraphPanel.qss", {2027, "13741694db796843"}},
        {"graphs/GraphRow.qss", {1443, "0aea7c754d9535b7"}},
        {"graphs/GraphSection.qss", {1460, "05121d398f6ff82e"}},
        {"home/FendraProjectsFilter.qss", {155, "180a46a9c0139380"}},
        {"home/FendraProjectsFilterDropdown.qss", {242, "c99af5a155800a60"}},
        {"home/FendraToolbar.qss", {341, "30e231781e25332c"}},
        {"home/FlyoutMenuCreate.qss", {825, "d095fa2f3f20bf0f"}},
        {"home/FlyoutMenuSort.qss", {805, "96fa2fbaaab77766"}},
        {"home/Home.qss", {170, "13af517f05807f0e"}},
        {"home/ModelBrowser.qss", {409, "a92d784396605b40"}},
        {"home/ModelTile.qss", {1833, "6982fba2d5ad767c"}},
        {"home/Options.qss", {371, "2fa77195425651aa"}},
        {"home/OverviewWidget.qss", {214, "2c740ac11685df44"}},
        {"home/ProgressIndicator.qss", {130, "6f342aa5a77cb9f1"}},
        {"home/RefreshButton.qss", {196, "79a012ba46cc1a37"}},
        {"home/SearchBox.qss", {302, "f0bf4922584f9b61"}},
        {"intersection/CurbReturnTypePreviewListView.qss", {1125, "da20ff2ed50dcd78"}},
        {"intersection/DesignVehiclePreviewListView.qss", {1125, "da20ff2ed50dcd78"}},
        {"intersection/JunctionTypePreviewListView.qss", {1125, "da20ff2ed50dcd78"}},
        {"intersection/TransitionTypePreviewListView.qss", {1125, "da20ff2ed50dcd78"}},
        {"intersection/TurnArrows.qss", {261, "d5a084d819c66e23"}},
        {"inputwidget/InputWidget.qss", {323, "34d15b14085a0fcd"}},
        {"inputwidget/InputWidgetField.qss", {650, "0005d1f6ec57d6e5"}},
        {"inputwidget/LabeledEditableText.qss", {718, "a73a0a0f73c13328"}},
        {"panel/Panel.qss", {1874, "6a430b8f22874569"}},
        {"panel/Row.qss", {1392, "90cc8019c9fccaaf"}},
        {"panel/Section.qss", {1401, "f35a9168fad9901b"}},
        {"road/DesignSpeedEditorDialog.qss", {139, "238063dcb31ee5da"}},
        {"road/RadioButtonGroup.qss", {282, "fe358b4e04e197a9"}},
        {"road/RoadLayoutHelpWidget.qss", {300, "5383ddb256da738e"}},
        {"road/ConvertPanel.qss", {197, "981623149dcddb50"}},
        {"road/CrossSectionViewDisplayConfigButton.qss", {105, "fe30f97b83e697d3"}},
        {"road/CrossSectionViewLabeledDropdown.qss", {101, "0ca7bfc4337ae7a2"}},
        {"road/CrossSectionViewPanel.qss", {1313, "0180ca56261bd19b"}},
        {"road/CrossSectionViewRow.qss", {89, "7e090a2f4f81fd42"}},
        {"road/CrossSectionViewSection.qss", {93, "7cf648a720a21854"}},
        {"road/CrossSectionViewToolbarRow.qss", {96, "339784b5e9da42a7"}},
        {"road/CrossSectionViewZoomExtentsButton.qss", {103, "4e164dd3531d1347"}},
        {"road/RoadEditModeLabeledIconButton.qss", {616, "bedd077478591b16"}},
        {"road/RoadEditModeRow.qss", {935, "16e006b8e6291e1e"}},
        {"stack/AnalysisHub.qss", {226, "294c7f791df3c236"}},
        {"stack/Stack.qss", {2550, "42e3c156252bb9e0"}},
        {"stack/StackFlyout.qss", {2235, "ec25cff96d0e7daf"}},
        {"stack/StackConfig.qss", {103, "213e003873ac570c"}},
        {"stack/StackManagementAttributeCustomizeControl.qss", {757, "8f902a21ee8209b6"}},
        {"stack/StackManagementDropdown.qss", {672, "89098be438101e3d"}},
        {"stack/StackManagementDropdownButtonRow.qss", {448, "d215d9492c488185"}},
        {"stack/StackManagementDropdownConfigButton.qss", {481, "ce94d3bb81154712"}},
        {"utilitybar/UtilityBar.qss", {167, "5b030bcb601d3e7f"}},
        {"utilitybar/UtilityBarDropdownQWidget.qss", {816, "ca239ecda8265a8b"}},
        {"utilitybar/UtilityBarProfileButtonQWidget.qss", {774, "8f9516fe640f7817"}},
        {"utilitybar/UtilityBarQButton.qss", {1207, "6490cbe477ac19d9"}},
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
    // Named one by one: a changed sheet says which, and what it reads now.
    for (const auto& [name, value] : actual) {
        const auto found = expected.find(name);
        EXPECT_TRUE(found != expected.end() && found->second == value)
            << "{\"" << name << "\", {" << value.first << ", \"" << value.second << "\"}},";
    }
    EXPECT_EQ(actual.size(), expected.size());
}

} // namespace
