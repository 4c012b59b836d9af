// The road cross-section plot in a real studio with a sample model open:
// sections of the shipped assembly from the cross-section engine, the
// station box, stepping along the road and the slice events of the
// model's interaction context.

#include "Studio/StudioDocumentFixture.h"

#include <common/SwitchedSuperelevation.h>
#include <common/TileMeshModel.h>

#include <RoadsHighwaysUi/CrossSectionView/CrossSectionViewModelFactory.h>
#include <RoadsHighwaysUi/CrossSectionView/RoadCrossSectionViewFeature.h>
#include <RoadsHighwaysUi/CrossSectionView/RoadCrossSectionViewPanel.h>
#include <RoadsHighwaysUi/CrossSectionView/RoadCrossSectionWidget.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadGeometry.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/CrossSectionViewModel.h>
#include <Styles/ComponentModelStyles.h>
#include <Styles/StyleManager.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/API/service/ModelUIState.h>
#include <UIPlatform/API/LabeledIconButton.h>
#include <UIPlatform/API/Row.h>

#include <common/FuzzLoop.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QLineEdit>
#include <QToolButton>

#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_shapeitem.h>
#include <qwt_plot_textlabel.h>
#include <qwt_symbol.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using kvon::RoadCrossSectionWidget;
using kvon::RoadViewModels::CrossSectionViewModel;
using kvon::uiplatform::service::UIPlatform;
using AssemblySection = vrex::api::ComponentModel::AssemblyCrossSection;

// A section of named rectangles side by side from x = 0, 3 m wide, tops at y = 0.
CrossSectionViewModel::SectionSource partsNamed(std::vector<std::string> names)
{
    // The returned function keeps its own copy of the names, so a view model can go on calling it
    // after this call has returned. It gives the same parts at whatever station it is asked for.
    return [names](double station, AssemblySection& section) {
        section.station = station;
        double x = 0.0;
        // The parts are alike apart from their names and places, so a difference in how two of
        // them are drawn comes from the name. With two names the outlines run from 0 to 3 and from
        // 3 to 6. An empty list gives a section without parts.
        for (const std::string& name : names) {
            vrex::api::ComponentModel::CrossSectionPart part;
            part.name = name;
            part.outline = {{x, 0.0}, {x + 3.0, 0.0}, {x + 3.0, -0.3}, {x, -0.3}};
            // The bounds are written by hand beside the outline and have to be kept in step with
            // it: the left and lowest values in min, the right and highest in max.
            part.min[0] = x;
            part.min[1] = -0.3;
            part.max[0] = x + 3.0;
            part.max[1] = 0.0;
            section.parts.push_back(part);
            x += 3.0;
        }
        return true;
    };
}

// The library is read from the source tree, so tests that use it need the checkout and depend on
// what the shipped styles hold, such as the six parts of the two-lane urban assembly.
std::wstring shippedLibrary()
{
    return (oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary").toStdWString();
}

// A road as the model core hands it out: its style, its length and whether
// it is a component road.
class SectionRoad : public kvon::ModelCore::IRoadModel {
public:
    // The name is all that the factory can learn of the style here. It has to look the assembly up
    // in the style manager under that name.
    struct Style : kvon::ModelCore::IRoadStyleProvider {
        std::wstring name;
        std::wstring getStyleName() const override { return name; }
    };
    // A length without a course: enough for the range of stations. Tests that need the road in the
    // plane set a placement on the view model as well.
    struct Line : kvon::ModelCore::IRoadGeometry {
        double length = 0.0;
        double getLength() const override { return length; }
    };
    // The defaults suit a road that is not looked up in a model file. A test that stores the road
    // passes the real row and class, and one that reads water or junctions also passes the context
    // under which the database is registered.
    SectionRoad(bool component, std::wstring style, double length, int64_t definitionRow = 7,
                kvon::ClassID definitionClass = 1, int64_t context = 0)
        : IRoadModel(kvon::ClassFeatureID(definitionClass, definitionRow), 52, L"{road}", kvon::BBox2d(), context),
          m_component(component),
          m_style(std::make_shared<Style>()), m_line(std::make_shared<Line>())
    {
        // The style and the line are made in the initializer list, after the base class, so both
        // exist by the time they are filled in here.
        m_style->name = std::move(style);
        m_line->length = length;
    }
    // With no zone reader here, the components in these tests come from the named style or from
    // the record stored in the road's row.
    std::shared_ptr<kvon::ModelCore::IZoneReader> zoneReader() const override { return nullptr; }
    bool isGeometryOnly() const override { return false; }
    bool isEditable() const override { return true; }
    bool isEditable(bool&, bool&) const override { return true; }
    // False says there is no reference point, and the argument is left as the caller set it.
    bool getReferencePoint(kvon::Vec3d&) const override { return false; }
    // This flag alone separates the two urban roads in the factory's first test: with true the
    // road gets a view model, with false a null one.
    bool isComponentRoad() const override { return m_component; }
    std::shared_ptr<kvon::ModelCore::IRoadStyleProvider> getStyleProvider() const override { return m_style; }
    std::shared_ptr<const kvon::ModelCore::IRoadGeometry> getRoadGeometry() const override { return m_line; }

private:
    bool m_component;
    std::shared_ptr<Style> m_style;
    std::shared_ptr<Line> m_line;
};

// Goes through the factory with a road and the shipped styles but no database, so the sections can
// come only from the assembly named by the style. The two refusals at the end each change one
// input of the call that worked.
TEST(CrossSectionViewModelFactory, AComponentRoadGetsTheSectionsOfItsAssemblyAlongItsLength)
{
    kvon::StyleManager styles(
        std::make_shared<ContentManagement::ContentLibrary>(shippedLibrary(), L"/Styles/", nullptr));
    const auto model = kvon::makeCrossSectionViewModel(SectionRoad(true, L"Component/Two Lane Urban", 80.0), styles);
    ASSERT_TRUE(model);
    // Both start at a value that is no station of this road, so a call that returned true without
    // filling them in would fail the comparison.
    double start = -1.0;
    double end = -1.0;
    ASSERT_TRUE(model->getRoadStationRange(start, end));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0.0, 80.0));
    std::vector<double> stations;
    ASSERT_TRUE(model->getIncrementalStations(stations));
    // Both ends are stations. As 80 is a multiple of 10, the end coincides with the last step and
    // must appear once, not twice; a road of 35 m ends in a short step instead.
    EXPECT_EQ(stations, (std::vector<double>{0, 10, 20, 30, 40, 50, 60, 70, 80}));
    // Station 25 lies between two increments: a section can be asked for at any station, and it
    // reports the one asked for rather than the nearest step.
    const kvon::RoadViewModels::RoadCrossSection section = model->getSectionData(25.0);
    EXPECT_TRUE(section.valid);
    EXPECT_EQ(section.components.size(), 6u);
    EXPECT_DOUBLE_EQ(section.station, 25.0);

    // No component road, or a style that is no assembly: no view model.
    EXPECT_FALSE(kvon::makeCrossSectionViewModel(SectionRoad(false, L"Component/Two Lane Urban", 80.0), styles));
    EXPECT_FALSE(kvon::makeCrossSectionViewModel(SectionRoad(true, L"Component/No Such Road", 80.0), styles));
}

