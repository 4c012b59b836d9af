// Authoring parametric families through the base controller: new items from
// a part file, opening items of a library, part sizes, appearance and
// placement, driven with a recording view over real files.

#include "RecordingContentView.h"

#include <Styles/parametric/EmbeddedData.h>
#include <Styles/parametric/ITranslationProvider.h>
#include <Styles/parametric/ParametricContentBaseController.h>
#include <Styles/parametric/PraxItem.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace kvon;
using namespace kvon::ParametricContent;

namespace controller_test {

using RecordingView = parametric_view_test::RecordingView;

// Makes the abstract base usable in a test: the hooks answer from public fields that a test sets
// before it sets up the controller, and three protected helpers become public. Girder is the one
// supported family class, and there is no instance manager.
class Controller : public ParametricContentBaseController {
public:
    // Handed to the base as the model's content library. It stays null in tests that only read a
    // part file and don't save.
    std::shared_ptr<ContentManagement::ContentLibrary> library;
    // Additional property names with their default values; the same map is given out for any
    // family class.
    std::map<std::string, Dom> additional;
    bool appearance = true;
    // When set, a new item is filed as a bridge girder instead of staying Unassigned.
    bool bridge = false;

    bool setDomain(const std::string&) override { return true; }
    bool setFamilyClassName(const std::string&) override { return true; }
    bool supportsUIAppearance() const override { return appearance; }
    bool supportsPartSize() const override { return true; }
    std::shared_ptr<ParametricInstanceManager> parametricInstanceManager() override { return nullptr; }

    using ParametricContentBaseController::doubleToHexString;
    using ParametricContentBaseController::isNumber;
    using ParametricContentBaseController::saveCatalogFile;
    // Gathers the names that sourceFiles reports for a part path. The callback answers false so
    // that the walk goes on to the next name; the tests below rely on getting the full list.
    std::vector<std::wstring> collect(const std::wstring& path) const
    {
        std::vector<std::wstring> files;
        sourceFiles(path, [&files](const wchar_t* name) {
            files.emplace_back(name);
            return false;
        });
        return files;
    }

protected:
    std::shared_ptr<ContentManagement::ContentLibrary> modelContentLibrary() override { return library; }
    NamePairs supportedPartFamilyClassNames() override { return {{"Girder", "Girder"}}; }
    void getDefinedAdditionalProperties(const std::string&, std::map<std::string, Dom>& properties) override
    {
        properties = additional;
    }
    void tryFindDomainDetails(std::string& name, std::string& domain, std::string& className,
                              std::string& category) override
    {
        // The base runs first, so its name result is kept and the three domain values are then
        // replaced.
        ParametricContentBaseController::tryFindDomainDetails(name, domain, className, category);
        if (bridge) {
            domain = "BridgeStructure";
            className = "Girder";
            category = "Bridge";
        }
    }
};

// Puts brackets round translated text, so a test can tell "[General]", which went through
// translation, from "Unassigned", which did not.
class Brackets : public ITranslationProvider {
public:
    std::string translate(const std::string& text) override { return "[" + text + "]"; }
};

// Creates the parent folders and replaces an existing file, so a test may write the same path
// twice. The file is closed when f goes out of scope, before the caller reads it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One parameter of a description. The texts go in unescaped, so they must not hold XML markup. The
// "about" text is what later shows up as the tooltip.
QByteArray param(const char* name, const char* type, const char* value)
{
    return QByteArray("<Param><Name>") + name + "</Name><Type>" + type + "</Type><LDesId>about " + name
        + "</LDesId><Value>" + value + "</Value></Param>";
}

// A whole parameter description with one script. The components are inserted as they are after the
// parameters, so the caller passes the complete element or nothing.
QByteArray description(const QByteArray& name, const QByteArray& params, const char* unit = "mm",
                       const QByteArray& components = QByteArray())
{
    return "<?xml version=\"1.0\"?><ArrayOfScript><Script><Name>" + name + "</Name><LengthUnit>" + unit
        + "</LengthUnit><LDesId>A girder</LDesId><Params>" + params + "</Params>" + components
        + "</Script></ArrayOfScript>";
}

// Deliberately useful in this order and spelling: results come back sorted as Count, Open, Width,
// and the lower-case "length" must be read as LENGTH.
const QByteArray ThreeParams =
    param("Width", "length", "2.5") + param("Count", "UL", "3") + param("Open", "BOOL", "true");

class ParametricControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Writes a file below the test's own folder and answers its full path. The one-byte default
    // content is for files whose presence is all that matters.
    std::wstring file(const QString& rel, const QByteArray& bytes = "x")
    {
        writeFile(dir.path() + "/" + rel, bytes);
        return (dir.path() + "/" + rel).toStdWString();
    }
    // A bridge controller over a model's content library; answers its root.
    QString attachModel(Controller& c)
    {
        // The folder layout matters: a library under such a path counts as the model's own and is
        // editable, while one under a plain folder is read-only.
        const QString root = dir.path() + "/M.files/unversioned/content/";
        QDir().mkpath(root);
        // Must be set before setUpController, since an item whose domain is still Unassigned is
        // not valid.
        c.bridge = true;
        c.library = std::make_shared<ContentManagement::ContentLibrary>(root.toStdWString(), L"", nullptr);
        return root;
    }
    QTemporaryDir dir;
};

// In the template layout the companions of geom.halvor have fixed names. In the loose layout they
// carry the stem of the part file, as in Beam.xml and Beam_dim.jpg. Files that don't exist are
// left out: there is no Beam_200.jpg, so it isn't listed.
TEST_F(ParametricControllerTest, SourceFilesFollowTheTemplateOrTheLooseLayout)
{
    Controller c;
    file("t/geom.halvor");
    file("t/param.xml");
    file("t/200.jpg");
    file("t/dim.jpg");
    EXPECT_EQ(c.collect(file("t/geom.halvor")),
              (std::vector<std::wstring>{L"geom.halvor", L"param.xml", L"200.jpg", L"dim.jpg"}));
    file("l/Beam.xml");
    file("l/Beam_dim.jpg");
    EXPECT_EQ(c.collect(file("l/Beam.halvor")), (std::vector<std::wstring>{L"Beam.halvor", L"Beam.xml", L"Beam_dim.jpg"}));
    // A capital G is no template layout: param.xml beside it is not taken.
    file("g/param.xml");
    EXPECT_EQ(c.collect(file("g/Geom.halvor")), (std::vector<std::wstring>{L"Geom.halvor"}));
}

