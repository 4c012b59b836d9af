// The cross-section panel base in the studio application: a subclass that
// builds its content as the roads plug-in's panel does, the aspect-ratio
// drop-down driving the hosted plot, the ratio kept in the user settings
// and saved when the panel hides, a stored ratio passed on as it is.

#include "../StudioDocumentFixture.h"

#include <Studio/CrossSection/CrossSectionViewPanelBase.h>
#include <Studio/CrossSection/CrossSectionWidgetBase.h>

#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/UIPlatformFeature.h>
#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdown.h>

#include <QSettings>

#include <memory>

namespace {

class CsvpFeature : public kvon::uiplatform::service::UIPlatformFeature {
public:
    CsvpFeature() : UIPlatformFeature("crossSectionTest"), m_root(std::make_shared<kvon::uiplatform::widget::UIContext>(this)) {}
    std::shared_ptr<kvon::uiplatform::widget::UIContext> getRoot() const override { return m_root; }

private:
    std::shared_ptr<kvon::uiplatform::widget::UIContext> m_root;
};

// The least plot a panel can host: it draws nothing of its own.
class CsvpPlot : public kvon::CrossSectionWidgetBase {
public:
    void updateCrossSectionView(bool) override {}
    void setStationIncrementMeters(const double&) override {}
    void setStationIncrementFeet(const double&) override {}
    void initPlot() override {}
    void onStationIncrementChanged(double) override {}
    void resizeEvent(QResizeEvent*) override {}
};

class CsvpPanel : public kvon::CrossSectionViewPanelBase {
public:
    explicit CsvpPanel(kvon::uiplatform::widget::UIContext* context)
        : CrossSectionViewPanelBase(context, "Cross Section", "CsvpPanel", std::wstring(), std::wstring())
    {
        loadUserSettings();
        createContents();
    }
    void createContents() override
    {
        auto section = createSection("Section");
        auto plot = std::make_unique<CsvpPlot>();
        plot->setAspectRatio(aspectRatio);
        plotWidget = std::make_shared<kvon::uiplatform::qt::QtHostWidget>(std::move(plot), std::wstring(), "plot");
        toolbarRow = std::make_shared<kvon::uiplatform::panel::Row>();
        section->addRow(toolbarRow);
        addAspectRatioDropDown();
        addZoomExtentsButton();
        section->addAsRow(plotWidget);
    }
    QString userSettingsGroup() override { return QStringLiteral("CsvpPanel"); }

    kvon::CrossSectionWidgetBase* plot() const
    {
        return static_cast<kvon::CrossSectionWidgetBase*>(plotWidget->getHostedQWidget());
    }
    std::shared_ptr<kvon::uiplatform::dropdown::LabeledDropdown> dropdown() const { return aspectRatioDropdown; }
    std::vector<std::pair<std::string, std::string>> ratios() { return getAspectRatios(); }
    bool& state() { return panelState; }
    void hideKeepingState() { hideWithKeepingPanelState(); }
};

class CrossSectionViewPanelBaseTest : public studiodoctest::StudioDocumentFixture {
protected:
    void SetUp() override
    {
        StudioDocumentFixture::SetUp();
        if (HasFatalFailure())
            return;
        settings = app->UserSettings();
        ASSERT_NE(settings, nullptr);
        settings->remove(QStringLiteral("CsvpPanel"));
    }
    void TearDown() override
    {
        settings->remove(QStringLiteral("CsvpPanel"));
        feature.reset();
        StudioDocumentFixture::TearDown();
    }
    std::unique_ptr<CsvpPanel> makePanel() { return std::make_unique<CsvpPanel>(feature->getRoot().get()); }

    QSettings* settings = nullptr;
    std::shared_ptr<CsvpFeature> feature = std::make_shared<CsvpFeature>();
};

TEST_F(CrossSectionViewPanelBaseTest, AStoredRatioIsPassedOnAsItIsAndSelectsOnlyAnOfferedItem)
{
    const struct {
        const char* stored;
        double expected;
        const char* item; // the drop-down's selected row, none when null
    } rows[] = {{nullptr, 2.0, "2.000000"}, {"3", 3.0, "3.000000"}, {"2.5", 2.5, nullptr},
                {"150", 150.0, nullptr},   {"0", 0.0, nullptr},       {"abc", 0.0, nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored ? row.stored : "(none)");
        settings->remove(QStringLiteral("CsvpPanel"));
        if (row.stored)
            settings->setValue(QStringLiteral("CsvpPanel/aspectRatio"), QString::fromLatin1(row.stored));
        const auto panel = makePanel();
        EXPECT_DOUBLE_EQ(panel->currentAspectRatio(), row.expected);
        EXPECT_DOUBLE_EQ(panel->plot()->getAspectRatio(), row.expected);
        const auto selected = panel->dropdown()->getDropdown()->getSelectedRow();
        if (row.item) {
            ASSERT_TRUE(selected);
            EXPECT_EQ(selected->getKey(), row.item);
        } else {
            EXPECT_FALSE(selected);
        }
    }
}

TEST_F(CrossSectionViewPanelBaseTest, TheDropDownDrivesThePlotAndHidingSavesTheRatio)
{
    const auto panel = makePanel();
    const std::vector<std::pair<std::string, std::string>> ratios{
        {"1.0", "1.000000"}, {"2.0", "2.000000"}, {"3.0", "3.000000"}, {"4.0", "4.000000"}, {"5.0", "5.000000"}};
    EXPECT_EQ(panel->ratios(), ratios);
    ASSERT_TRUE(panel->dropdown());
    EXPECT_EQ(panel->dropdown()->getSelectedItemKey(), "2.000000");

    ASSERT_TRUE(panel->dropdown()->setSelectedItemKey("4.000000"));
    EXPECT_DOUBLE_EQ(panel->currentAspectRatio(), 4.0);
    EXPECT_DOUBLE_EQ(panel->plot()->getAspectRatio(), 4.0);
    EXPECT_FALSE(settings->contains(QStringLiteral("CsvpPanel/aspectRatio"))) << "saved on hiding";

    panel->state() = true;
    panel->hideKeepingState();
    EXPECT_TRUE(panel->state());
    EXPECT_DOUBLE_EQ(settings->value(QStringLiteral("CsvpPanel/aspectRatio")).toDouble(), 4.0);

    // The next panel starts at the saved ratio, selected.
    const auto next = makePanel();
    EXPECT_EQ(next->dropdown()->getSelectedItemKey(), "4.000000");
}

} // namespace