// A road keeping its own components: the right lane tapers in over its
// first 40 m, so the section's right edge moves out by the lane's width
// there; the road's style is no longer read.
TEST(CrossSectionViewModelFactory, ARoadsOwnComponentsGiveTheSectionsWithTheirTapers)
{
    // The styles are still needed for the component definitions that the stored references name,
    // even though the road's own style does not exist.
    kvon::StyleManager styles(
        std::make_shared<ContentManagement::ContentLibrary>(shippedLibrary(), L"/Styles/", nullptr));
    oriv::test::TileMeshModel file;
    // The road's components are stored as JSON text in this one column, so the class needs no
    // other attribute for the test.
    const kvon::ClassID definitions =
        file.addClass(kvon::ConstrainedDefinition::DbTableName(), kvon::ClassType_ConstrainedDefinition,
                      {{kvon::DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::DataType_String}});
    ASSERT_GE(definitions, 0) << file.error.toStdString();
    QFile shipped(QString::fromStdWString(shippedLibrary()) + QStringLiteral("/Styles/Component/Two Lane Urban.PraxItem"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    kvon::ComponentModel::ComponentRoadModel components;
    // The references of the shipped assembly become the road's own components over stations 0 to
    // 80. The test thus starts from the same six parts as the styled road and differs from it by
    // the taper alone.
    ASSERT_TRUE(components.initialize(
        kvon::Dom::FromJson(shipped.readAll().toStdString())["EmbeddedData"]["references"], 0.0, 80.0));
    // Index 3 in the section at station 0 is the right lane, and the transition is set through its
    // id, not its index. The same index is used further down to measure the lane, so the two must
    // stay in step if the shipped assembly changes.
    ASSERT_TRUE(components.setComponentTransition(components.sectionAt(0.0)[3]["id"].asInt(), true, 40.0));
    // The components go under their own member of the design geometry record, so the record is an
    // object with room for other members rather than the components themselves.
    kvon::Dom stored = kvon::Dom::Object();
    stored[kvon::ComponentModel::ComponentRoadModel::STORED_MEMBER] = components.toDom();
    // The geometry is a mere placeholder for the row: the road's length comes from the road
    // object, and the components from the text column. The row's id is what links the two.
    const int64_t row = file.add(definitions, oriv::test::TileMeshModel::square(0, 0, 1), [&](kvon::CityObject& r) {
        r.set(kvon::DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::Value(stored.ToJson()));
    });
    ASSERT_GT(row, 0);

    // The style named here is the one for which the factory gave no model in the test above.
    // Getting a model now shows that the stored components were found through the row and the
    // database passed last.
    const auto model =
        kvon::makeCrossSectionViewModel(SectionRoad(true, L"Component/No Such Road", 80.0, row), styles, file.db.get());
    ASSERT_TRUE(model);
    // The right edge is the largest right bound of the parts. An invalid section, or one without
    // exactly six parts, gives NAN, which fails every near comparison, so each use also checks
    // that the tapering lane is still counted where it has no width.
    const auto rightEdge = [&](double station) {
        const kvon::RoadViewModels::RoadCrossSection section = model->getSectionData(station);
        double right = -INFINITY;
        for (const auto& c : section.components)
            right = std::max(right, c.bounds[2]);
        return section.valid && section.components.size() == 6 ? right : NAN;
    };
    // Station 60 is past the end of the taper at 40, so it gives the full width against which the
    // tapered stations are measured.
    const double whole = rightEdge(60.0);
    ASSERT_NEAR(whole, 5.9, 1e-6);
    const kvon::RoadViewModels::RoadCrossSection past = model->getSectionData(60.0);
    const double lane = past.components.at(3).bounds[2] - past.components.at(3).bounds[0];
    // Guards the loop below: with a lane of almost no width, each expected edge would be nearly
    // the same and the taper would go unproved.
    ASSERT_GT(lane, 2.0);
    // The share is the station divided by the 40 m of the taper. At station 10 it is 0.25, so the
    // edge lies three quarters of the lane's width inside the full 5.9 m; at 0 the whole lane is
    // gone, and at 40 nothing is missing.
    for (const auto& [station, share] : {std::pair{0.0, 0.0}, std::pair{10.0, 0.25}, std::pair{30.0, 0.75},
                                         std::pair{40.0, 1.0}}) {
        SCOPED_TRACE(testing::Message() << "station " << station);
        EXPECT_NEAR(rightEdge(station), whole - lane * (1.0 - share), 1e-6);
    }
}

// A model made here round a road running north along x = 0 (offsets from
// the model's origin) for 100 m at 100 m over ground at 96 m: a pond right
// of it (x 5 to 9, y 20 to 30) with its corners at 95 m; a channel 4 m wide
// on its left along x = -6, a flat line that keeps no height; a roundabout
// whose arm takes the road from station 60 to 80, and an intersection that
// takes it from 20 to 30. The sections are two lanes from x = 0 to 6.
struct RoadAmidWater {
    // Declared first and so destroyed last: the road and the view model go while the database they
    // refer to is still there.
    oriv::test::TileMeshModel file;
    std::shared_ptr<SectionRoad> road;
    std::shared_ptr<CrossSectionViewModel> model;

    // Builds the model in the order its references need: the road's row first, since the junctions
    // name it, then water and junctions, then the registered session, whose context the road
    // carries, and last the view model tied to that road.
    RoadAmidWater()
    {
        using oriv::test::TileMeshModel;
        const kvon::ClassID roads = file.addClass(L"Road", kvon::ClassType_Road);
        kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XY, false);
        line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        line.MoveTo(TileMeshModel::X0, TileMeshModel::Y0);
        line.LineTo(TileMeshModel::X0, TileMeshModel::Y0 + 100.0);
        // The row goes into the junction records and into the road object. Both must name the same
        // feature, or the roundabout would not be found for this road.
        const int64_t row = file.add(roads, line);

        const kvon::ClassID waters = file.addClass(L"Water", kvon::ClassType_Water, {{L"BufferWidth", fdo::DataType_Double}});
        kvon::GeometryBuffer pond(5, kvon::GeometryBuffer::Dim_XYZ, false);
        pond.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
        // The corners carry their own height of 95 m, one below the ground, so a water level read
        // from the ground instead would show up as 96.
        pond.MoveTo(TileMeshModel::X0 + 5.0, TileMeshModel::Y0 + 20.0, 95.0);
        pond.LineTo(TileMeshModel::X0 + 9.0, TileMeshModel::Y0 + 20.0, 95.0);
        pond.LineTo(TileMeshModel::X0 + 9.0, TileMeshModel::Y0 + 30.0, 95.0);
        pond.LineTo(TileMeshModel::X0 + 5.0, TileMeshModel::Y0 + 30.0, 95.0);
        pond.Close();
        file.add(waters, pond);
        // Two dimensions on purpose: with no height in the line, the level has to come from the
        // ground, which is flat at 96 m.
        kvon::GeometryBuffer channel(2, kvon::GeometryBuffer::Dim_XY, false);
        channel.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        channel.MoveTo(TileMeshModel::X0 - 6.0, TileMeshModel::Y0);
        channel.LineTo(TileMeshModel::X0 - 6.0, TileMeshModel::Y0 + 100.0);
        // The width is the full one, half on each side of the line: 4 m about x = -6 gives a
        // surface from -8 to -4.
        file.add(waters, channel, [](kvon::CityObject& r) { r.set(L"BufferWidth", fdo::Value(4.0)); });

        const kvon::ClassID junctions =
            file.addClass(L"Intersection", kvon::ClassType_Intersection, {{L"JunctionData", fdo::DataType_String}});
        // Writes one junction with a single arm. The arm names the road by class and row, and its
        // cut-back pair is the stretch of stations that the junction takes from the road. Kind 1
        // is the roundabout and kind 0 the intersection.
        const auto junction = [&](int kind, double from, double to, double y) {
            const QString record = QStringLiteral(R"({"kind":%1,"arms":[{"road":[%2,%3],"cutBack":[%4,%5]}]})")
                                       .arg(kind).arg(roads).arg(row).arg(from).arg(to);
            // The square is 40 m wide and centred on the road at y, so it reaches 10 m or more
            // beyond the stretch cut back. The stations expected in the test follow the cut-back,
            // not this outline.
            file.add(junctions, TileMeshModel::square(-20.0, y - 20.0, 40.0), [&](kvon::CityObject& r) {
                r.set(L"JunctionData", fdo::Value(record.toStdWString()));
            });
        };
        junction(1, 60.0, 80.0, 70.0);
        junction(0, 20.0, 30.0, 25.0);

        // The session must be registered under the same context that the road gets in the next
        // statement, since the context is the road's only link to this database.
        const int64_t context = kvon::ModelCore::CacheManager::GenerateContext(file.db.get());
        kvon::ModelCore::CacheManager::Instance()->registerSession(context, file.db.get());
        road = std::make_shared<SectionRoad>(true, L"", 100.0, row, roads, context);
        // Made by hand rather than by the factory, so the sections are plain lanes and no style
        // library is needed.
        model = std::make_shared<CrossSectionViewModel>(0.0, 100.0, partsNamed({"Lane", "Lane"}));
        model->setPlacement(
            [](double station, CrossSectionViewModel::Frame& frame) {
                // Position, height and heading: the point moves north with the station, and the
                // direction (0, 1) makes offsets to the right grow with x. A feature at x = 5 from
                // the origin is therefore met at offset 5.
                frame = {TileMeshModel::X0, TileMeshModel::Y0 + station, 100.0, 0.0, 1.0};
                return true;
            },
            [](double, double, double& z) {
                z = 96.0;
                return true;
            });
        // Ties the hand-made view model to the road's model, from which the water and the
        // junctions are read. Without this call the sections would have lanes and ground but
        // neither of those.
        kvon::placeCrossSectionsInModel(*model, road);
    }
    ~RoadAmidWater()
    {
        // The session refers to the database owned by the file member, so it has to go before the
        // members are destroyed; a destructor's body runs first. A test that has already closed
        // the session itself comes through here a second time with the same context.
        kvon::ModelCore::CacheManager::Instance()->unregisterSession(road->context());
    }
};

// Reads sections at chosen stations, first with the session open and then after it is closed, to
// show that water and roundabouts are looked up for each section and not kept from an earlier one.
TEST(CrossSectionViewModelFactory, SectionsMeetTheModelsWaterAndRoundabouts)
{
    RoadAmidWater model;
    ASSERT_TRUE(model.file.error.isEmpty()) << model.file.error.toStdString();
    using Line = std::vector<std::pair<double, double>>;
    // Flattens the surfaces into plain pairs of offset and height that can be compared as a whole,
    // so the number of surfaces, their order from left to right and the direction of each line are
    // checked together.
    const auto surfaces = [&](double station) {
        std::vector<Line> lines;
        for (const auto& surface : model.model->getSectionData(station).waterSurfaces) {
            Line line;
            for (const auto& p : surface)
                line.emplace_back(p.x, p.y);
            lines.push_back(line);
        }
        return lines;
    };
    // The channel at the lowest ground it covers, then the pond at its own level.
    EXPECT_EQ(surfaces(25.0), (std::vector<Line>{{{-8, 96}, {-4, 96}}, {{5, 95}, {9, 95}}}));
    // The pond ends at y = 30, while the channel runs the whole length and is still met.
    EXPECT_EQ(surfaces(50.0), (std::vector<Line>{{{-8, 96}, {-4, 96}}})) << "past the pond";

    // Both ends of the cut-back belong to the roundabout, so 60 and 80 count and 81 does not.
    // Station 25 lies within the intersection's stretch of 20 to 30 and must stay an ordinary
    // section.
    for (const auto& [station, on] : {std::pair{25.0, false}, {50.0, false}, {60.0, true}, {70.0, true},
                                      {80.0, true}, {81.0, false}}) {
        SCOPED_TRACE(testing::Message() << "station " << station);
        const kvon::RoadViewModels::RoadCrossSection section = model.model->getSectionData(station);
        EXPECT_TRUE(section.valid);
        EXPECT_EQ(section.isRoundabout, on) << "an intersection's stretch is no roundabout";
    }

    // The road's model closed: nothing is read of it any more.
    kvon::ModelCore::CacheManager::Instance()->unregisterSession(model.road->context());
    // Stations 25 and 70 gave water and a roundabout a moment ago. The view model is still alive
    // and still answers, but without anything from the closed model.
    EXPECT_TRUE(surfaces(25.0).empty());
    EXPECT_FALSE(model.model->getSectionData(70.0).isRoundabout);
}

// Gives each test a shown widget in a studio window with the sample model open, and a record of
// what the interaction context announces. The tests put their own view models into the widget, so
// the sample model serves for its context rather than for its roads.
class RoadCrossSectionWidgetTest : public studiodoctest::StudioDocumentFixture {
protected:
    void SetUp() override
    {
        StudioDocumentFixture::SetUp();
        // A failed assertion in the base class returns only from the base function, so it has to
        // be asked for here before the window is used.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(modelDir.created) << modelDir.error.toStdString();
        window->show();
        ASSERT_TRUE(UIPlatform::Instance().setUIState(std::make_shared<kvon::uiplatform::service::ModelUIState>()));
        ASSERT_NE(app->OpenDocument(QString::fromStdWString(modelDir.dbPath), false, false, false, nullptr), nullptr);
        context = kvon::AppLayer::InteractionContext::GetInteractionContext();
        ASSERT_TRUE(context);
        // Units are shared by the whole process. The tests expect metres, and the value found here
        // is put back at the end so that later tests see what they had.
        savedUnit = UIPlatform::GetUnit(kvon::UT_Stationing);
        UIPlatform::SetUnit(kvon::UT_Stationing, kvon::UOM_Meter);
        // Connected before the widget exists, so announcements made while it is being set up are
        // recorded too. Tests that count announcements clear the list first.
        fired += context->CurrentRoadCrossSectionChanged.connect(
            [this](bool shown, double station) { announced.push_back({shown, station}); });
        widget = std::make_unique<RoadCrossSectionWidget>();
        widget->resize(600, 400);
        widget->show();
        widget->updateCrossSectionView(true); // creates the plot and its controls
    }
    // Runs even when SetUp stopped half-way, so each step has to cope with members that were not
    // filled in. The handlers, which capture the fixture, go first, then the widget, and then the
    // document whose context it listens to.
    void TearDown() override
    {
        signals::disconnect_all(fired, true);
        widget.reset();
        UIPlatform::SetUnit(kvon::UT_Stationing, savedUnit);
        // The document may have failed to open, or the application may not be there at all.
        if (app && app->ActiveDocument())
            app->CloseDocument();
        // Objects handed to deleteLater wait for an event loop, and none runs here. Sending those
        // events now destroys them while the application is still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StudioDocumentFixture::TearDown();
    }

    // Replaces the shown road with one from 0 to the given length and moves to its start, so a
    // test begins at station 0 with one section already drawn and announced. There is no
    // placement, and hence no ground, slopes or cut and fill.
    void showRoad(double length, CrossSectionViewModel::SectionSource source)
    {
        widget->setViewModel(std::make_shared<CrossSectionViewModel>(0.0, length, std::move(source)));
        widget->setCurrentStation(0.0, true);
    }
    // Parts of the road and cut and fill areas are both shape items and are counted together; the
    // ground, the slopes and the water are curves and are not.
    int shapesDrawn() const { return widget->graphPlot()->itemList(QwtPlotItem::Rtti_PlotShape).size(); }

    oriv::test::SampleModelDir modelDir;
    kvon::AppLayer::InteractionContext* context = nullptr;
    std::unique_ptr<RoadCrossSectionWidget> widget;
    signals::connections fired;
    std::vector<std::pair<bool, double>> announced;
    kvon::Unit savedUnit = kvon::UOM_Meter;
};

// Takes the sections from the real engine rather than from made-up rectangles, so it covers the
// path from a shipped style through the toolkit to the items in the plot.
TEST_F(RoadCrossSectionWidgetTest, TheShippedAssemblyIsDrawnPartByPartWithItsLaneDimensions)
{
    kvon::StyleManager styles(
        std::make_shared<ContentManagement::ContentLibrary>(shippedLibrary(), L"/Styles/", nullptr));
    const auto toolkit = vrex::api::ComponentModel::makeComponentToolkit(styles.createDefinitionLoader());
    // The manager returns a general style, so the cast both gives access to the assembly and fails
    // the test if the name belongs to a style of another type.
    const auto* urban = dynamic_cast<const kvon::ComponentModel::AssemblyStyle*>(styles.getStyle(
        L"Component/Two Lane Urban", kvon::ComponentModel::AssemblyStyle::GetType(), false));
    ASSERT_TRUE(urban);
    showRoad(100.0, [&](double station, AssemblySection& section) {
        return toolkit.computeCrossSection(urban->assembly(), station, section);
    });

    const kvon::RoadViewModels::RoadCrossSection section = widget->currentSectionData();
    ASSERT_TRUE(section.valid);
    ASSERT_EQ(section.components.size(), 6u);
    EXPECT_EQ(shapesDrawn(), 6);
    // Kind 0 is a lane. The count is checked on its own and then used as the number of dimensions
    // expected, since the other four parts get none.
    int lanes = 0;
    for (const auto& component : section.components)
        lanes += component.kind == 0;
    EXPECT_EQ(lanes, 2) << "the assembly's two lanes are lanes";
    EXPECT_EQ(widget->graphPlot()->itemList(QwtPlotItem::Rtti_PlotTextLabel).size(), lanes)
        << "one width dimension per lane";
    EXPECT_EQ(widget->stationTitle()->text(), QStringLiteral("START OF ROAD"));
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back(), std::make_pair(true, 0.0));

    // Switched off by a style sheet, the layers go.
    widget->setStyleSheet(QStringLiteral("kvon--RoadCrossSectionWidget { qproperty-showComponents: false; "
                                         "qproperty-showDimensions: false; }"));
    widget->updateCrossSectionView(false);
    EXPECT_EQ(shapesDrawn(), 0);
    EXPECT_TRUE(widget->graphPlot()->itemList(QwtPlotItem::Rtti_PlotTextLabel).isEmpty());
}