// Follows one part file through set-up: the description is parsed, and item, template name,
// parameter details, group and first part size are derived from it. Nothing is saved here, so the
// new names are checked in memory.
TEST_F(ParametricControllerTest, ANewItemCarriesItsParametersGroupAndFirstSize)
{
    file("p/200.jpg");
    file("p/param.xml", description("GiDeckGirder", ThreeParams));
    const std::wstring part = file("p/geom.halvor");
    Controller c;
    // Comes before the set-up because the name of the first group is translated while the item is
    // built.
    c.setTranslationProvider(std::make_shared<Brackets>());
    ASSERT_TRUE(c.setUpController(part)) << c.lastError();
    EXPECT_TRUE(c.lastError().empty());
    EXPECT_TRUE(c.isNewParametric());
    EXPECT_EQ(c.getPartPath(), part);

    const auto item = c.praxItem();
    const auto data = item->embeddedData();
    EXPECT_EQ(item->localName(), "geom");
    EXPECT_EQ(item->localDescription(), "A girder");
    EXPECT_EQ(item->contentDomain(), "Unassigned");
    EXPECT_EQ(data->lengthUnit(), "mm");
    // The parameter names are joined in sorted order, not in the order of the description.
    EXPECT_EQ(data->geometryParamNameSet(), "Count;Open;Width");
    // Both folders of the path are Unassigned because no domain is known yet, and the file is
    // named after the family id.
    EXPECT_EQ(item->uri(), "/Parts/Unassigned/Unassigned/" + data->partFamilyId() + ".PraxItem");

    // The template keeps the first two characters of the old name before a new GUID.
    const std::string templ = c.xmlDetails()->name;
    // Two kept characters plus 36 for a GUID with hyphens and no braces: GiDeckGirder becomes Gi
    // followed by the GUID.
    ASSERT_EQ(templ.size(), 2u + 36u);
    EXPECT_EQ(templ.substr(0, 2), "Gi");
    EXPECT_EQ(data->geometryParamTemplate(), templ);
    ASSERT_EQ(item->references().size(), 1u);
    // The template name is split into two folder levels, the first two characters and the rest.
    // The closing slash marks the reference as a folder, which matters when the part file is
    // looked up.
    EXPECT_EQ(item->references()[0], "/Parts/Templates/Gi/" + templ.substr(2) + "/");
    // The description held for saving already carries the new template name, and the old one is
    // gone from it.
    EXPECT_NE(c.sourceDetails()->xmlContent.find("<Name>" + templ + "</Name>"), std::string::npos);
    EXPECT_EQ(c.sourceDetails()->xmlContent.find("GiDeckGirder"), std::string::npos);

    // Priorities count up in name order: Count 0, Open 1, Width 2. Numbers get data type 0 and the
    // BOOL gets 2, and the default values are typed, so "3" must equal the number 3 and not the
    // text.
    struct Expected { const char* name; int64_t priority; int dataType; Dom value; };
    for (const Expected& e : {Expected{"Count", 0, 0, Dom(3)}, Expected{"Open", 1, 2, Dom(true)},
                              Expected{"Width", 2, 0, Dom(2.5)}}) {
        SCOPED_TRACE(e.name);
        const auto detail = data->getGeometryParamDetail(e.name);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->priority(), e.priority);
        EXPECT_EQ(detail->dataType(), e.dataType);
        EXPECT_EQ(detail->tooltip(), std::string("about ") + e.name);
        EXPECT_EQ(c.xmlDetails()->params.at(e.name).value, e.value);
    }
    EXPECT_EQ(c.xmlDetails()->params.at("Width").type, "LENGTH");
    ASSERT_EQ(data->geometryParamGroups().size(), 1u);
    const auto general = data->getGeometryParamGroup("[General]");
    ASSERT_TRUE(general);
    EXPECT_EQ(general->paramNameSet().size(), 3u);

    ASSERT_EQ(data->partRecords().size(), 1u);
    // The first part size takes its values from the defaults of the description, and its one port
    // carries the id of the size.
    const auto record = data->partRecords().begin()->second;
    EXPECT_EQ(record->getGeometryParamValue("Width"), Dom(2.5));
    ASSERT_EQ(record->ports().size(), 1u);
    EXPECT_EQ(record->ports()[0]->portId(), record->partSizeId());
    EXPECT_EQ(record->ports()[0]->portName(), "S0");
    EXPECT_EQ(record->ports()[0]->basesizeUnit(), "mm");

    RecordingView view;
    ASSERT_TRUE(c.initialize(&view));
    // A new item is dirty as soon as a view is attached, because it has not been stored yet, but
    // that alone doesn't ask for a catalogue update.
    EXPECT_TRUE(c.isDirty());
    EXPECT_FALSE(c.needsCatalogUpdate());
}

// The numbers in default names run on across controllers in the process. Other tests move them
// too, so the test compares differences and never a fixed number.
TEST_F(ParametricControllerTest, DefaultNamesAndFirstSizesCountAcrossControllers)
{
    file("n/param.xml", description("Abc", param("Width", "LENGTH", "1")));
    const std::wstring part = file("n/geom.halvor");
    Controller a, b;
    ASSERT_TRUE(a.setUpController(part));
    ASSERT_TRUE(b.setUpController(part));
    // setUpController names the item after its file; the family keeps the default name.
    const std::string first = a.praxItem()->embeddedData()->partFamilyLocalName();
    const std::string second = b.praxItem()->embeddedData()->partFamilyLocalName();
    // Reads the number after the bracket: for "Unassigned (7)" the text passed on is "7)", and
    // stoll stops at the bracket.
    const auto number = [](const std::string& name) { return std::stoll(name.substr(name.find('(') + 1)); };
    ASSERT_EQ(first.rfind("Unassigned (", 0), 0u);
    EXPECT_EQ(number(second), number(first) + 1);
    // The number follows the last " - ", so a dash earlier in the size name does no harm. The 3
    // skips the separator itself.
    const auto sizeNumber = [](const Controller& c) {
        const std::string size = c.praxItem()->embeddedData()->partRecords().begin()->second->size();
        return std::stoll(size.substr(size.rfind(" - ") + 3));
    };
    EXPECT_EQ(sizeNumber(b), sizeNumber(a) + 1);
}

