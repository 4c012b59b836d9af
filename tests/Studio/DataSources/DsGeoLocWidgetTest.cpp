// The "Geo Location" tab of the data source configuration dialog over a 3-D
// model source, as the user sees and edits it.

#include "DataSourceExplorerFixture.h"

#include <Framework/Widgets/CSPicker/CSLineEdit.h>
#include <Oriv_CoreAPI/ThreeDimensionalModelDataImportConfig.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>
#include <Studio/DataSources/DataSourceConfigurationDlg.h>

#include <QMessageBox>
#include <QTabWidget>
#include <QTest>

namespace {

using kvon::api::ThreeDimensionalModelDataImportConfig;

// A transverse Mercator site grid that no catalogue knows: it has a WKT and
// a name, no code.
const wchar_t* const kSiteGridWkt =
    L"PROJCS[\"Bellmoor site grid\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
    L"298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],"
    L"PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",47.1234],"
    L"PARAMETER[\"central_meridian\",8.3721],PARAMETER[\"scale_factor\",1.00031],"
    L"PARAMETER[\"false_easting\",1234.5],PARAMETER[\"false_northing\",2345.5],UNIT[\"metre\",1]]";

// Each test fills configs with the shared source, opens a dialog over it, works the widgets found
// by object name, and then reads the source to see what the dialog stored.
class DsGeoLocWidgetTest : public datasourcetest::DataSourceExplorerFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the next line already needs the fixture's model.
        DataSourceExplorerFixture::SetUp();
        source = std::make_shared<ThreeDimensionalModelDataImportConfig>(model);
        source->name = L"Pier";
    }

    // The dialog on the source, shown on its "Geo Location" tab.
    std::unique_ptr<kvon::DataSourceConfigurationDlg> openGeoLocation()
    {
        auto dialog = std::make_unique<kvon::DataSourceConfigurationDlg>(window);
        // The dialog gets the address of the member list, so a test fills configs before it calls
        // openGeoLocation(). The dialogs are locals of the test bodies and are destroyed before
        // this member.
        dialog->setImportConfigs(&configs);
        auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("dsConfigureTabs"));
        // An ASSERT cannot be used in a function that returns a value, so a missing tab widget is
        // only recorded here and the loop condition guards against the null pointer.
        EXPECT_NE(tabs, nullptr);
        for (int i = 0; tabs && i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Geo Location"))
                tabs->setCurrentIndex(i);
        dialog->show();
        // Pending show and layout events run now, so that the widgets have their real sizes when a
        // test measures them.
        QCoreApplication::processEvents();
        return dialog;
    }

    // Finds a descendant widget by type and object name. A miss records a failure and returns
    // null, so callers assert on the result before they use it.
    template <class T>
    static T* child(QWidget& parent, const char* name)
    {
        T* found = parent.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::shared_ptr<ThreeDimensionalModelDataImportConfig> source;
    kvon::DsConfigList configs;
};

