// A plug-in for the nested-attributes end-to-end test, built only with the
// tests. At load it writes a GeoJSON of two wells in UTM 33N whose property
// "site" is an object holding an object ("depth"). In the real program it
// makes a new model through the New Model dialog, drops the file on the main
// window, picks PointOfInterest in the Data Source Configuration dialog,
// types NAME into the Table page's Name and clicks Close & Refresh. It
// selects the well "Well 1", opens the Properties dock and reads the
// nested rows as the grid shows them (each row's parents, expanded, and its
// value) and the name of the well's data source, types a new owner into the nested row and presses Update; the
// model file holds it and Undo reads "Undo: Edit feature properties". Then
// it closes the model, opens it again, selects the well once more and reads
// the edited owner from the grid.
// It writes status.txt in ORIV_E2E_NESTED_OUT ("value <what> <text>" lines,
// then "ok <text>" or "failed <text>") and the screenshot properties.png;
// ORIV_E2E_NESTED_MODEL names the model file the dialog makes. Without the
// variables it does nothing.

#include "E2eFlow.h"
#include "E2eSourceDialog.h"
#include "E2eModelFile.h"
#include "E2eView.h"

#include <Framework/FeatureProperties/CityObjectPropertyWidget.h>
#include <Framework/FeatureProperties/FdoPropertyManager.h>
#include <Framework/KvonDocument.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/PropertyBrowser/QtTreePropertyBrowser.h>
#include <Framework/SelectionSet.h>
#include <Framework/Widgets/ExpressionLineEdit.h>
#include <Studio/DataSources/DataSourceConfigurationDlg.h>
#include <Studio/DataSources/MappingManager.h>
#include <Studio/NewCityDialog.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& nestedFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct NestedState {
    QString data; // the folder of the GeoJSON
    QElapsedTimer listOpened;
    std::unique_ptr<oriv::e2e::SceneSettled> settled;
};

NestedState& nestedState()
{
    static NestedState state;
    return state;
}

bool nestedFail(const QString& message)
{
    nestedFlow().finish(false, message);
    return false;
}

const std::wstring& nestedTop()
{
    return kvon::CityFeature::_ExtendedAttributes();
}

bool nestedWriteWells(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(R"({"type": "FeatureCollection",
 "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::32633"}},
 "features": [
  {"type": "Feature", "properties": {"NAME": "Well 1", "site": {"owner": "Town", "depth": {"metres": 12.5}, "plot.no": "7a"},
   "tags": ["deep", "old"]},
   "geometry": {"type": "Point", "coordinates": [500100.0, 5300100.0]}},
  {"type": "Feature", "properties": {"NAME": "Well 2", "site": {"owner": "Farm", "depth": {"metres": 4.0}}},
   "geometry": {"type": "Point", "coordinates": [500300.0, 5300200.0]}}]})");
    return f.flush();
}

// The New Model dialog as a user fills it: name, folder and the model's
// coordinate system typed, then OK.
bool nestedFillNewModel()
{
    auto* dialog = qobject_cast<kvon::NewCityDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return false;
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
    const QFileInfo file(nestedFlow().model);
    const std::pair<const char*, QString> fields[] = {{"lineEditCityName", file.completeBaseName()},
                                                      {"lineEditDataURI", file.absolutePath()},
                                                      {"lineEditCsDb", QStringLiteral("EPSG:32633")}};
    for (const auto& [name, text] : fields) {
        QWidget* field = dialog->findChild<QWidget*>(QLatin1String(name));
        auto* edit = qobject_cast<QLineEdit*>(field);
        if (!edit && field)
            edit = field->findChild<QLineEdit*>();
        if (!edit)
            return nestedFail(QStringLiteral("the New Model dialog has no field %1").arg(QLatin1String(name)));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    if (!ok)
        return nestedFail(QStringLiteral("the New Model dialog has no OK"));
    QTest::mouseClick(ok, Qt::LeftButton);
    return true;
}

// The Table page's row of `attribute`, given `expression` in its editor.
bool nestedMap(kvon::DataSourceConfigurationDlg& dialog, const std::wstring& attribute, const QString& expression)
{
    auto* manager = dialog.findChild<kvon::MappingManager*>();
    auto* factory = dialog.findChild<kvon::MappingEditorFactory*>();
    QtProperty* row = manager ? manager->attributeProperty(attribute) : nullptr;
    if (!row || !factory)
        return false;
    std::unique_ptr<QWidget> editor(factory->createEditor(row, &dialog));
    auto* edit = qobject_cast<kvon::ExpressionLineEdit*>(editor.get());
    if (!edit || !edit->lineEdit())
        return false;
    edit->lineEdit()->setText(expression);
    return manager->valueText(row) == expression;
}

qint64 nestedWells()
{
    return oriv::e2e::modelFileValue(nestedFlow().model, "SELECT count(*) FROM \"PointOfInterest\"").value_or(-1);
}

kvon::CityObjectPropertyWidget* nestedPanel()
{
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    return window ? window->findChild<kvon::CityObjectPropertyWidget*>() : nullptr;
}

// The grid's property standing for the attribute at `path` below the further attributes.
QtProperty* nestedProperty(const std::wstring& path)
{
    kvon::CityObjectPropertyWidget* panel = nestedPanel();
    if (!panel)
        return nullptr;
    kvon::FdoPropertyManager* manager = panel->valueManager();
    for (QtProperty* p : manager->properties()) {
        int index = -1;
        const kvon::PropertyData* record = manager->data(p);
        if (record && manager->jsonColumnPath(record->column, index) == nestedTop() + L"." + path)
            return p;
    }
    return nullptr;
}

QTreeView* nestedTree()
{
    kvon::CityObjectPropertyWidget* panel = nestedPanel();
    return panel ? panel->browser()->treeView() : nullptr;
}

// The grid's row named `name`, at any depth; invalid when there is none.
QModelIndex nestedRow(const QString& name)
{
    QTreeView* tree = nestedTree();
    if (!tree)
        return QModelIndex();
    const QAbstractItemModel* model = tree->model();
    std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            if (index.data().toString() == name)
                return index;
            const QModelIndex deeper = find(index);
            if (deeper.isValid())
                return deeper;
        }
        return QModelIndex();
    };
    return find(QModelIndex());
}