// The two lanes join into one run with the points at 0, 3 and 6, their shared edge being counted
// once. The shoulder starts a run of its own from 6 to 9, so the point at 6 belongs to both runs
// although the surface is unbroken.
TEST_F(RoadCrossSectionWidgetTest, TheTopSurfaceRunsChangeWithTheComponentKind)
{
    showRoad(50.0, partsNamed({"Lane", "Lane", "Shoulder"}));
    const auto& runs = widget->topSurfaceRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].size(), 3u);
    EXPECT_EQ(runs[1].size(), 2u);
    EXPECT_EQ(runs[1].front(), QPointF(6.0, 0.0));
}

TEST_F(RoadCrossSectionWidgetTest, LanesAndShouldersAreLabelledWithTheirGradeButAVerticalEdgeIsNot)
{
    // Three parts that touch at their edges, each for one case: a lane falling 0.08 over 4 m,
    // which is 2 %; a shoulder whose points all lie at offset 4, where a grade would mean dividing
    // by zero; and a sidewalk that slopes at 5 % but is of a kind without a label.
    showRoad(50.0, [](double, AssemblySection& section) {
        const struct {
            const char* name;
            std::vector<std::pair<double, double>> outline;
        } parts[] = {{"Lane", {{0.0, 0.0}, {4.0, -0.08}, {4.0, -0.4}, {0.0, -0.3}}},       // 2 %
                     {"Shoulder", {{4.0, -0.08}, {4.0, 0.1}, {4.0, -0.4}}},               // no width
                     {"Sidewalk", {{4.0, 0.1}, {6.0, 0.2}, {6.0, 0.0}, {4.0, 0.0}}}};   // not a lane
        for (const auto& p : parts) {
            vrex::api::ComponentModel::CrossSectionPart part;
            part.name = p.name;
            part.outline = p.outline;
            // The bounds start from the outline's first point and are widened by the others.
            // Starting from zero would pull in the origin, which the shoulder and the sidewalk do
            // not touch.
            part.min[0] = part.max[0] = p.outline.front().first;
            part.min[1] = part.max[1] = p.outline.front().second;
            for (const auto& q : p.outline) {
                part.min[0] = std::min(part.min[0], q.first);
                part.max[0] = std::max(part.max[0], q.first);
                part.min[1] = std::min(part.min[1], q.second);
                part.max[1] = std::max(part.max[1], q.second);
            }
            section.parts.push_back(part);
        }
        return true;
    });
    ASSERT_EQ(widget->gradeLabels().size(), 1);
    // Only the leading digit and the sign are checked, which leaves the number of decimals open.
    EXPECT_TRUE(widget->gradeLabels().front().startsWith(QStringLiteral("2"))) << widget->gradeLabels().front().toStdString();
    EXPECT_TRUE(widget->gradeLabels().front().endsWith(QStringLiteral("%")));
}

