// The stack's "Contours" panel over the sample model with the design views
// of an open model session: its rows edit the view's contour settings (the
// ones the view-settings panel edits), for one selected feature only.

#include "Framework/SharedPanels/PropertyStackTestSupport.h"

#include <Framework/DesignViews/Components/DesignViewConfigModel.h>
#include <Framework/DesignViews/DesignView.h>
#include <Framework/DesignViews/DesignViewModule.h>
#include <Framework/KvonModelSession.h>
#include <Framework/SelectionSet.h>
#include <Framework/SharedPanels/ContourSharedPanelTemplate.h>
#include <Framework/SharedPanels/SelectionSetHelper.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_Platform/Properties/Property.h>
#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelHelper.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_CoreAPI/SelectionSet.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <string>

using namespace doctest;
using namespace kvon;

namespace {

// A view model without properties: the contour rows bind to none.
class ContourTestViewModel : public SimpleViewModelHelper {
public:
    std::shared_ptr<IViewModelProperty> getProperty(const std::string&, const std::string&) override { return {}; }
    PropertyPtr stackTitle() override { return {}; }
    const char* assetID() const override { return "Building"; }
};

} // namespace

class ContourSharedPanelTemplateTest : public PropertyStackTest {
protected:
    void SetUp() override
    {
        PropertyStackTest::SetUp();
        SelectionSetHelper::initialize(*doc, {});
        // One preset, so that a design view is active.
        const QString views = app->GetResourceDataPath() + "/Views";
        ASSERT_TRUE(QDir().mkpath(views));
        QFile preset(views + "/engineering_view.json");
        ASSERT_TRUE(preset.open(QIODevice::WriteOnly));
        preset.write("{\"SchemaVersion\":\"1.0.0\",\"Name\":\"Engineering View\",\"Priority\":0}");
        preset.close();
        settings = std::make_unique<QSettings>(settingsDir.path() + "/ui.ini", QSettings::IniFormat);
        uiplatform::service::UIPlatform::Initialize(app->GetResourceDataPath().toStdWString(), settings.get(), true,
                                                    false);
        uiplatform::service::UIPlatform::SetUnit(UT_Length, UOM_Meter);
        const char* name =
            KvonModelSession::RegisterModuleFactory([] { return DesignViewModule::Create(); }, nullptr, {});
        ASSERT_NE(name, nullptr);
        factory = name;
        session = std::make_shared<KvonModelSession>(nullptr);
        ASSERT_TRUE(session->beginSession());
        ASSERT_NE(DesignViewModule::Get(), nullptr);
        view = DesignViewModule::Get()->configModel();
        ASSERT_NE(view, nullptr);

        const auto creator = PanelLayoutTemplateCreatorFactory::Instance().getPanelLayoutTemplateCreator(
            StackFeature::Contours);
        ASSERT_TRUE(creator) << "registered as the framework loads";
        panel = std::dynamic_pointer_cast<ContourSharedPanelTemplate>(creator->createLayoutTemplate());
        ASSERT_TRUE(panel);
        ASSERT_EQ(panel->properties().size(), 2u) << "no overlay row while its feature toggle is off";
        contours = panel->properties()[0]->rowConfig();
        interval = panel->intervalRow();
        ASSERT_EQ(panel->properties()[1]->rowConfig(), interval);
    }

    void TearDown() override
    {
        panel.reset();
        if (session)
            session->endSession();
        session.reset();
        KvonModelSession::UnregisterModuleFactory(factory.c_str());
        uiplatform::service::UIPlatform::Shutdown();
        settings.reset();
        SelectionSetHelper::uninitialize();
        PropertyStackTest::TearDown();
    }

    void select(const std::wstring& table, size_t count)
    {
        const ClassID id = db()->GetClassID(table);
        const std::vector<int64_t> rows = ids(table);
        ASSERT_GE(rows.size(), count);
        for (size_t i = 0; i < count; ++i)
            doc->GetSelectionSet()->combineFeature(api::SelectionSet::Add, id, rows[i]);
    }

    // Binds the template's rows and puts them on the section, which runs
    // their shown callbacks.
    static void show(ContourSharedPanelTemplate& shown, uiplatform::panel::Section& section,
                     ContourTestViewModel& helper)
    {
        for (const auto& descriptor : shown.properties()) {
            ASSERT_TRUE(descriptor->bind("contours", helper));
            section.addRow(descriptor->rowConfig()->row());
            ASSERT_TRUE(descriptor->checkShown("contours", helper));
        }
    }

