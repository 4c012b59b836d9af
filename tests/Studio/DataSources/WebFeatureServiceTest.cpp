// A web feature service connected through the Connect to Data Source dialog
// and imported into a new model: a small OGC API Features server (static
// JSON on localhost) read by GDAL through our code, and the ways such a
// server fails.

#include "DataSourceExplorerFixture.h"

#include "ModalScript.h"

#include "../../common/FuzzLoop.h"
#include "../../common/HangWatchdog.h"
#include "../../common/StaticHttpServer.h"

#include <Oriv_CoreAPI/FdoServerDataProvider.h>
#include <Oriv_CoreAPI/NewModelConfig.h>
#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_FeatureStore/ServerConnection.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Studio/DataSources/ConnectDataSourceDlg.h>
#include <Studio/DataSources/DataSourceConfigurationDlg.h>
#include <Studio/DataSources/SelectDataSourceDlg.h>
#include <Studio/DataSources/WSConnectionWidget.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <iostream>

namespace {

using oriv::test::StaticHttpServer;

// Three buildings near 15 E, 48 N, as a service gives them (lon/lat).
const char kWfsBuildings[] = R"({"type": "FeatureCollection", "features": [
 {"type": "Feature", "id": 1, "properties": {"name": "Town Hall", "floors": 3},
  "geometry": {"type": "Polygon", "coordinates": [[[15.0, 48.0], [15.001, 48.0], [15.001, 48.001], [15.0, 48.001], [15.0, 48.0]]]}},
 {"type": "Feature", "id": 2, "properties": {"name": "School", "floors": 2},
  "geometry": {"type": "Polygon", "coordinates": [[[15.002, 48.0], [15.003, 48.0], [15.003, 48.001], [15.002, 48.0]]]}},
 {"type": "Feature", "id": 3, "properties": {"name": "Mill", "floors": 1},
  "geometry": {"type": "Polygon", "coordinates": [[[15.004, 48.0], [15.005, 48.0], [15.005, 48.001], [15.004, 48.0]]]}}]})";

QByteArray wfsCollection(const QString& base, const char* id, const char* title)
{
    return QStringLiteral(R"({"id": "%2", "title": "%3", "itemType": "feature",
 "extent": {"spatial": {"bbox": [[14.9, 47.9, 15.1, 48.1]]}},
 "links": [{"href": "%1/collections/%2/items", "rel": "items", "type": "application/geo+json"}]})")
        .arg(base, QLatin1String(id), QLatin1String(title))
        .toUtf8();
}

// The landing page, conformance, two collections and their items under `root`.
void serveFeatures(StaticHttpServer& server, const QString& root)
{
    const QString base = server.url(root);
    server.setJson(root, QStringLiteral(R"({"title": "Town data", "links": [
 {"href": "%1", "rel": "self", "type": "application/json"},
 {"href": "%1/conformance", "rel": "conformance", "type": "application/json"},
 {"href": "%1/collections", "rel": "data", "type": "application/json"}]})")
                             .arg(base)
                             .toUtf8());
    server.setJson(root + QStringLiteral("/conformance"), R"({"conformsTo": [
 "http://www.opengis.net/spec/ogcapi-features-1/1.0/conf/core",
 "http://www.opengis.net/spec/ogcapi-features-1/1.0/conf/geojson"]})");
    server.setJson(root + QStringLiteral("/collections"),
                   "{\"links\": [], \"collections\": [" + wfsCollection(base, "buildings", "Buildings") + ", "
                       + wfsCollection(base, "lanes", "Lanes") + "]}");
    server.setJson(root + QStringLiteral("/collections/buildings"), wfsCollection(base, "buildings", "Buildings"));
    server.setJson(root + QStringLiteral("/collections/lanes"), wfsCollection(base, "lanes", "Lanes"));
    server.setJson(root + QStringLiteral("/collections/buildings/items"), kWfsBuildings, "application/geo+json");
    server.setJson(root + QStringLiteral("/collections/lanes/items"),
                   R"({"type": "FeatureCollection", "features": [{"type": "Feature", "id": 1, "properties": {"name": "A"},
  "geometry": {"type": "LineString", "coordinates": [[15.0, 48.0], [15.01, 48.0]]}}]})",
                   "application/geo+json");
}

