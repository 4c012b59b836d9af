#include "JsToolTip.h"

#include <Framework/KvonApplication.h>
#include <Framework/Widgets/BalloonWebContent.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_JavaScript/Engine.h>
#include <Oriv_JavaScript/FdoRow.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QDesktopServices>
#include <QScriptValue>
#include <QStringList>
#include <QUrl>

#include <vector>

const QString JsToolTip::NoEntryPoint = QStringLiteral("NO_ENTRY_POINT");

namespace {

using kvon::Log;

const QString kJsToolTipScriptScheme = QStringLiteral("script:///");

// The definitions of a style: its "script" member, or the non-null "script"
// members of its elements, in order.
std::vector<const kvon::Dom*> jsToolTipDefinitions(const kvon::Dom& style)
{
    std::vector<const kvon::Dom*> definitions;
    if (style.isObject() && style.has("script")) {
        definitions.push_back(&style["script"]);
    } else if (style.isArray()) {
        for (const kvon::Dom& element : style.array()) {
            const kvon::Dom& script = element["script"];
            if (!script.isNull())
                definitions.push_back(&script);
        }
    }
    return definitions;
}

// An attribute as text: the XML reader gives id="7" as a number.
QString jsToolTipText(const kvon::Dom& value)
{
    if (value.isString())
        return QString::fromStdString(value.asString());
    if (value.isNull())
        return QString();
    return QString::fromStdString(value.ToJson());
}

} // namespace

JsToolTip::JsToolTip(kvon::KvonView* view, const QString& text, kvon::BalloonInfo::ControlBar controlBar,
                     QWidget* parent)
    : ToolTipUI(view, text, controlBar, parent)
{
    connect(this, &kvon::BalloonInfo::scriptActivated, this,
            static_cast<void (JsToolTip::*)(const QString&)>(&JsToolTip::onLinkClicked));
}

JsToolTip::~JsToolTip() = default;

void JsToolTip::setWindowStyle(const kvon::Dom& style)
{
    ToolTipUI::setWindowStyle(style);

    for (const kvon::Dom* definition : jsToolTipDefinitions(style)) {
        if (!definition->has("id") || !definition->has("")) {
            KVON_LOG(Log::Warning, "Tooltip, invalid script definition: A tooltip must contain a unique id "
                                   "attribute and a CDATA section for the javascript");
            return;
        }
        const QString id = jsToolTipText((*definition)["id"]);
        QString entryPoint = jsToolTipText((*definition)["entrypoint"]);
        if (entryPoint.isEmpty())
            entryPoint = NoEntryPoint;
        const QString code = jsToolTipText((*definition)[""]);
        if (!code.isEmpty())
            m_scripts[id] = {entryPoint, code};
    }
}

void JsToolTip::onLinkClicked(const QString& link)
{
    if (!link.startsWith(kJsToolTipScriptScheme)) {
        // Links come from the model's data: only web and mail links leave
        // the application.
        const QUrl url = QUrl::fromUserInput(link);
        if (kvon::BalloonWebContent::mayOpenExternally(url))
            QDesktopServices::openUrl(url);
        else
            KVON_LOG(Log::Warning, QStringLiteral("Tooltip: the link \"%1\" was not opened: only http, https and "
                                                  "mailto links open from a tooltip.")
                                       .arg(link));
        return;
    }

    const kvon::ClassFeatureID feature = getFeatureId();
    if (feature.classID == -1 || feature.featureID == -1) {
        KVON_LOG(Log::Warning, QStringLiteral("JavaScript: Unable to run script using (%1, %2) class/feature IDs.")
                                   .arg(feature.classID)
                                   .arg(feature.featureID));
        return;
    }

    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    if (!app)
        return;

    const QString name = QString(link).remove(kJsToolTipScriptScheme);
    const auto script = m_scripts.find(name);
    if (script == m_scripts.end()) {
        if (kvon::File::IsFile(name.toStdWString()))
            app->ExecuteScriptFile(name);
        else
            KVON_LOG(Log::Warning, QStringLiteral("JavaScript: The specified script \"%1\" doesn't exist.").arg(name));
        return;
    }

    const QString& entryPoint = script->second.first;
    const QString& code = script->second.second;
    if (entryPoint == NoEntryPoint)
        app->ExecuteScript(code, QString());
    else
        runEntryPoint(entryPoint, code);
}

void JsToolTip::runEntryPoint(const QString& entryPoint, const QString& code)
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    kvon::Database* db = app->GetActiveModelDb();
    zell::js::Engine* engine = app->JavaScriptEngine();
    if (!db || !engine)
        return;

    // The row is read on the calling thread's pooled connection and
    // released before the script runs.
    const kvon::ClassFeatureID feature = getFeatureId();
    fdo::Row row;
    {
        kvon::DatabaseTable table(db, feature.classID);
        if (!table.isValid() || !table.queryID(feature.featureID))
            return;
        row = table.getRow();
    }

    static const int fdoRowType = qRegisterMetaType<zell::js::FdoRow*>("FdoRow*");
    Q_UNUSED(fdoRowType);
    // Lives for this call only: a script that keeps the object finds it gone.
    zell::js::FdoRow rowObject(engine, row);
    const QScriptValueList args{engine->toScriptValue(&rowObject), QScriptValue(static_cast<int>(feature.classID))};

    engine->evaluateScript(code);
    const QScriptValue function = engine->globalObject().property(entryPoint);
    const QScriptValue result = engine->callFunction(function, function.scope(), args);
    if (!result.isValid()) {
        KVON_LOG(Log::Warning, QStringLiteral("Entry point '") + entryPoint + QStringLiteral("' is not a function."));
    } else if (engine->hasUncaughtException()) {
        QString report = QStringLiteral("line: %1 : %2\n")
                             .arg(engine->uncaughtExceptionLineNumber())
                             .arg(engine->uncaughtException().toString());
        report += engine->uncaughtExceptionBacktrace().join(QLatin1Char('\n'));
        KVON_LOG(Log::Warning, report);
        engine->clearExceptions();
    }
}