// For these types the text decides the type of the default: "Steel" stays text and its detail gets
// data type 3, "12.5" becomes a number. A blank default becomes 0.0, although isNumber below
// refuses the empty text.
TEST_F(ParametricControllerTest, DefaultsOfOtherTypesAreTypedByTheirText)
{
    file("o/param.xml", description("Other", param("Material", "MATERIAL", "Steel") + param("Slope", "RATIO", "12.5")
                                                 + param("Blank", "RATIO", "") + param("Angle", "ANGLE", "45")
                                                 + param("Ratio", "DIMENSIONLESS", "0.5")));
    Controller c;
    ASSERT_TRUE(c.setUpController(file("o/geom.halvor")));
    const auto& params = c.xmlDetails()->params;
    EXPECT_EQ(params.at("Material").value, Dom("Steel"));
    EXPECT_EQ(params.at("Slope").value, Dom(12.5));
    EXPECT_EQ(params.at("Blank").value, Dom(0.0));
    EXPECT_EQ(params.at("Angle").value, Dom(45.0));
    EXPECT_EQ(params.at("Ratio").value, Dom(0.5));
    EXPECT_EQ(c.praxItem()->embeddedData()->getGeometryParamDetail("Material")->dataType(), 3);

    // The whole text must be a finite number. A leading space, a trailing letter, an overflow such
    // as 1e999, inf and nan are all refused.
    struct Case { const char* text; bool number; };
    for (const Case& t : {Case{"12.5", true}, Case{"-3e2", true}, Case{"", false}, Case{" 1", false},
                          Case{"1x", false}, Case{"1e999", false}, Case{"inf", false}, Case{"-nan", false}})
        EXPECT_EQ(Controller::isNumber(t.text), t.number) << t.text;
}

// An assembly lists the shape files it is built from, and those must travel with it when it is
// saved.
TEST_F(ParametricControllerTest, AssemblyComponentsJoinTheSourceFiles)
{
    // Pier gives a file name without a type and gets .halvor; Cap uses the other name element and
    // states its type, kassy.
    const QByteArray components = "<Components><Part><ShapeFileName>Pier</ShapeFileName></Part>"
                                  "<Part><ShapeName>Cap</ShapeName><ShapeFileType>kassy</ShapeFileType></Part></Components>";
    file("a/param.xml", description("Assembly", param("Width", "LENGTH", "1"), "m", components));
    Controller c;
    ASSERT_TRUE(c.setUpController(file("a/geom.kassy")));
    // The components follow the part file and its description in sorted order, so Cap precedes
    // Pier although it is listed second.
    EXPECT_EQ(c.sourceDetails()->files,
              (std::vector<std::wstring>{L"geom.kassy", L"param.xml", L"Cap.kassy", L"Pier.halvor"}));
    // A single component is read as well.
    file("s/param.xml", description("Single", param("Width", "LENGTH", "1"), "m",
                                    "<Components><Part><ShapeFileName>Pier</ShapeFileName></Part></Components>"));
    ASSERT_TRUE(c.setUpController(file("s/geom.kassy")));
    // The controller was set up a second time, and Cap from the first assembly must not linger.
    EXPECT_EQ(c.xmlDetails()->componentFiles, (std::set<std::string>{"Pier.halvor"}));
}

// A good part is set up first, then each bad one is tried on the same controller. A refusal must
// give its reason and leave the earlier item in place.
TEST_F(ParametricControllerTest, BadPartFilesAndDescriptionsAreRefusedAndChangeNothing)
{
    file("ok/param.xml", description("Good", ThreeParams));
    Controller c;
    ASSERT_TRUE(c.setUpController(file("ok/geom.halvor")));
    // These are shared pointers, so the comparisons in the loop check for the very same objects.
    // Rebuilding equal ones during a refused set-up would fail too.
    const auto item = c.praxItem();
    const auto details = c.xmlDetails();
    const auto source = c.sourceDetails();

    file("img/geom_200.jpg");
    // Trailing spaces leave the XML well-formed, so the size is the one thing left to refuse.
    file("big/param.xml", description("Big", param("Width", "LENGTH", "1")) + QByteArray(2048001, ' '));
    // Two characters are too short, because nothing remains after the prefix; the three of "Abc"
    // in an earlier test are enough.
    file("short/param.xml", description("Ab", ThreeParams));
    file("broken/param.xml", "<ArrayOfScript><Script><Name>Broken");
    file("noscript/param.xml", "<Other/>");
    // Component names become file names beside the part. One that climbs out with ".." is refused,
    // and so is "sub/x", which merely goes down a level.
    file("escape/param.xml", description("Escape", ThreeParams, "m",
                                         "<Components><Part><ShapeFileName>../../etc/x</ShapeFileName></Part></Components>"));
    file("slash/param.xml", description("Slash", ThreeParams, "m",
                                        "<Components><Part><ShapeFileName>sub/x</ShapeFileName></Part></Components>"));
    // The first two characters of the name become a folder. Here they would be ".." and, in the
    // next file, "a/", and neither can be one.
    file("dots/param.xml", description("..Dots", ThreeParams));
    file("sep/param.xml", description("a/bc", ThreeParams));
    struct Case { const char* path; const char* reason; };
    for (const Case& t : {Case{"dots/geom.halvor", "cannot name a folder"}, Case{"sep/geom.halvor", "cannot name a folder"},
                          Case{"none/geom.halvor", "does not exist"}, Case{"ok/geom.obj", ".halvor or .kassy"},
                          Case{"img/geom.halvor", "No parameter description"},
                          Case{"big/geom.halvor", "larger than 2048000"}, Case{"short/geom.halvor", "template name"},
                          Case{"broken/geom.halvor", "not well-formed"}, Case{"noscript/geom.halvor", "ArrayOfScript"},
                          Case{"escape/geom.halvor", "outside its folder"}, Case{"slash/geom.halvor", "outside its folder"}}) {
        SCOPED_TRACE(t.path);
        const std::wstring path = (dir.path() + "/" + t.path).toStdWString();
        // Creates the part file where a case needs it, so the refusal comes from the reason under
        // test and not from a missing file. The "none" case has to stay without one.
        if (std::string(t.path) != "none/geom.halvor" && !QFile::exists(QString::fromStdWString(path)))
            file(t.path);
        EXPECT_FALSE(c.setUpController(path));
        EXPECT_NE(c.lastError().find(t.reason), std::string::npos) << c.lastError();
        EXPECT_EQ(c.praxItem(), item);
        EXPECT_EQ(c.xmlDetails(), details);
        EXPECT_EQ(c.sourceDetails(), source);
    }
}