class WebFeatureServiceTest : public datasourcetest::DataSourceExplorerFixture {
protected:
    void SetUp() override
    {
        DataSourceExplorerFixture::SetUp();
        // A silent server is given up on soon, not after the usual half minute.
        qputenv("GDAL_HTTP_TIMEOUT", "3");
        kvon::ConnectDataSourceDlg::s_lastConnectionType = -1;
        // The user's path: a model made by New Model, its explorer.
        delete explorer.data();
        app->CloseDocument();
        kvon::api::NewModelConfig config;
        config.name = L"Town";
        config.databaseCS = L"EPSG:32633";
        const QString path = files.filePath(QStringLiteral("Town.sqlite"));
        ASSERT_TRUE(app->NewCityModel(config, path));
        ASSERT_NE(app->OpenDocument(path, false, false, false, nullptr), nullptr);
        model = app->GetActiveModel();
        ASSERT_NE(model, nullptr);
        explorer = new kvon::DataSourceExplorer(window);
    }

    void TearDown() override
    {
        qunsetenv("GDAL_HTTP_TIMEOUT");
        DataSourceExplorerFixture::TearDown();
    }

    struct Flow {
        QString url;
        QStringList collections; // listed by the chooser
        QString chosen;          // empty: the chooser is cancelled
        QStringList messages;    // the boxes' texts and details
        bool configured = false;
        std::function<void()> onChoose; // runs when the chooser shows
        std::function<void(QProgressDialog*)> onConnecting; // runs while the connect waits
    };

    // Add Data Source from a database or service: the WFS page with `url`,
    // the chooser, the configuration dialog into buildings, Close and Refresh.
    void addService(Flow& flow)
    {
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                flow.messages << box->text() + (box->detailedText().isEmpty() ? QString() : QLatin1Char('\n') + box->detailedText());
                box->button(QMessageBox::Ok)->click();
            } else if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
                if (flow.onConnecting)
                    flow.onConnecting(progress);
            } else if (auto* connect = qobject_cast<kvon::ConnectDataSourceDlg*>(modal)) {
                auto* types = connect->findChild<QComboBox*>(QStringLiteral("comboConnectionType"));
                types->setCurrentIndex(types->findText(QStringLiteral("WFS")));
                auto* page = connect->findChild<kvon::WSConnectionWidget*>();
                page->findChild<QComboBox*>(QStringLiteral("serverCombo"))->setEditText(flow.url);
                connect->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
            } else if (auto* select = qobject_cast<kvon::SelectDataSourceDlg*>(modal)) {
                if (flow.onChoose)
                    flow.onChoose();
                QTreeWidgetItem* group = select->findChild<QTreeWidget*>(QStringLiteral("treeDataSources"))->topLevelItem(0);
                for (int i = 0; group && i < group->childCount(); ++i) {
                    flow.collections << group->child(i)->text(0);
                    group->child(i)->setCheckState(0, group->child(i)->text(0) == flow.chosen ? Qt::Checked
                                                                                                : Qt::Unchecked);
                }
                if (flow.chosen.isEmpty())
                    select->reject();
                else
                    select->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
            } else if (auto* configure = qobject_cast<kvon::DataSourceConfigurationDlg*>(modal)) {
                flow.configured = true;
                auto* type = configure->findChild<kvon::ExtendedComboBox*>(QStringLiteral("typeBox"));
                auto building = std::make_shared<kvon::api::FdoDataImportConfig>(model);
                building->targetClassName = L"Building";
                type->setEditText(explorer->featureTypeText(building));
                configure->findChild<QPushButton*>(QStringLiteral("btnOkRefresh"))->click();
            }
        });
        poll.start();
        auto* add = explorer->findChild<QToolButton*>(QStringLiteral("btnAddDbDataSource"));
        ASSERT_NE(add, nullptr);
        add->click();
        QCoreApplication::processEvents();
    }

    std::vector<std::shared_ptr<kvon::api::DataImportConfig>> stored() const
    {
        std::vector<std::shared_ptr<kvon::api::DataImportConfig>> out;
        model->getDataImportConfigs([&out](std::shared_ptr<kvon::api::DataImportConfig> c) {
            out.push_back(std::move(c));
            return true;
        });
        return out;
    }
};