    QTemporaryDir settingsDir;
    std::unique_ptr<QSettings> settings;
    std::string factory;
    std::shared_ptr<KvonModelSession> session;
    DesignViewConfigModel* view = nullptr;
    std::shared_ptr<ContourSharedPanelTemplate> panel;
    std::shared_ptr<const RowConfig> contours;
    std::shared_ptr<RowConfig> interval;
};

TEST_F(ContourSharedPanelTemplateTest, TheIntervalFieldTakesTheUnitSuffixLiterally)
{
    struct Case {
        const char* suffix;
        const char* text;
        bool accepted;
    };
    for (const Case& c : {Case{"m", "2.5m", true}, Case{"m", "2.5", true}, Case{"m", "1.2.3", false},
                          Case{"ft.", "12ft.", true}, Case{"ft.", "12ftx", false}, Case{"(US)", "3(US)", true},
                          Case{"(US)", "3US", false}, Case{"'", "3'", true}}) {
        const QRegularExpression pattern(
            QString::fromStdString(ContourSharedPanelTemplate::IntervalValidationPattern(c.suffix)));
        ASSERT_TRUE(pattern.isValid()) << c.suffix;
        EXPECT_EQ(pattern.match(c.text).hasMatch(), c.accepted) << c.suffix << " " << c.text;
    }

    // Binding the row gives its field the pattern of the current unit.
    ContourTestViewModel helper;
    ASSERT_TRUE(panel->properties()[1]->bind("contours", helper));
    const auto field =
        std::dynamic_pointer_cast<uiplatform::controls::LabeledEditableText>(interval->row()->getLastChild());
    ASSERT_TRUE(field);
    const Dom regex = field->getProperty("regexStr")->getValue();
    ASSERT_EQ(regex.size(), 2u);
    EXPECT_EQ(regex[0], Dom("^[0-9]*\\.?[0-9]*(m)?$"));
}

TEST_F(ContourSharedPanelTemplateTest, ForOneSelectedFeatureTheRowsEditTheViewsContourSettings)
{
    select(L"Building", 1);
    ASSERT_TRUE(ContourSharedPanelTemplate::CurrentFeature().isValid());
    DesignView* active = DesignViewModule::Get()->getActiveDesignView();
    ASSERT_NE(active, nullptr);

    ASSERT_TRUE(contours->value()->setValue(Dom(true)));
    EXPECT_EQ(view->displayContours()->getValue(), Dom(true));
    EXPECT_EQ(interval->editable()->getValue(), Dom(true));
    ASSERT_TRUE(contours->value()->setValue(Dom(false)));
    EXPECT_EQ(view->displayContours()->getValue(), Dom(false));
    EXPECT_EQ(interval->editable()->getValue(), Dom(false)) << "no interval without contour lines";

    // Entered in metres, kept within 0.1 m and 300 m.
    struct Case {
        Dom entered;
        double stored;
    };
    for (const Case& c : {Case{Dom(500.0), 300.0}, Case{Dom(0.05), 0.1}, Case{Dom("2.5"), 2.5}}) {
        interval->value()->setValue(c.entered);
        EXPECT_DOUBLE_EQ(view->minorInterval()->getValue().asDouble(-1), c.stored) << c.entered.asString();
        EXPECT_DOUBLE_EQ(active->getValue(DesignViewConfigModel::ATTR_CONTOUR_MINOR_INTERVAL).asDouble(-1),
                         c.stored);
        if (c.entered.isNumber()) {
            EXPECT_DOUBLE_EQ(interval->value()->getValue().asDouble(-1), c.stored) << "the row shows the limit";
        }
    }
}

TEST_F(ContourSharedPanelTemplateTest, WithoutExactlyOneFeatureTheRowsChangeNothing)
{
    const Dom before = view->minorInterval()->getValue();
    for (size_t count : {size_t(0), size_t(2)}) {
        doc->GetSelectionSet()->clear();
        if (count)
            select(L"Building", count);
        EXPECT_FALSE(ContourSharedPanelTemplate::CurrentFeature().isValid()) << count;
        contours->value()->setValue(Dom(!contours->value()->getValue().asBool(false)));
        EXPECT_EQ(view->displayContours()->getValue(), Dom(false)) << count;
        interval->value()->setValue(Dom(7.0 + double(count)));
        EXPECT_EQ(view->minorInterval()->getValue(), before) << count;
    }
}