TEST_F(RoadCrossSectionWidgetTest, CutAndFillAreasAreShadedUnderTheRoadWithTheirTotals)
{
    // Two lanes from 0 to 6 at 10 m; the ground meets their bottom (9.7) at
    // offset 3 and rises 0.1 per metre: 0.45 m² of fill, then 0.45 of cut.
    // `rise` moves the ground up.
    auto placed = [](double rise) {
        // Each call makes a fresh view model, so the ground changes by replacing the model in the
        // widget and not by altering the one it already holds.
        auto model = std::make_shared<CrossSectionViewModel>(0.0, 50.0, partsNamed({"Lane", "Lane"}));
        model->setPlacement(
            [](double, CrossSectionViewModel::Frame& frame) {
                // The road is at height 10 with its heading along y, so the offset in the section
                // equals x in the ground function below.
                frame = {0.0, 0.0, 10.0, 0.0, 1.0};
                return true;
            },
            [rise](double x, double, double& z) {
                // Without a rise the ground runs from 9.4 at offset 0 to 10.0 at offset 6, against
                // the lanes' flat bottom at 9.7. Each side is a triangle 3 m long and 0.3 m high.
                z = 9.7 + 0.1 * (x - 3.0) + rise;
                return true;
            });
        return model;
    };
    widget->setViewModel(placed(0.0));
    widget->setCurrentStation(20.0, true);
    const kvon::RoadViewModels::RoadCrossSection section = widget->currentSectionData();
    // The areas are split where the ground crosses the bottom of the road, here at offset 3.
    ASSERT_EQ(section.cutFillAreas.size(), 2u);
    EXPECT_EQ(shapesDrawn(), 4) << "two lanes and two areas";
    // One label for each total: the cut comes first and the fill second, which the case with fill
    // alone shows further down.
    ASSERT_EQ(widget->cutFillLabels().size(), 2);
    EXPECT_TRUE(widget->cutFillLabels()[0].startsWith(QStringLiteral("0.45"))) << widget->cutFillLabels()[0].toStdString();
    EXPECT_TRUE(widget->cutFillLabels()[1].startsWith(QStringLiteral("0.45"))) << widget->cutFillLabels()[1].toStdString();
    EXPECT_FALSE(widget->graphPlot()->itemList(QwtPlotItem::Rtti_PlotCurve).isEmpty()) << "the ground line";

    // All under the road: only fill, and the cut total reads zero.
    widget->setViewModel(placed(-2.0));
    // The ground now runs from 7.4 to 8.0, wholly below 9.7, so there is one kind of area left.
    // The legend still keeps both of its entries.
    widget->updateCrossSectionView(true);
    ASSERT_EQ(widget->cutFillLabels().size(), 2);
    // The label is a number followed by a space and its unit, so the first word is the value.
    EXPECT_DOUBLE_EQ(widget->cutFillLabels()[0].section(QLatin1Char(' '), 0, 0).toDouble(), 0.0)
        << widget->cutFillLabels()[0].toStdString();
    EXPECT_GT(widget->cutFillLabels()[1].section(QLatin1Char(' '), 0, 0).toDouble(), 0.0);

    // Switched off, neither the areas nor their legend are drawn.
    widget->setStyleSheet(QStringLiteral("kvon--RoadCrossSectionWidget { qproperty-showCutFillAreas: false; }"));
    widget->updateCrossSectionView(false);
    // The two lanes remain, as their own switch was not touched.
    EXPECT_EQ(shapesDrawn(), 2);
    EXPECT_TRUE(widget->cutFillLabels().isEmpty());
}