TEST_F(WebFeatureServiceTest, ACollectionIsListedChosenAndImportedIntoANewModel)
{
    StaticHttpServer server;
    serveFeatures(server, QStringLiteral("/town"));
    Flow flow;
    flow.url = QStringLiteral("  ") + server.url(QStringLiteral("/town")) + QStringLiteral(" ");
    flow.chosen = QStringLiteral("buildings");
    addService(flow);

    EXPECT_EQ(flow.collections, (QStringList{QStringLiteral("buildings"), QStringLiteral("lanes")}));
    EXPECT_TRUE(flow.messages.isEmpty()) << flow.messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(flow.configured);
    const auto sources = stored();
    ASSERT_EQ(sources.size(), 1u) << "only the chosen collection";
    const auto& source = sources.front();
    EXPECT_EQ(source->name, L"buildings");
    EXPECT_EQ(QString::fromStdWString(source->connectionString),
              QStringLiteral("FeatureServer=%1?version=1.1.0;DataStore=buildings").arg(server.url(QStringLiteral("/town"))));
    EXPECT_TRUE(source->hasBeenImported());

    // The buildings in the model file, in the model's system (UTM 33: 15 E is 500 km).
    kvon::CityObject buildings(model->Db(), L"Building");
    ASSERT_TRUE(buildings.querySequential(kvon::CityObject::CreateFilterByDataSourceID(source->guid())));
    int count = 0;
    while (buildings.readNext()) {
        ++count;
        kvon::GeometryBuffer shape;
        ASSERT_TRUE(buildings.getGeometryBuffer(shape));
        const kvon::BBox2d box = shape.GetBBox2d();
        EXPECT_NEAR(box.min.x, 500000.0 + 75.0 * (count - 1) * 2, 200.0);
        EXPECT_NEAR(box.min.y, 5316000.0, 2000.0);
    }
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(model->Db()->HasPendingChanges());
}

// The older protocol, WFS 1.1.0: capabilities, the layer's schema and its
// features in GML, in the model's own system.
void serveWfs(StaticHttpServer& server, const QString& path)
{
    const QString url = server.url(path);
    server.setJson(path + QStringLiteral("#GETCAPABILITIES"), QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<wfs:WFS_Capabilities version="1.1.0" xmlns:wfs="http://www.opengis.net/wfs" xmlns:ows="http://www.opengis.net/ows"
  xmlns:ogc="http://www.opengis.net/ogc" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:town="http://town.example/town">
 <ows:OperationsMetadata>
  <ows:Operation name="GetCapabilities"><ows:DCP><ows:HTTP><ows:Get xlink:href="%1?"/></ows:HTTP></ows:DCP></ows:Operation>
  <ows:Operation name="DescribeFeatureType"><ows:DCP><ows:HTTP><ows:Get xlink:href="%1?"/></ows:HTTP></ows:DCP></ows:Operation>
  <ows:Operation name="GetFeature"><ows:DCP><ows:HTTP><ows:Get xlink:href="%1?"/></ows:HTTP></ows:DCP></ows:Operation>
 </ows:OperationsMetadata>
 <wfs:FeatureTypeList>
  <wfs:FeatureType><wfs:Name>town:parcels</wfs:Name><wfs:Title>Parcels</wfs:Title>
   <wfs:DefaultSRS>urn:ogc:def:crs:EPSG::32633</wfs:DefaultSRS>
   <ows:WGS84BoundingBox><ows:LowerCorner>14.9 47.9</ows:LowerCorner><ows:UpperCorner>15.1 48.1</ows:UpperCorner></ows:WGS84BoundingBox>
  </wfs:FeatureType>
 </wfs:FeatureTypeList>
</wfs:WFS_Capabilities>)")
                                                                   .arg(url)
                                                                   .toUtf8(),
                   "text/xml");
    server.setJson(path + QStringLiteral("#DESCRIBEFEATURETYPE"), R"(<?xml version="1.0" encoding="UTF-8"?>
<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:gml="http://www.opengis.net/gml"
  xmlns:town="http://town.example/town" targetNamespace="http://town.example/town" elementFormDefault="qualified">
 <xsd:import namespace="http://www.opengis.net/gml" schemaLocation="http://schemas.opengis.net/gml/3.1.1/base/gml.xsd"/>
 <xsd:complexType name="parcelsType"><xsd:complexContent><xsd:extension base="gml:AbstractFeatureType"><xsd:sequence>
  <xsd:element name="name" type="xsd:string" minOccurs="0"/>
  <xsd:element name="geom" type="gml:SurfacePropertyType" minOccurs="0"/>
 </xsd:sequence></xsd:extension></xsd:complexContent></xsd:complexType>
 <xsd:element name="parcels" type="town:parcelsType" substitutionGroup="gml:_Feature"/>
</xsd:schema>)",
                   "text/xml");
    QByteArray members;
    for (int i = 0; i < 2; ++i) {
        const double x = 500000.0 + 100.0 * i;
        members += QStringLiteral(R"(<gml:featureMember><town:parcels gml:id="parcels.%1"><town:name>P%1</town:name>
<town:geom><gml:Polygon srsName="urn:ogc:def:crs:EPSG::32633"><gml:exterior><gml:LinearRing><gml:posList>%2 5316000 %3 5316000 %3 5316010 %2 5316000</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></town:geom></town:parcels></gml:featureMember>)")
                       .arg(i + 1)
                       .arg(x, 0, 'f', 1)
                       .arg(x + 10.0, 0, 'f', 1)
                       .toUtf8();
    }
    server.setJson(path + QStringLiteral("#GETFEATURE"),
                   R"(<?xml version="1.0" encoding="UTF-8"?>
<wfs:FeatureCollection xmlns:wfs="http://www.opengis.net/wfs" xmlns:gml="http://www.opengis.net/gml"
  xmlns:town="http://town.example/town" numberOfFeatures="2">)"
                       + members + "</wfs:FeatureCollection>",
                   "text/xml; subtype=gml/3.1.1");
}