// A model's content library and a library outside any model, each holding
// one girder item whose template folder has both part files.
class ParametricControllerLibraryTest : public ParametricControllerTest {
protected:
    // Builds the same small library under any root, so that a test can vary nothing but its place.
    // G1 is a good item with one size, S1, of length 250 mm; the description's own default of 10
    // differs on purpose from that. G0 is not JSON and sorts before G1.
    std::shared_ptr<ContentManagement::ContentLibrary> library(const QString& root, const char* references)
    {
        const QString templ = root + "Parts/Templates/Gi/rder/";
        writeFile(templ + "param.xml", description("Girder", param("Length", "LENGTH", "10")));
        // Both kinds of part file are present, so a test can see which one is preferred and remove
        // it to see the other.
        writeFile(templ + "geom.kassy", "{}");
        writeFile(templ + "geom.halvor", "{}");
        const QByteArray item = QByteArray(R"({"LocalName":"Deck","LocalDescription":"D","ContentDomain":"BridgeStructure",
            "Uri":"/Parts/BridgeStructure/Girder/G1.PraxItem","References":)") + references + R"(,
            "EmbeddedData":{"PartFamilyClassName":"Girder","PartFamilyId":"G1","LengthUnit":"mm",
              "GeometryParamDetails":{"Length":{"Details":["Length","",false,false,0]}},
              "PartRecords":[{"PartSizeId":"S1","Size":"A","PartSizeLocalName":"A","GeometryParamValues":{"Length":250}}]}})";
        writeFile(root + "Parts/BridgeStructure/Girder/G1.PraxItem", item);
        writeFile(root + "Parts/BridgeStructure/Girder/G0.PraxItem", "not json");
        return std::make_shared<ContentManagement::ContentLibrary>(root.toStdWString(), L"", nullptr);
    }
};

// The two libraries have the same content, and the path of the root alone makes one editable and
// the other read-only.
TEST_F(ParametricControllerLibraryTest, AnItemInAModelIsEditableAndOutsideReadOnly)
{
    const char* refs = R"([{"Uri":"/Parts/Templates/Gi/rder/"}])";
    Controller model;
    model.library = library(dir.path() + "/M.files/unversioned/content/", refs);
    // Only the smaller uri is opened: G0 is broken, so the set is refused.
    EXPECT_FALSE(model.setUpController(std::set<std::wstring>{L"/Parts/BridgeStructure/Girder/G1.PraxItem",
                                                              L"/Parts/BridgeStructure/Girder/G0.PraxItem"}));
    EXPECT_FALSE(model.setUpController(std::set<std::wstring>{}));
    EXPECT_FALSE(model.setUpController(std::set<std::wstring>{L"/Parts/BridgeStructure/Girder/Missing.PraxItem"}));
    // G1 sorts before G2, so G1 is opened and it doesn't matter that G2 does not exist.
    ASSERT_TRUE(model.setUpController(std::set<std::wstring>{L"/Parts/BridgeStructure/Girder/G1.PraxItem",
                                                             L"/Parts/BridgeStructure/Girder/G2.PraxItem"}));
    EXPECT_FALSE(model.isReadOnly());
    EXPECT_FALSE(model.isNewParametric());
    EXPECT_TRUE(model.referencesModelHalvor());

    RecordingView none;
    Controller empty;
    // Attaching a view needs both a controller that was set up and a view. When either is missing
    // the call fails, and the view has received no calls.
    EXPECT_FALSE(empty.initialize(&none));
    EXPECT_FALSE(model.initialize(nullptr));
    EXPECT_TRUE(none.calls.empty());

    RecordingView view;
    ASSERT_TRUE(model.initialize(&view));
    EXPECT_FALSE(model.isDirty());
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "setReadOnly"), 0);
    EXPECT_NE(view.partFilePath.find("/rder/geom.halvor"), std::string::npos) << view.partFilePath;
    // The view gets the part file first, then names, unit, family and placement, in this fixed
    // order. Code that moves a call in initialize has to keep it or change this list.
    const std::vector<std::string> head(view.calls.begin(), view.calls.begin() + 13);
    EXPECT_EQ(head, (std::vector<std::string>{"setPartFilePath", "setName", "setDescription", "setLengthUnit",
                                              "setContentDomain", "setSupportedFamilyClassNames", "setFamilyClassName",
                                              "setSupportedSubfamilyTypes", "setSubfamilyType", "setInvertUp",
                                              "setFlipYZ", "setTranslation", "setRotation"}));

    Controller outside;
    outside.library = library(dir.path() + "/Library/", refs);
    ASSERT_TRUE(outside.setUpController(std::set<std::wstring>{L"/Parts/BridgeStructure/Girder/G1.PraxItem"}));
    EXPECT_TRUE(outside.isReadOnly());
    EXPECT_FALSE(outside.referencesModelHalvor());
    RecordingView shown;
    ASSERT_TRUE(outside.initialize(&shown));
    // The read-only call comes last, after the view has been filled.
    EXPECT_EQ(shown.calls.back(), "setReadOnly");
}

// The lookup runs anew at each initialize, so changing the references and attaching a fresh view
// is enough for each case. A part file that isn't found leaves an empty path and is no error.
TEST_F(ParametricControllerLibraryTest, ThePartFileComesFromTheFirstFolderReference)
{
    Controller c;
    const QString root = dir.path() + "/M.files/unversioned/content/";
    c.library = library(root, R"([{"Uri":"/Parts/Templates/Gi/rder/"}])");
    ASSERT_TRUE(c.setUpController(std::set<std::wstring>{L"/Parts/BridgeStructure/Girder/G1.PraxItem"}));
    struct Case { std::vector<std::string> refs; const char* found; };
    // First case: the empty entry and the plain file reference are passed over, and the folder is
    // used. Second case: the first folder holds no part file, and the search doesn't go on to the
    // next. Third case: without a closing slash the entry is no folder.
    for (const Case& t : {Case{{"", "/Parts/Templates/Gi/rder/geom.halvor", "/Parts/Templates/Gi/rder/"}, "rder/geom.halvor"},
                          Case{{"/Parts/Templates/Gi/", "/Parts/Templates/Gi/rder/"}, ""},
                          Case{{"/Parts/Templates/Gi/rder/x"}, ""}}) {
        SCOPED_TRACE(t.refs.front());
        c.praxItem()->references() = t.refs;
        RecordingView view;
        ASSERT_TRUE(c.initialize(&view));
        if (*t.found)
            EXPECT_NE(view.partFilePath.find(t.found), std::string::npos) << view.partFilePath;
        else
            EXPECT_EQ(view.partFilePath, "");
    }
    // The kassy file is taken when no halvor file is there.
    c.praxItem()->references() = {"/Parts/Templates/Gi/rder/"};
    // With geom.halvor gone, the same folder reference now leads to geom.kassy.
    QFile::remove(root + "Parts/Templates/Gi/rder/geom.halvor");
    RecordingView view;
    ASSERT_TRUE(c.initialize(&view));
    EXPECT_NE(view.partFilePath.find("rder/geom.kassy"), std::string::npos) << view.partFilePath;
}