// Over ground a metre below, each side falls to it at 1:3 in the fill
// slope's colour over the ground line in its own; an applied
// superelevation marks the lanes' ends, with a ring at the crown.
TEST_F(RoadCrossSectionWidgetTest, SlopesGroundAndSuperelevationMarksAreDrawnInTheirColours)
{
    // The road's surface is at 10 and the ground at 9 over its whole width, so both sides are fill
    // and the picture is the same on the left and on the right but for the ring at the crown.
    auto model = std::make_shared<CrossSectionViewModel>(0.0, 50.0, partsNamed({"Lane", "Lane"}));
    model->setPlacement(
        [](double, CrossSectionViewModel::Frame& frame) {
            frame = {0.0, 0.0, 10.0, 0.0, 1.0};
            return true;
        },
        [](double, double, double& z) {
            z = 9.0;
            return true;
        });
    // Shared with the view model, so the loop below can turn superelevation on and off through
    // this pointer without building another model.
    auto superelevation = std::make_shared<oriv::test::SwitchedSuperelevation>(false);
    model->setSuperelevation(superelevation);
    // Each layer gets a colour of its own, because the plot's items carry no other mark by which
    // the test could tell a slope from the ground. A selector in a Qt style sheet writes the
    // namespace separator as two hyphens.
    widget->setStyleSheet(QStringLiteral("kvon--RoadCrossSectionWidget { qproperty-terrainSurfaceColor: #00ff00; "
                                         "qproperty-roadFillSlopeColor: #0000ff; qproperty-roadCutSlopeColor: #ff0000; "
                                         "qproperty-superelevationPointColor: #ff00ff; "
                                         "qproperty-superelevationPivotColor: #00ffff; }"));
    // Collects the points of each curve drawn in one colour, in the order in which the plot lists
    // them. The slopes below are expected left first, then right.
    const auto curvesIn = [this](const QColor& colour) {
        std::vector<QPolygonF> lines;
        for (const QwtPlotItem* item : widget->graphPlot()->itemList(QwtPlotItem::Rtti_PlotCurve)) {
            const auto* curve = static_cast<const QwtPlotCurve*>(item);
            if (curve->pen().color() != colour)
                continue;
            QPolygonF line;
            for (size_t i = 0; i < curve->dataSize(); ++i)
                line << curve->sample(i);
            lines.push_back(line);
        }
        return lines;
    };
    // Markers whose symbol is filled (or ringed) in the colour.
    const auto markers = [this](const QColor& colour, bool ring) {
        // A filled mark is known by its brush and a ring by its pen, so the same marker list
        // serves both counts. A marker without a symbol counts for neither.
        int count = 0;
        for (const QwtPlotItem* item : widget->graphPlot()->itemList(QwtPlotItem::Rtti_PlotMarker)) {
            const QwtSymbol* symbol = static_cast<const QwtPlotMarker*>(item)->symbol();
            count += symbol && (ring ? symbol->pen().color() : symbol->brush().color()) == colour;
        }
        return count;
    };
    const QColor point(255, 0, 255);
    const QColor pivot(0, 255, 255);

    for (const bool applied : {false, true}) {
        SCOPED_TRACE(applied ? "superelevation applied" : "no superelevation");
        superelevation->applied = applied;
        // The model is set again after the flag has changed, and the station after that, so the
        // drawing compared below belongs to the current pass of the loop.
        widget->setViewModel(model);
        widget->setCurrentStation(20.0, true);
        const std::vector<QPolygonF> ground = curvesIn(QColor(0, 255, 0));
        ASSERT_EQ(ground.size(), 1u);
        // The ground line has to reach beyond the feet of both slopes, which lie at -3 and 9.
        EXPECT_LT(ground[0].front().x(), -3.0);
        EXPECT_GT(ground[0].back().x(), 9.0);
        EXPECT_TRUE(curvesIn(QColor(255, 0, 0)).empty()) << "no cut";
        const std::vector<QPolygonF> slopes = curvesIn(QColor(0, 0, 255));
        ASSERT_EQ(slopes.size(), 2u);
        // The slope falls 1 m, and at 1:3 that takes 3 m: from the road's edge at offset 0 out to
        // -3, and on the other side from 6 out to 9. Each line is kept from left to right, so the
        // left slope begins at its foot and the right one at the road.
        EXPECT_EQ(slopes[0], (QPolygonF() << QPointF(-3.0, 9.0) << QPointF(0.0, 10.0)));
        EXPECT_EQ(slopes[1], (QPolygonF() << QPointF(6.0, 10.0) << QPointF(9.0, 9.0)));
        // The lanes' ends at 0, 3 and 6; the crown at 0 also gets its ring.
        EXPECT_EQ(markers(point, false), applied ? 3 : 0);
        EXPECT_EQ(markers(pivot, true), applied ? 1 : 0);
    }
    // Switched off, the marks go and the slopes with them.
    widget->setStyleSheet(QStringLiteral("kvon--RoadCrossSectionWidget { qproperty-roadFillSlopeColor: #0000ff; "
                                         "qproperty-superelevationPointColor: #ff00ff; "
                                         "qproperty-superelevationPivotColor: #00ffff; "
                                         "qproperty-showSuperelevationPoints: false; "
                                         "qproperty-showSuperelevationPivots: false; "
                                         "qproperty-showGradingSlopes: false; }"));
    // A new sheet replaces the whole of the old one. It repeats the colours the test looks for, as
    // an item still drawn in another colour would be missed and the check would pass for the wrong
    // reason.
    widget->updateCrossSectionView(false);
    EXPECT_EQ(markers(point, false) + markers(pivot, true), 0);
    EXPECT_TRUE(curvesIn(QColor(0, 0, 255)).empty());
}