TEST_F(WebFeatureServiceTest, TheOlderProtocolGoesThroughTheSamePage)
{
    StaticHttpServer server;
    serveWfs(server, QStringLiteral("/ows"));
    Flow flow;
    flow.url = server.url(QStringLiteral("/ows")) + QStringLiteral("?service=WFS");
    flow.chosen = QStringLiteral("town:parcels");
    addService(flow);
    EXPECT_EQ(flow.collections, QStringList{flow.chosen});
    EXPECT_TRUE(flow.messages.isEmpty()) << flow.messages.join(QLatin1Char('\n')).toStdString()
                                         << server.requests().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(stored().size(), 1u);
    kvon::CityObject buildings(model->Db(), L"Building");
    ASSERT_TRUE(buildings.querySequential(kvon::CityObject::CreateFilterByDataSourceID(stored().front()->guid())));
    std::vector<double> left;
    while (buildings.readNext()) {
        kvon::GeometryBuffer shape;
        ASSERT_TRUE(buildings.getGeometryBuffer(shape));
        left.push_back(shape.GetBBox2d().min.x);
    }
    EXPECT_EQ(left, (std::vector<double>{500000.0, 500100.0}));
    // Only the older protocol was asked, and with the chosen version.
    for (const QString& request : server.requests())
        EXPECT_TRUE(request.contains(QStringLiteral("version=1.1.0"), Qt::CaseInsensitive)) << request.toStdString();
}

TEST_F(WebFeatureServiceTest, AServerThatFailsIsNamedAndTheModelStaysAsItWas)
{
    StaticHttpServer server;
    serveFeatures(server, QStringLiteral("/town"));
    // Each failure comes before the chooser: the service gives no layers.
    StaticHttpServer::Reply silent;
    silent.silent = true;
    StaticHttpServer::Reply broken;
    broken.status = 500;
    broken.body = "{\"error\": \"down\"}";
    server.setReply(QStringLiteral("/silent"), silent);
    server.setReply(QStringLiteral("/broken"), broken);
    server.setJson(QStringLiteral("/garbage"), "<html>this is no service</html>", "text/html");
    const QString refused = QStringLiteral("http://127.0.0.1:1/none");
    for (const QString& url : {server.url(QStringLiteral("/silent")), server.url(QStringLiteral("/broken")),
                               server.url(QStringLiteral("/garbage")), refused}) {
        SCOPED_TRACE(url.toStdString());
        Flow flow;
        flow.url = url;
        flow.chosen = QStringLiteral("buildings");
        addService(flow);
        ASSERT_EQ(flow.messages.size(), 1);
        EXPECT_TRUE(flow.messages[0].startsWith(QStringLiteral("There is no valid data source to import.")));
        EXPECT_TRUE(flow.messages[0].contains(url)) << flow.messages[0].toStdString();
        EXPECT_FALSE(flow.configured);
        EXPECT_TRUE(stored().empty());
    }

    // A collection whose items fail once it was listed: the import names
    // the layer and the server, and keeps nothing of it.
    Flow flow;
    flow.url = server.url(QStringLiteral("/town"));
    flow.chosen = QStringLiteral("lanes");
    flow.onChoose = [&] { server.setReply(QStringLiteral("/town/collections/lanes/items"), broken); };
    addService(flow);
    ASSERT_TRUE(flow.configured);
    ASSERT_FALSE(flow.messages.isEmpty());
    const QString shown = flow.messages.join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QStringLiteral("lanes")) && shown.contains(flow.url)) << shown.toStdString();
    kvon::CityObject buildings(model->Db(), L"Building");
    EXPECT_EQ(buildings.queryCount(fdo::Expression()), 0);
}