// Starts the tests from an opened, editable G1 with a view attached and two additional properties
// defined.
class ParametricControllerSizesTest : public ParametricControllerLibraryTest {
protected:
    void SetUp() override
    {
        ParametricControllerLibraryTest::SetUp();
        c.library = library(dir.path() + "/M.files/unversioned/content/", R"([{"Uri":"/Parts/Templates/Gi/rder/"}])");
        // Set before the set-up and the first initialize, so that the properties are known when
        // the tables are filled. The number and the flag give two different column types.
        c.additional = {{"Weight", Dom(1.5)}, {"Coated", Dom(false)}};
        ASSERT_TRUE(c.setUpController(std::set<std::wstring>{L"/Parts/BridgeStructure/Girder/G1.PraxItem"}))
            << c.lastError();
        ASSERT_TRUE(c.initialize(&view));
        // Clears the call list alone. The columns and rows recorded by the first initialize stay
        // and are used by the tests.
        view.calls.clear();
    }
    // Asks the controller anew each time, which matters where a test exchanges c for another
    // controller.
    std::shared_ptr<EmbeddedData> data() { return c.praxItem()->embeddedData(); }
    Controller c;
    RecordingView view;
};

// The first column is the size name, and the parameters follow; cells keep this order. Lengths
// appear in the item's own unit, so the cell says 250 and not 0.25.
TEST_F(ParametricControllerSizesTest, TheTableShowsSizesAndAdditionalProperties)
{
    ASSERT_EQ(view.partSizeColumns.size(), 2u);
    EXPECT_EQ(view.partSizeColumns[0].key, "name");
    EXPECT_EQ(view.partSizeColumns[1].key, "Length");
    EXPECT_EQ(view.partSizeColumns[1].kind, 0);
    ASSERT_EQ(view.rowNames.size(), 2u);
    EXPECT_EQ(view.rowNames[1], (std::pair<std::string, std::string>{"S1", "A"}));
    ASSERT_EQ(view.partSizeRows.size(), 1u);
    EXPECT_EQ(view.partSizeRows[0], (IParametricContentView::Cells{Dom("A"), Dom(250)}));

    RecordingView again;
    ASSERT_TRUE(c.initialize(&again));
    // The number at the end is the column type, taken from the default value: the flag gives 2 and
    // the weight of 1.5 gives 0.
    EXPECT_NE(std::find(again.calls.begin(), again.calls.end(), "addAdditionalPropertyColumn:Coated:2"), again.calls.end());
    EXPECT_NE(std::find(again.calls.begin(), again.calls.end(), "addAdditionalPropertyColumn:Weight:0"), again.calls.end());
}

TEST_F(ParametricControllerSizesTest, AddingRemovingAndWritingSizes)
{
    // Adding the same base name twice must give two ids and the names "Beam - 1" and "Beam - 2".
    // The new length is the description's default of 10, not the 250 of the existing size.
    ASSERT_TRUE(c.addSizeModelRow("Beam"));
    ASSERT_TRUE(c.addSizeModelRow("Beam"));
    ASSERT_EQ(view.addedRows.size(), 2u);
    EXPECT_NE(view.addedRows[0].first, view.addedRows[1].first);
    EXPECT_EQ(view.addedRows[0].second, (IParametricContentView::Cells{Dom("Beam - 1"), Dom(10.0)}));
    EXPECT_EQ(view.addedRows[1].second[0], Dom("Beam - 2"));
    EXPECT_EQ(data()->partRecords().size(), 3u);
    EXPECT_TRUE(c.isDirty());

    view.calls.clear();
    // The id selects the record. An unknown one is refused before the view hears of it, whatever
    // the row number says.
    EXPECT_FALSE(c.removeSizeModelRow(4, "nobody"));
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(c.removeSizeModelRow(1, view.addedRows[0].first));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"removePartSizeRow"}));
    EXPECT_EQ(data()->partRecords().size(), 2u);

    // The name column writes both the size and its local name, and a number typed there is stored
    // as text.
    c.setPartSizeDataValue(0, "S1", "name", false, Dom(42));
    EXPECT_EQ(data()->getPartRecord("S1")->size(), "42");
    EXPECT_EQ(data()->getPartRecord("S1")->partSizeLocalName(), "42");
    // The flag chooses the target: true stores an additional property, false a geometry value.
    // Mixing them up would put Weight among the geometry values, which the check below rules out.
    c.setPartSizeDataValue(3, "S1", "Weight", true, Dom(2.0));
    c.setPartSizeDataValue(1, "S1", "Length", false, Dom(300));
    EXPECT_EQ(data()->getPartRecord("S1")->getAdditionalProperty("Weight"), Dom(2.0));
    EXPECT_FALSE(data()->getPartRecord("S1")->hasGeometryParamValue("Weight"));
    EXPECT_EQ(data()->getPartRecord("S1")->getGeometryParamValue("Length"), Dom(300));
    // An edit for an unknown size is ignored and must not create a record.
    c.setPartSizeDataValue(1, "nobody", "Length", false, Dom(1));
    EXPECT_FALSE(data()->hasPartRecord("nobody"));
}

// Overrides are the values of one size, with lengths turned into metres, together with a key made
// from them. Sizes with the same values share a key, even though their ids differ.
TEST_F(ParametricControllerSizesTest, OverridesAreInMetresAndKeyedToSixDecimals)
{
    std::string key;
    Dom overrides = c.getPartSizeOverrides("S1", key);
    EXPECT_DOUBLE_EQ(overrides["Length"].asDouble(), 0.25);
    // With the unit changed, the same stored 250 is now read as metres: the factor is applied on
    // reading, and the stored value isn't converted.
    data()->setLengthUnit("m");
    overrides = c.getPartSizeOverrides("S1", key);
    EXPECT_DOUBLE_EQ(overrides["Length"].asDouble(), 250.0);

    ASSERT_TRUE(c.addSizeModelRow("B"));
    ASSERT_TRUE(c.addSizeModelRow("B"));
    const std::string a = view.addedRows[0].first, b = view.addedRows[1].first;
    // The digits after the sixth decimal are cut off, not rounded: 1.2345671 and 1.2345679 both
    // count as 1.234567. Rounding would turn the second into 1.234568 and give another key, as the
    // later value does.
    c.setPartSizeDataValue(1, a, "Length", false, Dom(1.2345671));
    c.setPartSizeDataValue(1, b, "Length", false, Dom(1.2345679));
    std::string keyA, keyB, keyS;
    c.getPartSizeOverrides(a, keyA);
    c.getPartSizeOverrides(b, keyB);
    c.getPartSizeOverrides("S1", keyS);
    EXPECT_EQ(keyA, keyB);
    EXPECT_NE(keyA, keyS);
    c.setPartSizeDataValue(1, b, "Length", false, Dom(1.234568));
    c.getPartSizeOverrides(b, keyB);
    EXPECT_NE(keyA, keyB);

    // A value the description does not know passes unchanged.
    c.setPartSizeDataValue(1, a, "Colour", false, Dom("red"));
    overrides = c.getPartSizeOverrides(a, keyA);
    EXPECT_EQ(overrides["Colour"], Dom("red"));

    std::string none;
    // An unknown size gives null overrides but still a key of full length, so the key alone
    // doesn't tell whether the size exists.
    EXPECT_TRUE(c.getPartSizeOverrides("nobody", none).isNull());
    EXPECT_EQ(none.size(), 32u);

    EXPECT_EQ(Controller::doubleToHexString(0.0, 6), "00000000");
    EXPECT_EQ(Controller::doubleToHexString(1.0, 6), "000000f03f");
}