// Over the model made above: the water's surfaces are curves in their
// colour over the ground, and a station in the roundabout shows its notice
// alone, whatever the switches say.
TEST_F(RoadCrossSectionWidgetTest, WaterIsDrawnAcrossTheSectionAndARoundaboutOnlyGetsItsNotice)
{
    RoadAmidWater model;
    widget->setStyleSheet(QStringLiteral("kvon--RoadCrossSectionWidget { qproperty-waterSurfaceColor: #0080ff; "
                                         "qproperty-waterSurfaceThickness: 3; qproperty-warningLabelColor: #ff8000; "
                                         "qproperty-warningLabelSize: 15; }"));
    widget->setViewModel(model.model);
    widget->setCurrentStation(25.0, true);
    // Finds the water by the colour set in the sheet and checks each curve's width and smoothing
    // on the way, so these are checked whenever the helper finds a curve. The drawing order is
    // returned with the points.
    const auto waterCurves = [this] {
        std::vector<std::pair<QPolygonF, double>> lines;
        for (const QwtPlotItem* item : widget->graphPlot()->itemList(QwtPlotItem::Rtti_PlotCurve)) {
            const auto* curve = static_cast<const QwtPlotCurve*>(item);
            if (curve->pen().color() != QColor(0, 0x80, 0xff))
                continue;
            EXPECT_EQ(curve->pen().width(), 3);
            EXPECT_TRUE(curve->testRenderHint(QwtPlotItem::RenderAntialiased));
            QPolygonF line;
            for (size_t i = 0; i < curve->dataSize(); ++i)
                line << curve->sample(i);
            lines.emplace_back(line, curve->z());
        }
        return lines;
    };
    const QString notice = QStringLiteral("Cross section data cannot be displayed on a roundabout");
    const auto notices = [&] {
        int count = 0;
        for (const QwtPlotItem* item : widget->graphPlot()->itemList(QwtPlotItem::Rtti_PlotTextLabel))
            count += static_cast<const QwtPlotTextLabel*>(item)->text().text() == notice;
        return count;
    };
    const auto drawn = waterCurves();
    ASSERT_EQ(drawn.size(), 2u);
    // The same surfaces as in the view model's own test at station 25, now read back from the
    // plot: the channel on the left and the pond on the right.
    EXPECT_EQ(drawn[0].first, (QPolygonF() << QPointF(-8, 96) << QPointF(-4, 96)));
    EXPECT_EQ(drawn[1].first, (QPolygonF() << QPointF(5, 95) << QPointF(9, 95)));
    EXPECT_EQ(drawn[0].second, 1.0) << "over the ground, under the road";
    EXPECT_EQ(notices(), 0);

    widget->setStyleSheet(QStringLiteral("kvon--RoadCrossSectionWidget { qproperty-waterSurfaceColor: #0080ff; "
                                         "qproperty-showWaterSurface: false; }"));
    // The colour stays in this sheet so that a water curve still drawn would be found and
    // reported.
    widget->updateCrossSectionView(false);
    EXPECT_TRUE(waterCurves().empty()) << "switched off";

    widget->setStyleSheet(QStringLiteral("kvon--RoadCrossSectionWidget { qproperty-warningLabelColor: #ff8000; "
                                         "qproperty-warningLabelSize: 15; }"));
    // Station 70 is in the middle of the stretch from 60 to 80 that the roundabout takes.
    widget->setCurrentStation(70.0, true);
    const QwtPlotItemList items = widget->graphPlot()->itemList();
    const QwtPlotItemList labels = widget->graphPlot()->itemList(QwtPlotItem::Rtti_PlotTextLabel);
    ASSERT_EQ(labels.size(), 1);
    // Besides the notice only the plot's own grid and border.
    for (const QwtPlotItem* item : items)
        EXPECT_TRUE(item->rtti() == QwtPlotItem::Rtti_PlotTextLabel || item->rtti() == QwtPlotItem::Rtti_PlotGrid
                    || item->rtti() == QwtPlotItem::Rtti_PlotUserItem + 71)
            << "nothing of the section besides the notice: " << item->rtti();
    const QwtText text = static_cast<const QwtPlotTextLabel*>(labels.front())->text();
    EXPECT_EQ(text.text(), notice);
    // The notice takes its colour and its size from the sheet set just before the move, not from
    // the default ones.
    EXPECT_EQ(text.color(), QColor(0xff, 0x80, 0x00));
    EXPECT_EQ(text.font().pointSize(), 15);

    // Back off the roundabout, the section is drawn again.
    widget->setCurrentStation(50.0, true);
    // Moving to an ordinary station has to clear the notice as well as bring the road back, since
    // both share the one plot.
    EXPECT_EQ(notices(), 0);
    EXPECT_GT(shapesDrawn(), 0);
}