TEST_F(WebFeatureServiceTest, CancelStopsTheWaitOnAServerThatNeverAnswers)
{
    // GDAL would wait five minutes a request: only the Cancel ends this one.
    qputenv("GDAL_HTTP_TIMEOUT", "300");
    StaticHttpServer server;
    StaticHttpServer::Reply silent;
    silent.silent = true;
    server.setReply(QStringLiteral("/mute"), silent);
    Flow flow;
    flow.url = server.url(QStringLiteral("/mute"));
    flow.chosen = QStringLiteral("buildings");
    QString shownText;
    QElapsedTimer sinceCancel;
    int requestsAtCancel = -1;
    flow.onConnecting = [&](QProgressDialog* progress) {
        // The request has reached the server and waits: the window still
        // answers (this runs from its events), and Cancel is pressed.
        if (sinceCancel.isValid() || server.requests().isEmpty())
            return;
        requestsAtCancel = server.requests().size();
        shownText = progress->labelText();
        sinceCancel.start();
        progress->findChild<QPushButton*>()->click();
    };
    addService(flow);
    const qint64 afterCancelMs = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
    std::cout << "connect returned " << afterCancelMs << " ms after Cancel\n";

    ASSERT_TRUE(sinceCancel.isValid()) << "the wait showed no progress with a Cancel";
    EXPECT_TRUE(shownText.contains(flow.url)) << shownText.toStdString();
    // Had the cancel not stopped it, the connect would have waited out GDAL's
    // 300 s and reported its timeout in a box (no box, below).
    EXPECT_TRUE(flow.messages.isEmpty()) << "a cancel is no failure: " << flow.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(flow.configured);
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(server.requests().size(), requestsAtCancel)
        << "nothing more was tried after the cancel: " << server.requests().join(QLatin1Char(' ')).toStdString();

    // The next connect works as before.
    StaticHttpServer town;
    serveFeatures(town, QStringLiteral("/town"));
    Flow again;
    again.url = town.url(QStringLiteral("/town"));
    again.chosen = QStringLiteral("buildings");
    addService(again);
    EXPECT_TRUE(again.messages.isEmpty()) << again.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(WebFeatureServiceTest, OnlyWebAddressesReachTheServiceAndPasswordsAreNeverStored)
{
    kvon::api::FdoServerDataProvider provider(kvon::api::FdoServerDataProvider::WfsProviderName());
    const struct {
        const char* text;
        const char* url;
        const char* user;
        const char* password;
    } parsed[] = {{"FeatureServer=http://h/ows?version=1.1.0;", "http://h/ows?version=1.1.0", "", ""},
                  {"FeatureServer=http://h/a?x=1&version=1.0.0;Username=ann;", "http://h/a?x=1&version=1.0.0", "ann", ""},
                  {"FeatureServer=http://h/?version=1.1.0;Username=ann;Password= a;b= ;", "http://h/?version=1.1.0",
                   "ann", " a;b= "}};
    for (const auto& c : parsed) {
        fdo::ServerConnection out;
        ASSERT_TRUE(kvon::api::FdoServerDataProvider::ParseConnectionString(QString::fromLatin1(c.text).toStdWString(), out));
        EXPECT_EQ(QString::fromStdWString(out.service), QLatin1String(c.url)) << c.text;
        EXPECT_EQ(QString::fromStdWString(out.user), QLatin1String(c.user)) << c.text;
        EXPECT_EQ(QString::fromStdWString(out.password), QLatin1String(c.password)) << c.text;
    }
    // Files, other protocols and driver texts are refused before anything is read.
    const char* refused[] = {"FeatureServer=/etc/passwd?version=1.1.0;", "FeatureServer=file:///etc/passwd?version=1.1.0;",
                             "FeatureServer=ftp://h/x?version=1.1.0;", "FeatureServer=WFS:http://h/x?version=1.1.0;",
                             "FeatureServer=http://h/a b?version=1.1.0;",
                             "FeatureServer=http://ann:secret@127.0.0.1:1/x?version=1.1.0;"};
    for (const char* text : refused) {
        QStringList errors;
        int produced = 0;
        EXPECT_FALSE(provider.connectServer(
            model, [&produced](const std::shared_ptr<kvon::api::DataImportConfig>&) { return ++produced > 0; },
            QString::fromLatin1(text).toStdWString(), nullptr, true, [&errors](const wchar_t* e) {
                errors << QString::fromWCharArray(e);
                return true;
            }))
            << text;
        EXPECT_EQ(produced, 0);
        ASSERT_EQ(errors.size(), 1) << text;
        EXPECT_FALSE(errors[0].contains(QStringLiteral("secret"))) << errors[0].toStdString();
    }

    // A password goes with the requests but not into the stored source.
    StaticHttpServer server;
    serveFeatures(server, QStringLiteral("/town"));
    std::vector<std::shared_ptr<kvon::api::DataImportConfig>> configs;
    ASSERT_TRUE(provider.connectServer(
        model,
        [&configs](const std::shared_ptr<kvon::api::DataImportConfig>& c) {
            configs.push_back(c);
            return true;
        },
        (QStringLiteral("FeatureServer=") + server.url(QStringLiteral("/town"))
         + QStringLiteral("?version=1.1.0;Username=ann;Password=s3cret;"))
            .toStdWString(),
        nullptr, true));
    ASSERT_EQ(configs.size(), 2u);
    configs[0]->targetClassName = L"Building";
    ASSERT_TRUE(configs[0]->save(false));
    const std::wstring stored = model->getDataImportConfig(configs[0]->id())->connectionString;
    EXPECT_EQ(stored.find(L"s3cret"), std::wstring::npos);
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    auto again = model->getDataImportConfig(configs[0]->id());
    ASSERT_TRUE(again->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(again->failedReason()).toStdString();
    EXPECT_EQ(added, 3u) << "the password of this session reaches the import of the stored source";
    ASSERT_TRUE(model->Db()->CommitChanges("Import", 0));
    for (const QString& name : {QStringLiteral("Town.sqlite"), QStringLiteral("Town.sqlite-wal")}) {
        QFile file(files.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(file.readAll().contains("s3cret")) << name.toStdString();
        }
    }
}

} // namespace

namespace {

TEST_F(WebFeatureServiceTest, RememberPasswordKeepsAServicesPasswordForTheSessionOnlyWhenTicked)
{
    StaticHttpServer server;
    serveFeatures(server, QStringLiteral("/town"));
    server.requireLogin("ann", "s3cret");
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "unticked");
        fdo::ServerConnection login;
        {
            kvon::WSConnectionWidget page(
                QStringLiteral("WFS"), model,
                std::make_shared<kvon::api::FdoServerDataProvider>(kvon::api::FdoServerDataProvider::WfsProviderName()),
                nullptr);
            page.findChild<QComboBox*>(QStringLiteral("serverCombo"))->setEditText(server.url(QStringLiteral("/town")));
            page.findChild<QComboBox*>(QStringLiteral("userNameComboBox"))->setEditText(QStringLiteral("ann"));
            page.findChild<QLineEdit*>(QStringLiteral("passwordLineEdit"))->setText(QStringLiteral("s3cret"));
            page.findChild<QCheckBox*>(QStringLiteral("rememberCheckBox"))->setChecked(ticked);
            page.findChild<QComboBox*>(QStringLiteral("VersionComboBox"))->setCurrentText(QStringLiteral("1.1.0"));
            int produced = 0;
            ASSERT_TRUE(page.connectToSource([&produced](const std::shared_ptr<kvon::api::DataImportConfig>&) {
                return ++produced > 0;
            }));
            EXPECT_EQ(produced, 2);
            login = {kvon::api::FdoServerDataProvider::WfsProviderName(),
                     (server.url(QStringLiteral("/town")) + QStringLiteral("?version=1.1.0")).toStdWString(),
                     L"ann", {}, {}, {}};
            fdo::ServerConnection known = login;
            EXPECT_TRUE(fdo::ServerCredentials::Lookup(known)) << "the import that follows the dialog reads with it";
        }
        fdo::ServerConnection after = login;
        EXPECT_EQ(fdo::ServerCredentials::Lookup(after), ticked) << "once the dialog is done";
        fdo::ServerCredentials::Forget(login);
    }
}