// Cells are addressed by column number. Those used here are 0 priority, 1 name, 2 label, 4
// visible, 5 editable, 6 data type, 7 minimum and 9 group, so moving a column changes what these
// edits mean.
TEST_F(ParametricControllerSizesTest, AppearanceTableAndItsCells)
{
    // Depth joins with no group: it shows in General.
    data()->setGeometryParamDetail(std::make_shared<GeometryParamDetail>("Depth"));
    auto group = std::make_shared<GeometryParamGroup>("Main");
    group->paramNameSet().insert("Length");
    data()->setGeometryParamGroup(group);
    c.setTranslationProvider(std::make_shared<Brackets>());
    RecordingView shown;
    // From here on the controller talks to this view, and the one from the fixture gets no further
    // calls.
    ASSERT_TRUE(c.initialize(&shown));
    ASSERT_EQ(shown.appearanceColumns.size(), 10u);
    EXPECT_EQ(shown.appearanceColumns[7], (std::pair<std::string, int32_t>{"[Min Value]", 0}));
    EXPECT_EQ(shown.appearanceReadOnly, (IParametricContentView::ReadOnlyColumns{0, 1}));
    ASSERT_EQ(shown.appearanceRows.size(), 2u);
    EXPECT_EQ(shown.appearanceRows[0][1], Dom("Depth"));
    // The group is shown under its translated name although no such group exists in the data yet;
    // the first edit below creates it.
    EXPECT_EQ(shown.appearanceRows[0][9], Dom("[General]"));
    EXPECT_EQ(shown.appearanceRows[1][9], Dom("Main"));
    EXPECT_EQ(shown.partSizeColumns[0].label, "[Part Size Name]");
    // Filling the tables is not an edit, so the controller stays unchanged in its own eyes.
    EXPECT_FALSE(c.isDirty());

    // Moving the last parameter out erases its group; an empty name means General.
    c.setAppearanceDataValue(9, "Length", Dom(""));
    EXPECT_FALSE(data()->hasGeometryParamGroup("Main"));
    const auto general = data()->getGeometryParamGroup("[General]");
    ASSERT_TRUE(general);
    EXPECT_EQ(general->priority(), 0);
    EXPECT_EQ(general->paramNameSet(), (std::set<std::string>{"Length"}));
    // The translated name leads to the same group as the empty one did, so the set held in general
    // grows to two.
    c.setAppearanceDataValue(9, "Depth", Dom("[General]"));
    EXPECT_EQ(general->paramNameSet().size(), 2u);
    EXPECT_TRUE(c.isDirty());

    const uint64_t visible = c.numGeometryParametersVisible();
    // The column says visible and the detail stores hidden, so the value is turned round: false in
    // the cell gives hidden true.
    c.setAppearanceDataValue(4, "Depth", Dom(false));
    EXPECT_TRUE(data()->getGeometryParamDetail("Depth")->hidden());
    EXPECT_EQ(c.numGeometryParametersVisible(), visible - 1);
    c.setAppearanceDataValue(5, "Depth", Dom(false));
    EXPECT_EQ(c.numGeometryParametersEditable(), 1u);
    // A new label also concerns the part size table, so the view is told about it along with the
    // parameter's name.
    c.setAppearanceDataValue(2, "Depth", Dom("Deep"));
    EXPECT_EQ(shown.labels, (std::vector<std::pair<std::string, std::string>>{{"Depth", "Deep"}}));
    // A minimum is set first and then the data type changes to 2, which has no range, so the
    // minimum goes back to NaN.
    c.setAppearanceDataValue(7, "Depth", Dom(1));
    c.setAppearanceDataValue(6, "Depth", Dom(2));
    EXPECT_EQ(data()->getGeometryParamDetail("Depth")->dataType(), 2);
    EXPECT_TRUE(std::isnan(data()->getGeometryParamDetail("Depth")->min()));
    // The view shows this column as read-only, yet the controller itself accepts a new priority.
    c.setAppearanceDataValue(0, "Depth", Dom(7));
    EXPECT_EQ(data()->getGeometryParamDetail("Depth")->priority(), 7);
    // An unknown parameter is ignored, and the count below shows that none was added.
    c.setAppearanceDataValue(4, "Nobody", Dom(false));
    EXPECT_EQ(c.numGeometryParameters(), 2u);
    EXPECT_EQ(c.numGeometryParameterGroups(), 1u);
}

// There are two flags: one for unsaved changes, and one for changes that the catalogue must
// follow. Attaching the view again clears both, which the test uses as a reset between steps.
TEST_F(ParametricControllerSizesTest, NameAndPlacementRaiseTheCatalogueFlagOnlyOnChange)
{
    EXPECT_FALSE(c.isDirty());
    // The name column can't rename a parameter. The edit still marks the item as dirty while the
    // name stays as it was.
    c.setAppearanceDataValue(1, "Length", Dom("Other"));
    EXPECT_TRUE(c.isDirty());
    EXPECT_EQ(data()->getGeometryParamDetail("Length")->name(), "Length");

    ASSERT_TRUE(c.initialize(&view));
    c.setDescription("New");
    EXPECT_TRUE(c.isDirty());
    EXPECT_FALSE(c.needsCatalogUpdate());

    ASSERT_TRUE(c.initialize(&view));
    // Writing back the present values must raise neither flag, since a view may echo what it was
    // just given.
    c.setTranslation(data()->translation());
    c.setRotation(data()->rotation());
    c.setInvertUp(false);
    c.setFlipYZ(false);
    EXPECT_FALSE(c.needsCatalogUpdate());
    EXPECT_FALSE(c.isDirty());
    // NaN compares unequal to everything, so a plain comparison would take it for a change; it has
    // to be refused explicitly.
    c.setTranslation(Vec<3, double>(std::nan(""), 0.0, 0.0));
    EXPECT_FALSE(c.needsCatalogUpdate());
    c.setTranslation(Vec<3, double>(0.0, 0.0, 2.0));
    EXPECT_TRUE(c.needsCatalogUpdate());
    EXPECT_EQ(data()->translation()[2], 2.0);

    ASSERT_TRUE(c.initialize(&view));
    c.setInvertUp(true);
    EXPECT_TRUE(c.needsCatalogUpdate());
    // The reset clears the flags but not the data, so setting true a second time is no change.
    ASSERT_TRUE(c.initialize(&view));
    c.setInvertUp(true);
    EXPECT_FALSE(c.needsCatalogUpdate());

    // One call renames the item and its part family together.
    c.setName("Renamed");
    EXPECT_TRUE(c.needsCatalogUpdate());
    EXPECT_EQ(c.getLocalName(), "Renamed");
    EXPECT_EQ(data()->partFamilyLocalName(), "Renamed");
}

