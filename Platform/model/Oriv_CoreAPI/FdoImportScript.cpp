#include "FdoImportScript.h"

#include "SrcExprEvaluator.h"

#include <Oriv_FeatureStore/Row.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptProgram>
#include <QScriptValueIterator>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cmath>

namespace kvon {
namespace api {

namespace {

QScriptValue fdoImportScriptColor(QScriptContext*, QScriptEngine* engine, bool roof)
{
    const QScriptValue id = engine->globalObject().property(QStringLiteral("FeatId"));
    const int64_t featureId = id.isNumber() ? static_cast<int64_t>(id.toNumber()) : 0;
    return QScriptValue(QString::fromStdWString(SrcExprEvaluator::RandomColor(featureId, roof).AsString()));
}

QScriptValue fdoImportScriptFacadeColor(QScriptContext* context, QScriptEngine* engine)
{
    return fdoImportScriptColor(context, engine, false);
}

QScriptValue fdoImportScriptRoofColor(QScriptContext* context, QScriptEngine* engine)
{
    return fdoImportScriptColor(context, engine, true);
}

// The styles are listed when the script is compiled and kept in the callee's data.
QScriptValue fdoImportScriptFacadeStyle(QScriptContext* context, QScriptEngine* engine)
{
    const QScriptValue id = engine->globalObject().property(QStringLiteral("FeatId"));
    const int64_t featureId = id.isNumber() ? static_cast<int64_t>(id.toNumber()) : 0;
    const QStringList names = context->callee().data().toVariant().toStringList();
    std::vector<std::wstring> styles;
    for (const QString& name : names)
        styles.push_back(name.toStdWString());
    const fdo::Value style = SrcExprEvaluator::RandomFacadeStyle(featureId, styles);
    return style.IsNull() ? QScriptValue(QScriptValue::NullValue) : QScriptValue(QString::fromStdWString(style.AsString()));
}

QScriptValue fdoImportScriptValue(const fdo::Value& value)
{
    switch (value.GetKind()) {
    case fdo::Value::Kind_Bool: return QScriptValue(value.AsBool());
    case fdo::Value::Kind_Int64: return QScriptValue(static_cast<double>(value.AsInt64()));
    case fdo::Value::Kind_Double: return QScriptValue(value.AsReal());
    case fdo::Value::Kind_String:
    case fdo::Value::Kind_Utf8: return QScriptValue(QString::fromStdWString(value.AsString()));
    default: return QScriptValue(QScriptValue::NullValue);
    }
}

// False for what no column can hold (objects, arrays, functions).
bool fdoImportScriptStored(const QScriptValue& value, fdo::Value& out)
{
    if (value.isNull() || value.isUndefined()) {
        out = fdo::Value::Null();
    } else if (value.isBool()) {
        out = fdo::Value(value.toBool());
    } else if (value.isNumber()) {
        const double d = value.toNumber();
        if (std::isnan(d))
            out = fdo::Value::Null();
        else if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
            out = fdo::Value(static_cast<long long>(d));
        else
            out = fdo::Value(d);
    } else if (value.isString()) {
        out = fdo::Value(value.toString().toStdWString());
    } else if (value.isDate()) {
        out = fdo::Value(value.toDateTime().toString(Qt::ISODate).toStdWString());
    } else {
        return false;
    }
    return true;
}

} // namespace

struct FdoImportScript::Impl {
    QScriptEngine engine;
    // Fires inside the engine's periodic event processing: the only safe
    // moment to stop a run, even one stuck in an empty loop.
    QTimer limit;
    bool stopped = false;
    QScriptProgram program;
    QString targetName;
    std::vector<std::pair<int, QString>> sourceColumns;
    int idColumn = -1;
};

FdoImportScript::FdoImportScript() = default;
FdoImportScript::~FdoImportScript() = default;

bool FdoImportScript::compile(const std::wstring& script, const std::wstring& targetClassName,
                              const fdo::TableDef& source, int idColumn, std::wstring* error)
{
    if (!QCoreApplication::instance()) {
        if (error)
            *error = L"Import scripts run only inside the application.";
        return false;
    }
    d = std::make_unique<Impl>();
    const QString code = QString::fromStdWString(script);
    const QScriptSyntaxCheckResult syntax = QScriptEngine::checkSyntax(code);
    if (syntax.state() != QScriptSyntaxCheckResult::Valid) {
        if (error)
            *error = QStringLiteral("The import script does not parse: %1 (line %2)")
                         .arg(syntax.errorMessage())
                         .arg(syntax.errorLineNumber())
                         .toStdWString();
        d.reset();
        return false;
    }
    d->program = QScriptProgram(code, QStringLiteral("import script"));
    d->targetName = QString::fromStdWString(targetClassName);
    d->idColumn = idColumn;
    for (int i = 0; i < source.ColumnCount(); ++i)
        if (source[i].Type != fdo::DataType_BLOB) // the geometry and other bytes stay out
            d->sourceColumns.emplace_back(i, QString::fromStdWString(source[i].Name));

    // Only what the script needs: the engine's own print goes.
    QScriptValue global = d->engine.globalObject();
    global.setProperty(QStringLiteral("print"), QScriptValue());
    global.setProperty(QStringLiteral("randomFacadeColor"), d->engine.newFunction(fdoImportScriptFacadeColor, 0));
    global.setProperty(QStringLiteral("randomRoofColor"), d->engine.newFunction(fdoImportScriptRoofColor, 0));
    QScriptValue facadeStyle = d->engine.newFunction(fdoImportScriptFacadeStyle, 0);
    if (code.contains(QLatin1String("randomFacadeStyle"))) {
        QStringList styles;
        for (const std::wstring& style : SrcExprEvaluator::FacadeStyleIds())
            styles << QString::fromStdWString(style);
        facadeStyle.setData(d->engine.toScriptValue(styles));
    }
    global.setProperty(QStringLiteral("randomFacadeStyle"), facadeStyle);
    // Worker threads of the task pool have no event dispatcher until an
    // event loop is made on them; the time limit needs one.
    { QEventLoop dispatcher; }
    d->engine.setProcessEventsInterval(50);
    d->limit.setSingleShot(true);
    d->limit.setInterval(TimeLimitMs);
    Impl* impl = d.get();
    QObject::connect(&d->limit, &QTimer::timeout, [impl] {
        if (impl->engine.isEvaluating()) {
            impl->stopped = true;
            impl->engine.abortEvaluation();
        }
    });
    return true;
}

bool FdoImportScript::run(const fdo::Row& row, std::vector<std::pair<std::wstring, fdo::Value>>& values,
                          std::wstring* error)
{
    values.clear();
    if (!d)
        return false;
    QScriptEngine& engine = d->engine;
    QScriptValue global = engine.globalObject();
    QScriptValue source = engine.newObject();
    for (const auto& [column, name] : d->sourceColumns)
        source.setProperty(name, fdoImportScriptValue(row.Get(column)));
    global.setProperty(QStringLiteral("SOURCE"), source);
    global.setProperty(QStringLiteral("FeatId"), d->idColumn >= 0 ? fdoImportScriptValue(row.Get(d->idColumn))
                                                                  : QScriptValue(QScriptValue::NullValue));
    QScriptValue target = engine.newObject();
    global.setProperty(d->targetName, target);

    d->stopped = false;
    d->limit.start();
    engine.evaluate(d->program);
    d->limit.stop();
    const bool stopped = d->stopped;
    if (stopped || engine.hasUncaughtException()) {
        if (error) {
            if (stopped)
                *error = QStringLiteral("The import script ran longer than %1 s and was stopped.")
                             .arg(TimeLimitMs / 1000.0)
                             .toStdWString();
            else
                *error = QStringLiteral("The import script failed: %1 (line %2)")
                             .arg(engine.uncaughtException().toString())
                             .arg(engine.uncaughtExceptionLineNumber())
                             .toStdWString();
        }
        engine.clearExceptions();
        return false;
    }
    QScriptValueIterator it(target);
    while (it.hasNext()) {
        it.next();
        fdo::Value value;
        if (!fdoImportScriptStored(it.value(), value)) {
            if (error)
                *error = QStringLiteral("The import script set '%1.%2' to something that is no value.")
                             .arg(d->targetName, it.name())
                             .toStdWString();
            return false;
        }
        values.emplace_back(it.name().toStdWString(), std::move(value));
    }
    return true;
}

} // namespace api
} // namespace kvon