TEST_F(WebFeatureServiceTest, AProtectedServiceAsksForItsPasswordWhenRefreshedInALaterSession)
{
    StaticHttpServer server;
    serveFeatures(server, QStringLiteral("/town"));
    server.requireLogin("ann", "s3 cret;");
    const QString url = server.url(QStringLiteral("/town")) + QStringLiteral("?version=1.1.0");
    kvon::api::FdoServerDataProvider provider(kvon::api::FdoServerDataProvider::WfsProviderName());
    std::vector<std::shared_ptr<kvon::api::DataImportConfig>> configs;
    const auto connect = [&](const QString& login) {
        configs.clear();
        return provider.connectServer(
            model,
            [&configs](const std::shared_ptr<kvon::api::DataImportConfig>& c) {
                configs.push_back(c);
                return true;
            },
            (QStringLiteral("FeatureServer=") + url + login).toStdWString(), nullptr, true);
    };
    ASSERT_FALSE(connect(QStringLiteral(";"))) << "the service refuses a request without the login";
    ASSERT_TRUE(connect(QStringLiteral(";Username=ann;Password=s3 cret;;")));
    ASSERT_EQ(configs.size(), 2u);
    configs[0]->targetClassName = L"Building";
    ASSERT_TRUE(configs[0]->save(false));
    const qint64 id = configs[0]->id();
    auto open = std::make_shared<kvon::api::FdoDataImportConfig>(model);
    open->connectionString = kvon::api::FdoDataImportConfig::MakeServiceConnectionString(url.toStdWString(), L"lanes");
    std::wstring user;
    EXPECT_FALSE(open->needsConnectionCredentials(user)) << "a service without a user asks for nothing";

    // As after a restart: the password is no longer in memory.
    fdo::ServerCredentials::Forget({kvon::api::FdoServerDataProvider::WfsProviderName(), url.toStdWString(), L"ann", {}, {}, {}});
    delete explorer.data();
    app->CloseDocument();
    ASSERT_NE(app->OpenDocument(files.filePath(QStringLiteral("Town.sqlite")), false, false, false, nullptr), nullptr);
    model = app->GetActiveModel();
    explorer = new kvon::DataSourceExplorer(window);
    auto* refresh = explorer->findChild<QAction*>(QStringLiteral("REFRESH"));
    ASSERT_TRUE(refresh);
    const auto buildings = [this] { return kvon::CityObject(model->Db(), L"Building").queryCount(fdo::Expression()); };
    {
        // Refused once, then accepted.
        explorer->selectDataSources({id});
        datasourcetest::ModalScript script({QStringLiteral("wrong"), QStringLiteral("s3 cret;")});
        refresh->trigger();
        ASSERT_EQ(script.prompts.size(), 2) << script.prompts.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(script.prompts[0], QStringLiteral("buildings/ann")) << "the stored user is offered";
        ASSERT_EQ(script.boxes.size(), 1) << script.boxes.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(script.boxes[0].startsWith(QStringLiteral("Connecting to Data Source Failed|")));
        EXPECT_TRUE(script.boxes[0].endsWith(QStringLiteral(" cannot connect to buildings with the given credentials.")))
            << script.boxes[0].toStdString();
        EXPECT_EQ(buildings(), 3);
    }
    {
        // Known for the rest of the session.
        explorer->selectDataSources({id});
        datasourcetest::ModalScript script({});
        refresh->trigger();
        EXPECT_TRUE(script.prompts.isEmpty()) << script.prompts.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(buildings(), 3);
    }
    ASSERT_TRUE(model->Db()->CommitChanges("Import", 0));
    delete explorer.data();
    app->CloseDocument();
    for (const QString& name : {QStringLiteral("Town.sqlite"), QStringLiteral("Town.sqlite-wal")}) {
        QFile file(files.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(file.readAll().contains("s3 cret")) << name.toStdString();
        }
    }
}

} // namespace