// Starts from an item that passes, then breaks one thing per case, so a failure points to a single
// rule.
TEST_F(ParametricControllerSizesTest, ValidityNeedsNamesDomainsAndSizes)
{
    // The library's item has no part domain, category or family name, and these must be filled in
    // before it can pass.
    data()->setPartContentDomain("BridgeStructure");
    data()->setPartCategory("Bridge");
    data()->setPartFamilyLocalName("Deck");
    EXPECT_TRUE(c.isValid());
    // The change is a function without arguments that works on the fixture's c, so the controller
    // under test has to be in c when it runs.
    struct Case { const char* what; std::function<void()> change; bool valid; };
    const std::vector<Case> cases{
        {"slash in name", [&] { c.praxItem()->setLocalName("Deck/2"); }, true},
        {"question mark", [&] { c.praxItem()->setLocalName("Deck?"); }, false},
        {"backslash", [&] { c.praxItem()->setLocalName("Deck\\2"); }, false},
        {"empty name", [&] { c.praxItem()->setLocalName(""); }, false},
        {"unassigned domain", [&] { c.praxItem()->setContentDomain("Unassigned"); }, false},
        {"no category", [&] { data()->setPartCategory(""); }, false},
        {"no sizes", [&] { data()->clearPartRecords(); }, false},
        {"size without name", [&] { data()->getPartRecord("S1")->setSize(""); }, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        // Cases such as clearing the sizes can't be undone, so each one opens the item afresh from
        // the library.
        Controller fresh;
        fresh.library = c.library;
        ASSERT_TRUE(fresh.setUpController(std::set<std::wstring>{L"/Parts/BridgeStructure/Girder/G1.PraxItem"}));
        RecordingView v;
        ASSERT_TRUE(fresh.initialize(&v));
        std::swap(c, fresh); // the cases edit c's item
        data()->setPartContentDomain("BridgeStructure");
        data()->setPartCategory("Bridge");
        data()->setPartFamilyLocalName("Deck");
        t.change();
        EXPECT_EQ(c.isValid(), t.valid);
    }
    Controller unattached;
    unattached.library = c.library;
    ASSERT_TRUE(unattached.setUpController(std::set<std::wstring>{L"/Parts/BridgeStructure/Girder/G1.PraxItem"}));
    EXPECT_FALSE(unattached.isValid());
}

// Preparing fills in what can be derived from the rest of the item, and must run before save for
// these values to reach the file.
TEST_F(ParametricControllerSizesTest, PreparingDerivesGlobalNamesPortsAndGroupPriorities)
{
    c.setName("My part 2");
    data()->getGeometryParamDetail("Length")->setPriority(3);
    auto depth = std::make_shared<GeometryParamDetail>("Depth");
    depth->setPriority(1);
    data()->setGeometryParamDetail(depth);
    auto both = std::make_shared<GeometryParamGroup>("Both");
    // A group takes the smallest priority among its parameters: of 3 and 1 that is 1. Ghost has no
    // detail and doesn't count, so the second group has nothing to compare and gets the largest
    // value, which sorts it last.
    both->paramNameSet() = {"Length", "Depth", "Ghost"};
    auto none = std::make_shared<GeometryParamGroup>("None");
    none->paramNameSet() = {"Ghost"};
    data()->setGeometryParamGroup(both);
    data()->setGeometryParamGroup(none);
    auto port = std::make_shared<Port>();
    data()->getPartRecord("S1")->ports().push_back(port);
    c.prepareForSave();
    // The global name is the local one in capitals, with spaces as underscores and a prefix.
    EXPECT_EQ(c.praxItem()->globalName(), "GLOBAL_MY_PART_2");
    EXPECT_EQ(data()->partFamilyGlobalName(), "GLOBAL_MY_PART_2");
    EXPECT_EQ(both->priority(), 1);
    EXPECT_EQ(none->priority(), std::numeric_limits<int64_t>::max());
    // The port had no type and receives the content domain.
    EXPECT_EQ(port->portType(), "BridgeStructure");
    // Only while it is empty.
    c.setName("Other");
    c.prepareForSave();
    EXPECT_EQ(c.praxItem()->globalName(), "GLOBAL_MY_PART_2");
    // The local family name follows each rename, unlike the global name, which stays once it is
    // set.
    EXPECT_EQ(data()->partFamilyLocalName(), "Other");
}

// The full path of a new part: set up from loose files, attach a view, prepare, save twice, open
// again from the library and enter it in a catalogue.
TEST_F(ParametricControllerTest, ANewItemSavesItsTemplateFolderAndReopens)
{
    const QByteArray xml = description("BeBeam", ThreeParams);
    file("src/Beam.xml", xml);
    file("src/Beam_200.jpg", "jpeg");
    const std::wstring part = file("src/Beam.halvor", "recipe");
    Controller c;
    const QString root = attachModel(c);
    ASSERT_TRUE(c.setUpController(part));
    RecordingView view;
    ASSERT_TRUE(c.initialize(&view));
    EXPECT_TRUE(c.isValid());
    c.prepareForSave();
    ASSERT_TRUE(c.save());

    const std::string templ = c.xmlDetails()->name;
    const QString folder = root + "Parts/Templates/Be/" + QString::fromStdString(templ.substr(2)) + "/";
    // The loose names are changed to the template layout while copying: Beam_200.jpg is stored as
    // 200.jpg and Beam.halvor as geom.halvor.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"200.jpg", "geom.halvor", "param.xml"}));
    QFile rewritten(folder + "param.xml");
    ASSERT_TRUE(rewritten.open(QIODevice::ReadOnly));
    // Apart from the new template name, the description must come out byte for byte as it was.
    EXPECT_EQ(rewritten.readAll(), QByteArray(xml).replace("BeBeam", QByteArray::fromStdString(templ)));
    // The uri starts with a slash and the root ends with one, so the first character is dropped.
    const QString itemPath = root + QString::fromStdString(c.praxItem()->uri()).mid(1);
    QFile itemFile(itemPath);
    ASSERT_TRUE(itemFile.open(QIODevice::ReadOnly));
    // The item file uses CRLF line ends and tab indents.
    EXPECT_TRUE(itemFile.readAll().contains("\r\n\t\""));
    itemFile.close();
    // The item stays new: a second save copies the sources again.
    file("src/Beam.halvor", "recipe, edited");
    // The template name was fixed at set-up, so the second save writes to the same folder and
    // overwrites the geometry there.
    ASSERT_TRUE(c.save());
    QFile geometry(folder + "geom.halvor");
    ASSERT_TRUE(geometry.open(QIODevice::ReadOnly));
    EXPECT_EQ(geometry.readAll(), QByteArray("recipe, edited"));
    QFile again(folder + "param.xml");
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray(xml).replace("BeBeam", QByteArray::fromStdString(templ)));

    Controller reopened;
    reopened.library = c.library;
    // Opening by uri shows that the stored item, its reference and its template folder fit
    // together without help from the first controller.
    ASSERT_TRUE(reopened.setUpController(std::set<std::wstring>{Utf8ToW(c.praxItem()->uri())})) << reopened.lastError();
    EXPECT_FALSE(reopened.isReadOnly());
    EXPECT_EQ(reopened.getPartFamilyId(), c.getPartFamilyId());
    EXPECT_EQ(reopened.getLocalName(), "Beam");
    EXPECT_EQ(reopened.xmlDetails()->name, templ);
    RecordingView shown;
    ASSERT_TRUE(reopened.initialize(&shown));
    EXPECT_EQ(shown.partFilePath, (folder + "geom.halvor").toStdString());

    // The catalogue is made with its header when missing and lists the item.
    const std::wstring catalog = (root + "Parts/BridgeStructure/Girders.PraxCat").toStdWString();
    ASSERT_TRUE(c.saveCatalogFile(catalog));
    Dom cat;
    ASSERT_TRUE(DomReaderJson::FromFilename(catalog, cat));
    // The header of a new catalogue takes the global name that prepareForSave derived from "Beam",
    // so it depends on that earlier call.
    EXPECT_EQ(cat["GlobalName"], Dom("GLOBAL_BEAM"));
    EXPECT_EQ(cat["ContentDomain"], Dom("BridgeStructure"));
    EXPECT_NE(cat.ToJson().find(c.praxItem()->uri()), std::string::npos);
}

