#include "KVONExpressionEditor.h"

#include "KvonDatabaseContext.h"
#include "KvonExpressionValidator.h"
#include "SpatialCallback.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

#include <UIPlatform/API/styles/StyleSheetReader.h>

namespace kvon {

namespace {

const int kMruSize = 10;

struct SpatialFunction {
    const char* name;
    int relation;
    int shape;
};

const SpatialFunction kSpatialFunctions[] = {
    {"InsideCircle", 0, 4},      {"InsidePolygon", 0, 1},      {"InsideRectangle", 0, 2},
    {"DisjointCircle", 1, 4},    {"DisjointPolygon", 1, 1},    {"DisjointRectangle", 1, 2},
    {"IntersectsCircle", 2, 4},  {"IntersectsPolygon", 2, 1},  {"IntersectsRectangle", 2, 2},
    {"OverlapsCircle", 3, 4},    {"OverlapsPolygon", 3, 1},    {"OverlapsRectangle", 3, 2},
    {"WithinCircle", 4, 4},      {"WithinPolygon", 4, 1},      {"WithinRectangle", 4, 2},
};

// True when the open model's own database is `database` and its coordinate
// system is projected.
bool isProjectedModel(fdo::Database* database)
{
    KvonApplication* app = KvonApplication::Instance();
    Database* model = app && database ? app->GetActiveModelDb() : nullptr;
    if (!model)
        return false;
    const fdo::DbHandle connection = model->GetPooledConnection();
    if (!connection || (connection.get() != database && connection->Path() != database->Path()))
        return false;
    const std::shared_ptr<SRSCoordSys> system = model->GetCoordinateSystem();
    return system && system->GetKind() == SRSCoordSys::Kind::Projected;
}

ExpressionEditorConfig buildEditorConfig(const KVONExpressionEditor::Config& config, fdo::Database* database,
                                         const std::vector<const fdo::TableDef*>& tables)
{
    ExpressionEditorConfig result;
    for (const SpatialFunction& f : kSpatialFunctions)
        result.callbacks.insert(new SpatialCallback(QString::fromLatin1(f.name), f.relation, f.shape));
    result.databaseContext = std::make_shared<KvonDatabaseContext>(tables, database);
    result.validator = std::make_shared<KvonExpressionValidator>(config.expressionMode ? 1 : 0, tables);
    result.expression = config.expression;
    result.title = config.title;
    KvonApplication* app = KvonApplication::Instance();
    if (app) {
        result.recentlyUsed = app->GetMRUStringList(KVONExpressionEditor::MruKey(config.expressionMode));
        result.resourceFolder = app->GetResourceDataPath() + QStringLiteral("ExpressionEditor/");
        result.translationFolder = app->GetI18nResourceDataPath();
    }
    if (!config.spatialFunctions)
        result.excludedGroups.append(QStringLiteral("Spatial"));
    if (isProjectedModel(database))
        result.excludedGroups.append(QStringLiteral("Functions.FncGeometric"));
    return result;
}

// The editor library sits below the styled dialog base; style it as one.
void styleEditorDialog(QDialog* dialog)
{
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (FeatureToggles::isEnabled<FeatureToggles::UI>(0, false))
        uiplatform::styles::StyleSheetReader::ApplyStyle(dialog, L"BaseStyle.qss", std::wstring());
}

std::vector<const fdo::TableDef*> oneTable(const fdo::TableDef* table)
{
    return table ? std::vector<const fdo::TableDef*>{table} : std::vector<const fdo::TableDef*>{};
}

} // namespace

KVONExpressionEditor::KVONExpressionEditor(QWidget* parent, const Config& config, fdo::Database* database,
                                           const std::vector<const fdo::TableDef*>& tables)
    : ExpressionEditor(buildEditorConfig(config, database, tables), parent)
    , m_expressionMode(config.expressionMode)
{
    styleEditorDialog(this);
}

KVONExpressionEditor::KVONExpressionEditor(QWidget* parent, const Config& config, fdo::Database* database,
                                           const fdo::TableDef& table)
    : KVONExpressionEditor(parent, config, database, oneTable(&table))
{
}

KVONExpressionEditor::KVONExpressionEditor(QWidget* parent, const Config& config, Database* database,
                                           const std::vector<const fdo::TableDef*>& tables)
    : KVONExpressionEditor(parent, config, database ? database->GetPooledConnection() : fdo::DbHandle(), nullptr,
                           tables)
{
}

KVONExpressionEditor::KVONExpressionEditor(QWidget* parent, const Config& config, Database* database,
                                           const std::wstring& tableName)
    : KVONExpressionEditor(parent, config, database ? database->GetPooledConnection() : fdo::DbHandle(),
                           database ? database->Schema().FindShared(tableName) : nullptr,
                           oneTable(database ? database->Schema().Find(tableName) : nullptr))
{
}

KVONExpressionEditor::KVONExpressionEditor(QWidget* parent, const Config& config, fdo::DbHandle connection,
                                           std::shared_ptr<const fdo::TableDef> table,
                                           const std::vector<const fdo::TableDef*>& tables)
    : ExpressionEditor(buildEditorConfig(config, connection.get(), tables), parent)
    , m_expressionMode(config.expressionMode)
    , m_connection(std::move(connection))
    , m_table(std::move(table))
{
    styleEditorDialog(this);
}

KVONExpressionEditor::~KVONExpressionEditor()
{
    qDeleteAll(takeCallbacks());
}

const QString& KVONExpressionEditor::MruKey(bool expressionMode)
{
    static const QString expressions = QStringLiteral("Mru.Expressions");
    static const QString filters = QStringLiteral("Mru.Filters");
    return expressionMode ? expressions : filters;
}

int KVONExpressionEditor::exec()
{
    const int result = QDialog::exec();
    const QString text = expression();
    if (result == QDialog::Accepted && !text.isEmpty())
        if (KvonApplication* app = KvonApplication::Instance())
            app->UpdateMRUList(MruKey(m_expressionMode), text, kMruSize, false);
    return result;
}

} // namespace kvon