namespace {

// The items of a collection as pages: feature `first` and on, one a page,
// each page's `next` link leading to the page at `next(i)`.
QByteArray wfsPage(int id, const QString& next)
{
    return QStringLiteral(R"({"type": "FeatureCollection", "features": [{"type": "Feature", "id": %1,
 "properties": {"name": "B%1"}, "geometry": {"type": "Point", "coordinates": [15.0, 48.0]}}],
 "links": [{"href": "%2", "rel": "next", "type": "application/geo+json"}]})")
        .arg(id)
        .arg(next)
        .toUtf8();
}

// The collections of a service that lists `count` of them.
QByteArray wfsManyCollections(const QString& base, int count)
{
    QByteArray list = "{\"links\": [], \"collections\": [";
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + wfsCollection(base, QByteArray("c" + QByteArray::number(i)).constData(), "C");
    return list + "]}";
}

// A service whose pages or lists have no end: the connect or the import
// stops at its bound and says so, and nothing of the layer is kept.
TEST_F(WebFeatureServiceTest, EndlessPagesAndListsStopAtTheirBoundsAndSaySo)
{
    StaticHttpServer server;
    // A `next` link that leads back to the page itself.
    serveFeatures(server, QStringLiteral("/loop"));
    const QString items = QStringLiteral("/loop/collections/buildings/items");
    server.setJson(items, wfsPage(1, server.url(items)), "application/geo+json");
    // Pages that go on, each a new one, past the bound of 2,000.
    serveFeatures(server, QStringLiteral("/long"));
    server.setJson(QStringLiteral("/long/collections/buildings/items"),
                   wfsPage(1, server.url(QStringLiteral("/long/p/2"))), "application/geo+json");
    for (int i = 2; i <= 2001; ++i)
        server.setJson(QStringLiteral("/long/p/%1").arg(i),
                       wfsPage(i, server.url(QStringLiteral("/long/p/%1").arg(i + 1))), "application/geo+json");
    const struct {
        const char* root;
        const char* said;
    } pages[] = {{"/loop", "as a page already read: its 'next' link leads back"},
                 {"/long", "more than 2,000 pages"}};
    for (const auto& c : pages) {
        SCOPED_TRACE(c.root);
        oriv::test::HangWatchdog watchdog(std::string("the pages of ") + c.root);
        Flow flow;
        flow.url = server.url(QLatin1String(c.root));
        flow.chosen = QStringLiteral("buildings");
        addService(flow);
        ASSERT_TRUE(flow.configured);
        const QString shown = flow.messages.join(QLatin1Char('\n'));
        EXPECT_TRUE(shown.contains(QLatin1String(c.said))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(flow.url)) << shown.toStdString();
        EXPECT_EQ(kvon::CityObject(model->Db(), L"Building").queryCount(fdo::Expression()), 0);
    }

    // A list of more collections than a connect takes.
    serveFeatures(server, QStringLiteral("/many"));
    server.setJson(QStringLiteral("/many/collections"), wfsManyCollections(server.url(QStringLiteral("/many")), 1001));
    Flow flow;
    flow.url = server.url(QStringLiteral("/many"));
    addService(flow);
    EXPECT_TRUE(flow.collections.isEmpty()) << "no chooser";
    ASSERT_EQ(flow.messages.size(), 1);
    EXPECT_TRUE(flow.messages[0].contains(QStringLiteral("lists more than 1,000 layers"))) << flow.messages[0].toStdString();
}