// Two ways for a save to be refused. In both the item file must be left alone, as an item without
// its template folder could not be used.
TEST_F(ParametricControllerTest, SavingWritesNothingWhenReadOnlyOrASourceIsGone)
{
    file("gone/Beam.xml", description("BeBeam", ThreeParams));
    const std::wstring part = file("gone/Beam.halvor");
    Controller c;
    const QString root = attachModel(c);
    ASSERT_TRUE(c.setUpController(part));
    // Removed after the set-up, so the loss can be noticed no earlier than in save.
    QFile::remove(QString::fromStdWString(part));
    EXPECT_FALSE(c.save());
    EXPECT_FALSE(QFile::exists(root + QString::fromStdString(c.praxItem()->uri()).mid(1)));

    const QString outside = dir.path() + "/Library/";
    const QString templ = outside + "Parts/Templates/Gi/rder/";
    writeFile(templ + "param.xml", description("Girder", param("Length", "LENGTH", "10")));
    // The same kind of item under a plain folder, which makes it read-only; it needs no sizes,
    // since it is never to be stored.
    writeFile(outside + "Parts/BridgeStructure/Girder/G1.PraxItem",
          R"({"LocalName":"Deck","ContentDomain":"BridgeStructure","Uri":"/Parts/BridgeStructure/Girder/G1.PraxItem",
              "References":[{"Uri":"/Parts/Templates/Gi/rder/"}],"EmbeddedData":{"PartFamilyClassName":"Girder"}})");
    Controller locked;
    locked.library = std::make_shared<ContentManagement::ContentLibrary>(outside.toStdWString(), L"", nullptr);
    ASSERT_TRUE(locked.setUpController(std::set<std::wstring>{L"/Parts/BridgeStructure/Girder/G1.PraxItem"}));
    // The change is accepted in memory; the refusal comes from save, and the stored file is read
    // to confirm it.
    locked.setName("Changed");
    EXPECT_FALSE(locked.save());
    QFile stored(outside + "Parts/BridgeStructure/Girder/G1.PraxItem");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_FALSE(stored.readAll().contains("Changed"));
    Dom templDom;
    // Exporting is possible from a read-only item, importing is not. The template is its own, so a
    // wrong family class can't be the reason.
    locked.exportAsTemplate(templDom);
    EXPECT_FALSE(locked.importFromTemplate(templDom, true));
}

// The template is taken before the edits, so importing it has to bring the old label back. The
// flag picks the part to import: true for appearance, false for part sizes.
TEST_F(ParametricControllerSizesTest, TemplatesCarryAppearanceAndSizes)
{
    Dom templ;
    c.exportAsTemplate(templ);
    data()->getGeometryParamDetail("Length")->setLabel("Changed");
    data()->getPartRecord("S1")->setGeometryParamValue("Length", Dom(1));
    // Clears the dirty flag that the export and edits might leave, so the flag seen below comes
    // from the import.
    ASSERT_TRUE(c.initialize(&view));
    view.calls.clear();

    ASSERT_TRUE(c.importFromTemplate(templ, true));
    EXPECT_EQ(data()->getGeometryParamDetail("Length")->label(), "Length");
    // The import fills the whole table again, from its set-up call to its completion call, instead
    // of sending single cells.
    EXPECT_EQ(view.calls.front(), "setupAppearanceTable");
    EXPECT_EQ(view.calls.back(), "appearanceTableComplete");
    EXPECT_TRUE(c.isDirty());

    view.calls.clear();
    ASSERT_TRUE(c.importFromTemplate(templ, false));
    EXPECT_EQ(view.calls.front(), "setupPartSizeTable");
    EXPECT_EQ(view.calls.back(), "partSizeTableComplete");

    // Without appearance support the import still succeeds, the view untouched.
    c.appearance = false;
    ASSERT_TRUE(c.initialize(&view));
    view.calls.clear();
    ASSERT_TRUE(c.importFromTemplate(templ, true));
    // The data has changed all the same, so the item is dirty even though the view saw nothing.
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(c.isDirty());

    Dom other = templ;
    // A template belongs to one family class, and one from another class is refused.
    other["PartFamilyClassName"] = "Pier";
    EXPECT_FALSE(c.importFromTemplate(other, true));
}

} // namespace controller_test