TEST_F(DsGeoLocWidgetTest, AScaleNotAboveZeroIsRefusedInWordsAndNeverApplied)
{
    configs = {source};
    const std::unique_ptr<kvon::DataSourceConfigurationDlg> dialog = openGeoLocation();
    auto* scaleX = child<kvon::ExtendedLineEdit>(*dialog, "sclX");
    ASSERT_NE(scaleX, nullptr);
    ASSERT_TRUE(scaleX->isEnabled());
    EXPECT_EQ(scaleX->text(), QStringLiteral("1"));

    // The rows run in order on one dialog and build on each other: 2.5 is accepted in the third,
    // so refusing -0.001 in the fourth must leave 2.5, not the initial 1.
    const struct {
        const char* typed;
        bool refused;
        double stored;
    } cases[] = {{"-2", true, 1.0}, {"0", true, 1.0}, {"2.5", false, 2.5}, {"-0.001", true, 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString said;
        // The answer is set up before any key is pressed, since a modal box would hold up the key
        // click that opens it. If no box appears, said stays empty.
        datasourcetest::ModalAnswer<QMessageBox> answer([&said](QMessageBox& box) {
            said = box.windowTitle() + QLatin1Char('|') + box.text() + QLatin1Char('|') + box.informativeText();
            box.accept();
        });
        scaleX->setFocus();
        // With the old text selected, typing replaces it; otherwise the keys would be added to the
        // number already there.
        scaleX->selectAll();
        QTest::keyClicks(scaleX, QLatin1String(c.typed));
        QTest::keyClick(scaleX, Qt::Key_Return);
        if (c.refused) {
            EXPECT_EQ(said, QStringLiteral("Scale|Enter a value greater than 0|%1 was not applied.")
                                .arg(QLatin1String(c.typed)));
        } else {
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        }
        // Exact comparison works here because 1.0 and 2.5 have exact binary forms.
        EXPECT_EQ(source->scaleX, c.stored);
        EXPECT_EQ(scaleX->text().toDouble(), c.stored) << "the field shows what the source holds";
    }
    EXPECT_EQ(source->scaleY, 1.0);
}

// A system without a code shows by its name, a coded one by its code with
// the name beside it; a tiny rotation is shown whole; the anchor says what
// its point is. Opening and closing loses nothing.
TEST_F(DsGeoLocWidgetTest, TheSystemShowsByNameTheNumbersWholeAndTheAnchorSaysWhatItPlaces)
{
    // Six fixed decimals would turn this into 0.000010, so a shortened display fails the
    // comparison below.
    const double tiny = 1.00179126434341e-05;
    source->rotationZ = tiny;
    const struct {
        const wchar_t* system;
        QString shown;
        QString tip;
    } cases[] = {{kSiteGridWkt, QStringLiteral("Bellmoor site grid"), QStringLiteral("Bellmoor site grid")},
                 {L"EPSG:2056", QStringLiteral("EPSG:2056"), QStringLiteral("CH1903+ / LV95 (EPSG:2056)")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        source->srcCS = kvon::SRSCoordSys::Create(c.system);
        ASSERT_NE(source->srcCS, nullptr);
        // Taken before the dialog opens, as the reference for both the field and the source after
        // closing.
        const std::wstring wkt = source->srcCS->GetWKT();
        configs = {source};
        const std::unique_ptr<kvon::DataSourceConfigurationDlg> dialog = openGeoLocation();
        auto* system = child<kvon::CSLineEdit>(*dialog, "edtSrcCS");
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->text(), c.shown);
        EXPECT_EQ(system->toolTip(), c.tip);
        EXPECT_TRUE(system->isValidCoordSys());
        // Leaving the field as it is keeps the system.
        system->setFocus();
        // The signal is emitted directly, with no text typed, to act out an edit that ends without
        // a change.
        Q_EMIT system->editingFinished();
        EXPECT_EQ(system->coordSysWkt().toStdWString(), wkt);

        auto* rotation = child<kvon::ExtendedLineEdit>(*dialog, "rotZ");
        ASSERT_NE(rotation, nullptr);
        EXPECT_DOUBLE_EQ(rotation->text().toDouble(), tiny) << rotation->text().toStdString();
        // The room for text is the contents rectangle less the text margins; the check below also
        // asks for 8 spare pixels.
        const QRect room = rotation->contentsRect().marginsRemoved(rotation->textMargins());
        EXPECT_LE(rotation->fontMetrics().horizontalAdvance(rotation->text()) + 8, room.width())
            << "no digit scrolls out of sight";

        auto* anchor = child<kvon::ExtendedComboBox>(*dialog, "boxAnchorType");
        ASSERT_NE(anchor, nullptr);
        const int origin = anchor->findText(QStringLiteral("Local Origin"));
        // findText() gives -1 when the entry is missing.
        ASSERT_GE(origin, 0);
        EXPECT_EQ(anchor->itemData(origin, Qt::ToolTipRole).toString(),
                  QStringLiteral("The origin (0, 0, 0) of the source's own coordinates is placed at X, Y, Z."));
        dialog->accept();
        // A lost system compares as an empty string, which fails the test instead of dereferencing
        // null.
        EXPECT_EQ(source->srcCS ? source->srcCS->GetWKT() : std::wstring(), wkt);
        // The comparison is exact, so even a last-digit change from a trip through the field's
        // text would show.
        EXPECT_EQ(source->rotationZ, tiny);
    }
}

} // namespace