// The answers of a service, mutated: its collection list, and two pages of
// items whose links lead on, back or nowhere. Each connect and reading
// ends (refused or done) within its bounds.
class WebFeatureServiceFuzz : public WebFeatureServiceTest {};

TEST_F(WebFeatureServiceFuzz, Mutations)
{
    qputenv("GDAL_HTTP_TIMEOUT", "2");
    StaticHttpServer server;
    serveFeatures(server, QStringLiteral("/f"));
    const QString base = server.url(QStringLiteral("/f"));
    const QByteArray marker = "@BASE@";
    const QByteArray collections = "{\"links\": [], \"collections\": [" + wfsCollection(QString::fromLatin1(marker), "c", "C") + "]}";
    const auto seed = [&](const QByteArray& list, const QByteArray& first, const QByteArray& second) {
        return list + "\n~~\n" + first + "\n~~\n" + second;
    };
    const QByteArray toSecond = wfsPage(1, QStringLiteral("@BASE@/p2"));
    std::vector<QByteArray> seeds = {
        seed(collections, toSecond, kWfsBuildings),                                  // two pages, then the end
        seed(collections, toSecond, wfsPage(2, QStringLiteral("@BASE@/p2"))),         // the second leads to itself
        seed(collections, toSecond, wfsPage(2, QStringLiteral("@BASE@/collections/c/items"))), // back to the first
        seed(collections, wfsPage(1, QStringLiteral("@BASE@/collections/c/items")), ""), // the first to itself
        seed(wfsManyCollections(QString::fromLatin1(marker), 1001), kWfsBuildings, ""),                  // a list too long
    };
    oriv::test::FuzzOptions options;
    options.dictionary = {"\"next\"", "\"rel\"", "\"href\"", "\"links\"", "\"collections\"", "@BASE@/p2",
                          "@BASE@/collections/c/items", "1e308", "NaN", "[", "]", "{", "}", ","};
    options.maxSize = 80 * 1024;
    int64_t featuresRead = 0;
    const oriv::test::FuzzResult result = oriv::test::fuzzLoop("WebFeatureServiceFuzz", seeds, [&](const QByteArray& input) {
        QList<QByteArray> parts = QByteArray(input).replace(marker, base.toUtf8()).split('~');
        while (parts.size() < 5)
            parts << QByteArray();
        server.setJson(QStringLiteral("/f/collections"), parts[0]);
        server.setJson(QStringLiteral("/f/collections/c/items"), parts[2], "application/geo+json");
        server.setJson(QStringLiteral("/f/p2"), parts[4], "application/geo+json");
        fdo::DatabaseFdo service;
        if (!service.ConnectService(base.toStdWString(), {}, {}))
            return;
        EXPECT_LE(service.Count(), 1000);
        for (int t = 0; t < service.Count(); ++t) {
            if (!service.BeginRead(t))
                continue;
            fdo::Row row(service.GetTableDef(t));
            int64_t rows = 0;
            while (service.ReadNext(row))
                ++rows;
            EXPECT_LE(rows, 1000000);
            featuresRead += rows;
            service.EndRead();
        }
    }, options);
    EXPECT_GE(result.runs, 5u);
    EXPECT_GT(featuresRead, 0) << "the seeds reach the pages";
}

} // namespace