// What the tree shows of the row named `name`: its parents' names, each
// "+" when expanded, then its value ("a+ > b+ > name = value"); empty when
// no row has that name.
QString nestedRowShown(const QString& name)
{
    const QModelIndex index = nestedRow(name);
    if (!index.isValid())
        return QString();
    QString shown = name + QStringLiteral(" = ") + index.sibling(index.row(), 1).data().toString();
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        shown = up.data().toString() + (nestedTree()->isExpanded(up) ? QStringLiteral("+") : QString())
                + QStringLiteral(" > ") + shown;
    return shown;
}

bool nestedSelectWell()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    if (!view || !view->Db())
        return false;
    kvon::DatabaseTable rows(view->Db(), L"PointOfInterest");
    if (!rows.querySequential())
        return false;
    int64_t id = -1;
    while (rows.readNext())
        if (rows.get(L"Name").AsString() == L"Well 1")
            id = rows.getID();
    if (id < 0)
        return nestedFail(QStringLiteral("no well named Well 1"));
    view->Document()->GetSelectionSet()->combineFeatures(
        kvon::SelectionSet::Replace, {{view->Db()->GetClassID(L"PointOfInterest"), id}});
    return true;
}

// The dock shown and titled for one well, its nested rows noted as `when`.
bool nestedShown(const QString& when)
{
    auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
    if (!window)
        return false;
    window->ShowPropertiesDock(true);
    kvon::CityObjectPropertyWidget* panel = nestedPanel();
    if (!panel || panel->nameLabel()->text() != QLatin1String("PointOfInterest (1)") || !nestedProperty(L"site.owner"))
        return false;
    for (const char* row : {"owner", "metres", "plot.no"})
        nestedFlow().note(QStringLiteral("value %1 %2 %3").arg(when, QLatin1String(row), nestedRowShown(QLatin1String(row))));
    const QtProperty* plot = nestedProperty(L"site.plot.no");
    nestedFlow().note(QStringLiteral("value %1 plot-editable %2")
                          .arg(when, !plot ? QStringLiteral("(none)") : plot->isEnabled() ? QStringLiteral("yes") : QStringLiteral("no")));
    QtProperty* source = panel->valueManager()->propertyByColumnName(kvon::CityObject::_DataSourceID());
    nestedFlow().note(QStringLiteral("value %1 source %2").arg(when, source ? source->valueText() : QStringLiteral("(none)")));
    nestedFlow().note(QStringLiteral("value %1 text %2").arg(when, panel->valueManager()->propertyByColumnName(nestedTop())
                                                                       ? QStringLiteral("shown")
                                                                       : QStringLiteral("none")));
    return true;
}

QString nestedUndoText()
{
    QAction* undo = oriv::e2e::action("action_Undo");
    return undo ? undo->text() : QStringLiteral("(no Undo action)");
}