// Walks the road from one end to the other and back, checking at each end both the buttons and the
// station itself.
TEST_F(RoadCrossSectionWidgetTest, SteppingFollowsTheIncrementalStationsAndStopsAtTheEnds)
{
    // Increments of 10 m along 35 m: 0, 10, 20, 30, 35.
    showRoad(35.0, partsNamed({"Lane"}));
    EXPECT_FALSE(widget->prevIncrementButton()->isEnabled());
    EXPECT_FALSE(widget->nextCriticalButton()->isEnabled()) << "no critical stations";
    widget->nextIncrementButton()->click();
    EXPECT_DOUBLE_EQ(widget->currentStation(), 10.0);
    EXPECT_TRUE(widget->prevIncrementButton()->isEnabled());

    // Within a millimetre counts as the station itself.
    widget->setCurrentStation(19.9995, false);
    // From 19.9995 the step leads to 30 and not to 20: the position already counts as station 20,
    // and a step of half a millimetre would look like a button that does nothing.
    widget->nextIncrementButton()->click();
    EXPECT_DOUBLE_EQ(widget->currentStation(), 30.0);
    widget->nextIncrementButton()->click();
    // The last step is 5 m long, as the road's end is a station even where it is no multiple of
    // 10.
    EXPECT_DOUBLE_EQ(widget->currentStation(), 35.0);
    EXPECT_EQ(widget->stationTitle()->text(), QStringLiteral("END OF ROAD"));
    EXPECT_FALSE(widget->nextIncrementButton()->isEnabled());
    // A click on a disabled button does nothing in Qt, so the slot is called directly to show that
    // it stops at the end by itself.
    QMetaObject::invokeMethod(widget.get(), "onNextIncrementClicked");
    EXPECT_DOUBLE_EQ(widget->currentStation(), 35.0) << "no wrap-around";
    widget->prevIncrementButton()->click();
    EXPECT_DOUBLE_EQ(widget->currentStation(), 30.0);
    EXPECT_TRUE(widget->stationTitle()->text().isEmpty());

    // 15 is as far from 10 as it is from 20.
    widget->snapToNearestStation(15.0);
    EXPECT_DOUBLE_EQ(widget->currentStation(), 10.0) << "a tie goes to the earlier station";
}

// The cases run on one widget, each from where the one before it left the plot. Text that is no
// station goes to 0 instead of keeping the former 36.576; -20 and 500 are brought to the nearer
// end of the road. In feet, 1+20.00 means 120 ft, and 120 times 0.3048 is 36.576 m.
TEST_F(RoadCrossSectionWidgetTest, TheStationBoxReadsStationsInTheDisplayUnitAndClamps)
{
    showRoad(100.0, partsNamed({"Lane"}));
    const struct {
        kvon::Unit unit;
        const char* typed;
        double metres;
    } cases[] = {{kvon::UOM_Foot, "1+20.00", 36.576}, {kvon::UOM_Meter, "abc", 0.0},
                 {kvon::UOM_Meter, "0+50", 50.0},      {kvon::UOM_Meter, "-20", 0.0},
                 {kvon::UOM_Meter, "500", 100.0}};
    for (const auto& c : cases) {
        UIPlatform::SetUnit(kvon::UT_Stationing, c.unit);
        widget->stationBox()->setText(QString::fromLatin1(c.typed));
        // Setting the text from code does not send this signal, which a line edit sends on Enter
        // or when it loses the focus, so the test sends it itself.
        Q_EMIT widget->stationBox()->editingFinished();
        EXPECT_NEAR(widget->currentStation(), c.metres, 1e-9) << c.typed;
    }
    EXPECT_FALSE(widget->nextIncrementButton()->isEnabled()) << "at the end of the road";
}

TEST_F(RoadCrossSectionWidgetTest, ADraggedSliceMovesThePlotWithoutFeedingBackUntilReleased)
{
    showRoad(100.0, partsNamed({"Lane"}));
    // Showing the road has announced its first section, which would spoil the count below.
    announced.clear();
    // While the slice moves, the plot follows without announcing its station. An announcement
    // would go back through the same context the slice listens to, in the middle of the drag.
    context->fireRoadCrossSectionGizmoMoving(42.0);
    context->fireRoadCrossSectionGizmoMoving(43.0);
    EXPECT_DOUBLE_EQ(widget->currentStation(), 43.0);
    EXPECT_TRUE(announced.empty()) << "no section announced while the slice is dragged";
    // The release both moves the plot and announces the station, exactly once however many moves
    // came before it.
    context->fireRoadCrossSectionGizmoSelected(44.0);
    EXPECT_DOUBLE_EQ(widget->currentStation(), 44.0);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced.back(), std::make_pair(true, 44.0));

    // An Escape puts the slice back: the plot returns to where the drag began.
    context->fireRoadCrossSectionGizmoMoving(60.0);
    context->fireRoadCrossSectionGizmoSelected(44.0);
    EXPECT_DOUBLE_EQ(widget->currentStation(), 44.0);
}

TEST_F(RoadCrossSectionWidgetTest, DisplayConfigurationsAreDynamicPropertiesForTheStyleSheet)
{
    std::vector<int> counts;
    // Connected before the sheet is set, so the change made by the sheet is seen. The list must
    // end up with a single 3, which also rules out a repeated signal.
    QObject::connect(widget.get(), &RoadCrossSectionWidget::numberOfDisplayConfigsChanged,
                     [&counts](int n) { counts.push_back(n); });
    widget->setStyleSheet(QStringLiteral(
        "kvon--RoadCrossSectionWidget { qproperty-numberOfDisplayConfigs: 3; }"
        "kvon--RoadCrossSectionWidget[displayConfig_1=\"true\"] { qproperty-displayConfigTag: superelevation; }"
        "kvon--RoadCrossSectionWidget[displayConfig_2=\"true\"] { qproperty-displayConfigTag: assembly; }"
        "kvon--RoadCrossSectionWidget[displayConfig_3=\"true\"] { qproperty-displayConfigTag: cutfill; }"));
    widget->ensurePolished();
    EXPECT_EQ(counts, std::vector<int>{3});
    const char* tags[] = {"superelevation", "assembly", "cutfill"};
    for (int i = 0; i < 3; ++i) {
        // The call counts configurations from 0 and the property names from 1, so configuration 0
        // sets displayConfig_1. The sheet's rule for that property then supplies the tag, which is
        // why the tag is the thing to check.
        widget->setDisplayConfig(i, true);
        EXPECT_EQ(widget->displayConfigTag(), QString::fromLatin1(tags[i]));
        EXPECT_TRUE(widget->property(("displayConfig_" + std::to_string(i + 1)).c_str()).toBool());
    }
}

// The sheet for the tests that need a panel with three buttons. The order of the configurations
// matters there: a button's index picks the rule with the next higher number, and the rule's tag
// decides what the button stands for.
const char* const kThreeConfigs =
    "kvon--RoadCrossSectionWidget { qproperty-numberOfDisplayConfigs: 3; }"
    "kvon--RoadCrossSectionWidget[displayConfig_1=\"true\"] { qproperty-displayConfigTag: superelevation; }"
    "kvon--RoadCrossSectionWidget[displayConfig_2=\"true\"] { qproperty-displayConfigTag: assembly; }"
    "kvon--RoadCrossSectionWidget[displayConfig_3=\"true\"] { qproperty-displayConfigTag: cutfill; }";