TEST_F(ContourSharedPanelTemplateTest, TheLimitsFollowTheLengthUnit)
{
    struct Case {
        Unit unit;
        double lower, upper;
        const char* tooltip;
    };
    for (const Case& c : {Case{UOM_Meter, 0.1, 300.0, "greater than 0.1m and less than 300m"},
                          Case{UOM_Foot, 0.3, 1000.0, "greater than 0.3' and less than 1000'"}}) {
        uiplatform::service::UIPlatform::SetUnit(UT_Length, c.unit);
        EXPECT_NEAR(ContourSharedPanelTemplate::getIntervalLowerLimit(), c.lower, 1e-9) << c.unit;
        EXPECT_NEAR(ContourSharedPanelTemplate::getIntervalUpperLimit(), c.upper, 1e-9) << c.unit;
        EXPECT_NE(ContourSharedPanelTemplate::getIntervalToolTip().find(c.tooltip), std::string::npos)
            << ContourSharedPanelTemplate::getIntervalToolTip();
    }
}

TEST_F(ContourSharedPanelTemplateTest, ShownRowsReadTheViewAndAnIntervalStoredTooWideIsWrittenBackClamped)
{
    select(L"Building", 1);
    ASSERT_TRUE(view->displayContours()->setValue(Dom(true)));
    ASSERT_TRUE(view->minorInterval()->setValue(Dom(500.0)));
    // Shown callbacks run for rows on a panel.
    uiplatform::panel::Section section;
    ContourTestViewModel helper;
    ASSERT_NO_FATAL_FAILURE(show(*panel, section, helper));
    EXPECT_EQ(contours->value()->getValue(), Dom(true));
    EXPECT_EQ(interval->editable()->getValue(), Dom(true));
    EXPECT_DOUBLE_EQ(view->minorInterval()->getValue().asDouble(-1), 300.0);
    EXPECT_EQ(interval->value()->getValue().asString(), "300") << "shown in the display unit";
}

TEST_F(ContourSharedPanelTemplateTest, WithTheSiteToggleTheOverlayRowSetsHowTheViewDrawsTheLines)
{
    const std::string site = FeatureToggles::featureName<FeatureToggles::Site>();
    FeatureToggles::instance().setEnabled(site, 0, true);
    struct ToggleOff {
        std::string name;
        ~ToggleOff() { FeatureToggles::instance().clearOverride(name, 0); }
    } restore{site};
    const auto made = std::dynamic_pointer_cast<ContourSharedPanelTemplate>(
        PanelLayoutTemplateCreatorFactory::Instance().getPanelLayoutTemplateCreator(StackFeature::Contours)
            ->createLayoutTemplate());
    ASSERT_TRUE(made);
    ASSERT_EQ(made->properties().size(), 3u);
    const std::shared_ptr<const RowConfig> overlay = made->properties()[1]->rowConfig();
    EXPECT_EQ(made->properties()[2]->rowConfig(), made->intervalRow());
    EXPECT_FALSE(view->contoursAsOverlay()) << "on the ground until asked";

    // Without one selected feature the row changes nothing.
    overlay->value()->setValue(Dom(true));
    EXPECT_FALSE(view->contoursAsOverlay());

    select(L"Building", 1);
    overlay->value()->setValue(Dom(false));
    overlay->value()->setValue(Dom(true));
    EXPECT_TRUE(view->contoursAsOverlay());
    EXPECT_EQ(view->displayContours()->getValue(), Dom(false)) << "the mode alone, not the lines' visibility";

    // Shown, the row reads the mode back, whatever the visibility.
    overlay->value()->setValue(Dom(false));
    view->setContoursAsOverlay(true);
    uiplatform::panel::Section section;
    ContourTestViewModel helper;
    ASSERT_NO_FATAL_FAILURE(show(*made, section, helper));
    EXPECT_EQ(overlay->value()->getValue(), Dom(true));
    EXPECT_EQ(made->properties()[0]->rowConfig()->value()->getValue(), Dom(false));
    overlay->value()->setValue(Dom(false));
    EXPECT_FALSE(view->contoursAsOverlay());
}