std::vector<Step> nestedSteps()
{
    oriv::e2e::Flow& flow = nestedFlow();
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("action_Project_New"), [] { return oriv::e2e::triggerFromLoop("action_Project_New"); }});
    steps.push_back({QStringLiteral("the New Model dialog filled"), &nestedFillNewModel});
    steps.push_back({QStringLiteral("the new model open"), [&flow] {
                         if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                             return nestedFail(QStringLiteral("the New Model dialog refused: ") + box->text());
                         return oriv::e2e::modelShown(flow.model) && oriv::e2e::activeGC() && QFileInfo::exists(flow.model);
                     }});
    steps.push_back({QStringLiteral("drop wells.geojson"), [] {
                         return oriv::e2e::dropOnMainWindow(QDir(nestedState().data).filePath(QStringLiteral("wells.geojson")));
                     }});
    steps.push_back({QStringLiteral("PointOfInterest picked"), [] {
                         return oriv::e2e::sourceDialog(nestedFlow())
                                && oriv::e2e::pickSourceType(nestedFlow(), QStringLiteral("PointOfInterest"),
                                                             nestedState().listOpened);
                     }});
    steps.push_back({QStringLiteral("Close & Refresh"), [] {
                         kvon::DataSourceConfigurationDlg* dialog = oriv::e2e::sourceDialog(nestedFlow());
                         if (!dialog)
                             return false;
                         if (!nestedMap(*dialog, L"Name", QStringLiteral("NAME")))
                             return nestedFail(QStringLiteral("NAME could not be mapped to Name"));
                         return oriv::e2e::clickCloseAndRefresh(nestedFlow(), *dialog);
                     }});
    steps.push_back({QStringLiteral("two wells imported"), [] {
                         if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                             return nestedFail(QStringLiteral("the import said '%1'").arg(box->text()));
                         return !QApplication::activeModalWidget() && nestedWells() == 2;
                     }});
    steps.push_back({QStringLiteral("select Well 1"), &nestedSelectWell});
    steps.push_back({QStringLiteral("the nested rows"), [] { return nestedShown(QStringLiteral("imported")); }});
    // The nested rows scrolled into the dock, as the user scrolls to them.
    steps.push_back({QStringLiteral("the dock drawn"), [&flow] {
                         const QModelIndex metres = nestedRow(QStringLiteral("metres"));
                         if (!metres.isValid())
                             return false;
                         nestedTree()->scrollTo(metres, QAbstractItemView::PositionAtBottom);
                         QWidget* dock = nestedPanel();
                         const QImage shot = dock ? dock->grab().toImage() : QImage();
                         return !shot.isNull() && shot.save(QDir(flow.out).filePath(QStringLiteral("properties.png")));
                     }});
    steps.push_back({QStringLiteral("a new owner typed, Update"), [] {
                         kvon::CityObjectPropertyWidget* panel = nestedPanel();
                         QtProperty* owner = nestedProperty(L"site.owner");
                         if (!panel || !owner || !panel->browser()->editProperty(owner))
                             return nestedFail(QStringLiteral("the grid did not open an editor of the owner"));
                         auto* edit = qobject_cast<QLineEdit*>(panel->browser()->editorOf(owner));
                         if (!edit)
                             return nestedFail(QStringLiteral("the owner's editor is no line edit"));
                         edit->selectAll();
                         QTest::keyClicks(edit, QStringLiteral("County"));
                         panel->browser()->treeView()->setCurrentIndex(QModelIndex());
                         QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the owner in the file"), [&flow] {
                         const auto owner = oriv::e2e::modelFileText(
                             flow.model, "SELECT json_extract(\"ExtendedAttributes\", '$.site.owner') FROM "
                                         "\"PointOfInterest\" WHERE \"Name\" = 'Well 1'");
                         if (!owner || *owner != QLatin1String("County"))
                             return false;
                         flow.note(QStringLiteral("value edited owner %1").arg(*owner));
                         return true;
                     }});
    steps.push_back({QStringLiteral("Undo: Edit feature properties"), [&flow] {
                         if (nestedUndoText() != QLatin1String("Undo: Edit feature properties"))
                             return false;
                         flow.note(QStringLiteral("value undo %1").arg(nestedUndoText()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("close the model"), [] { return oriv::e2e::closeModelFromLoop(); }});
    steps.push_back({QStringLiteral("closed"), [] { return oriv::e2e::noModelShown(); }});
    steps.push_back({QStringLiteral("open it again"), [&flow] {
                         if (!kvon::KvonApplication::Instance()->OpenDocument(flow.model, false, false, false, nullptr))
                             nestedFail(QStringLiteral("the model did not open again"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("shown again"), [&flow] {
                         return oriv::e2e::modelShown(flow.model) && oriv::e2e::activeGC();
                     }});
    steps.push_back({QStringLiteral("select Well 1 again"), &nestedSelectWell});
    steps.push_back({QStringLiteral("the nested rows again"), [] { return nestedShown(QStringLiteral("reopened")); }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("nested properties flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = nestedFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_NESTED_MODEL", "ORIV_E2E_NESTED_OUT"))
        return 0;
    flow.logName = QStringLiteral("nested properties flow");
    flow.noteSteps = true;
    NestedState& s = nestedState();
    s.data = QDir(flow.out).filePath(QStringLiteral("sources"));
    if (!QDir().mkpath(s.data) || !nestedWriteWells(QDir(s.data).filePath(QStringLiteral("wells.geojson")))) {
        flow.finish(false, QStringLiteral("the GeoJSON could not be written"));
        return 0;
    }
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) && oriv::e2e::windowShown(); };
    flow.steps = nestedSteps();
    flow.onFailure = [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    };
    flow.timeoutDetail = [] {
        QWidget* modal = QApplication::activeModalWidget();
        return QStringLiteral("undo '%1', dialog %2")
            .arg(nestedUndoText(), modal ? QLatin1String(modal->metaObject()->className()) : QStringLiteral("none"));
    };
    flow.start(100);
    return 0;
}