TEST_F(RoadCrossSectionWidgetTest, ThePanelNamesOneButtonPerConfigurationAndReportsItsVisibility)
{
    std::vector<bool> visibility;
    fired += context->RoadCrossSectionVisiblityChanged.connect([&visibility](bool v) { visibility.push_back(v); });
    auto feature = std::make_shared<kvon::RoadCrossSectionViewFeature>();
    auto panel = std::make_unique<kvon::RoadCrossSectionViewPanel>(feature);
    RoadCrossSectionWidget* plot = panel->crossSectionWidget();
    ASSERT_TRUE(plot);
    EXPECT_EQ(panel->getTitle(), "Road Cross Section");

    plot->setStyleSheet(QString::fromLatin1(kThreeConfigs));
    // The panel has not been opened, so its plot has not been shown and Qt has not yet applied the
    // sheet. Polishing it here sets the properties, and the buttons exist after that.
    plot->ensurePolished();
    const auto& buttons = panel->displayConfigButtons();
    ASSERT_EQ(buttons.size(), 3u);
    const char* tooltips[] = {"Superelevation View", "Road Assembly View", "Cut Fill Areas"};
    for (size_t i = 0; i < buttons.size(); ++i) {
        // A button is named by its index from 0, the same number that the click handler takes,
        // while its tooltip follows from the tag of its configuration.
        EXPECT_EQ(buttons[i]->getName(), std::to_string(i));
        EXPECT_EQ(buttons[i]->getToolTip(), tooltips[i]);
        EXPECT_TRUE(buttons[i]->isRightAligned());
    }
    // The tag changes with the configuration in use, so this shows that naming all three buttons
    // has left the first one in place.
    EXPECT_EQ(plot->displayConfigTag(), QStringLiteral("superelevation")) << "naming leaves the shown configuration";
    panel->onDisplayConfigButtonClicked(2);
    EXPECT_EQ(plot->displayConfigTag(), QStringLiteral("cutfill"));
    EXPECT_TRUE(buttons[2]->isSelected());
    EXPECT_FALSE(buttons[0]->isSelected());

    // Without an active component road a request to open changes nothing.
    context->fireShowRoadCrossSectionPanel(true, true, 12.0);
    // The panel stays closed, but the request does move the configuration from 2 to 1, the
    // assembly view.
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(panel->currentDisplayConfig(), 1) << "no superelevation facet: the assembly view";

    // Drops whatever the steps above have reported, so the list holds just the changes made below.
    visibility.clear();
    panel->setWidgetValue("visible", kvon::Dom(true));
    panel->setWidgetValue("visible", kvon::Dom(true));
    EXPECT_TRUE(panel->isOpen());
    panel->setWidgetValue("visible", kvon::Dom(false));
    EXPECT_EQ(visibility, (std::vector<bool>{true, false})) << "each change once";

    // Fewer configurations take their buttons off the tool bar.
    const size_t itemsWithThree = panel->toolbar()->getChildren().size();
    // Going from three configurations to one must remove two items from the tool bar itself, not
    // just from the panel's list; the other items of the bar stay.
    plot->setNumberOfDisplayConfigs(1);
    EXPECT_EQ(panel->displayConfigButtons().size(), 1u);
    EXPECT_EQ(panel->toolbar()->getChildren().size(), itemsWithThree - 2);
}

TEST_F(RoadCrossSectionWidgetTest, ThePanelKeepsTheAspectRatioInItsSettingsGroup)
{
    QSettings* settings = app->UserSettings();
    const QString key = QStringLiteral("UISettings/RoadCrossSectionViewFeature/RoadCrossSectionViewPanel/aspectRatio");
    // Written before the panel is made, since the panel reads its ratio while it is being
    // constructed.
    settings->setValue(key, 4.0);
    auto feature = std::make_shared<kvon::RoadCrossSectionViewFeature>();
    {
        kvon::RoadCrossSectionViewPanel panel(feature);
        EXPECT_DOUBLE_EQ(panel.currentAspectRatio(), 4.0);
        EXPECT_DOUBLE_EQ(panel.crossSectionWidget()->getAspectRatio(), 4.0);
        // Overwritten behind the panel's back: the 4.0 found after the block can then come only
        // from the panel writing its own value as it is destroyed.
        settings->setValue(key, 1.0);
    }
    EXPECT_DOUBLE_EQ(settings->value(key).toDouble(), 4.0) << "written back when the panel goes";
}

TEST_F(RoadCrossSectionWidgetTest, ConfigurationTimesAreReportedWhenThePanelGoes)
{
    // The record is shared by the process and holds what earlier tests caused.
    kvon::Analytics::ClearRecorded();
    auto feature = std::make_shared<kvon::RoadCrossSectionViewFeature>();
    {
        kvon::RoadCrossSectionViewPanel panel(feature);
        panel.crossSectionWidget()->setStyleSheet(QString::fromLatin1(kThreeConfigs));
        panel.crossSectionWidget()->ensurePolished();
        panel.onDisplayConfigButtonClicked(1);
        panel.onDisplayConfigButtonClicked(2);
        // The ids 51 and 52 go with configurations 1 and 2, the two that were clicked. Other usage
        // may be recorded in between, so the range is picked out before the order is compared.
        std::vector<int> views;
        for (int id : kvon::Analytics::RecordedUsage())
            if (id >= 50 && id <= 52)
                views.push_back(id);
        EXPECT_EQ(views, (std::vector<int>{51, 52})) << "assembly, then cut and fill";
        // The times are complete only when the panel goes, so nothing may be reported inside this
        // block, while the panel still lives.
        for (const auto& waypoint : kvon::Analytics::RecordedWaypoints())
            EXPECT_NE(waypoint.name(), L"Pravo.RoadCrossSectionView.ViewConfigUseTimes") << "not before the panel goes";
    }
    std::vector<std::wstring> tags;
    for (const auto& waypoint : kvon::Analytics::RecordedWaypoints()) {
        if (waypoint.name() != L"Pravo.RoadCrossSectionView.ViewConfigUseTimes")
            continue;
        EXPECT_EQ(waypoint.state(), L"Pravo.RoadCrossSectionView.ViewConfigUseTimes.STATE");
        const auto* tag = waypoint.attribute(L"Pravo.RoadCrossSectionView.ViewConfigUseTimes.ViewConfig");
        const auto* seconds = waypoint.attribute(L"Pravo.RoadCrossSectionView.ViewConfigUseTimes.Time.Seconds");
        // Both attributes are pointers that are checked here before the tag is read. The length of
        // time depends on the run, so the test asks just that it is present.
        ASSERT_TRUE(tag && seconds);
        tags.push_back(std::get<std::wstring>(*tag));
    }
    // One per tag measured, in tag order; the empty tag the plot had before its sheet is none.
    EXPECT_EQ(tags, (std::vector<std::wstring>{L"assembly", L"cutfill"}));
}

} // namespace
