#pragma once

// The smallest concrete application for framework tests: the pure operations
// answered with fixed names, no script engine, no documents, no views. Tests
// derive it for the main window they need.

#include <Framework/KvonApplication.h>

#include <QScriptValue>
#include <QString>

namespace oriv::test {

class ScriptlessTestApp : public kvon::KvonApplication {
public:
    explicit ScriptlessTestApp(const QString& name)
        : KvonApplication(s_argc, s_argv)
        , m_name(name)
    {
        SetUseDialogsEnabled(false);
    }

    zell::js::Engine* JavaScriptEngine() const override { return nullptr; }
    void ResetScriptEngine() override {}
    QScriptValue ExecuteScript(const QString&, const QString&) override { return QScriptValue(); }
    QScriptValue ExecuteScriptFile(const QString&) override { return QScriptValue(); }
    QString GetApplicationName() const override { return m_name; }
    QString GetApplicationShortName() const override { return QString(m_name).remove(QLatin1Char(' ')); }
    QString GetLongAppVersion() const override { return QStringLiteral("1.0.0.0"); }
    QString GetShortAppVersion() const override { return QStringLiteral("1.0"); }
    int GetApplicationBuildNumber() const override { return 0; }
    kvon::ToolTipUI* CreateJsToolTip(const QString&, int, QWidget*) override { return nullptr; }
    kvon::UserModels* GetUserModels() const override { return nullptr; }

protected:
    kvon::KvonDocument* DocumentFactory() override { return nullptr; }
    kvon::KvonView* ViewFactory(QWidget*) override { return nullptr; }

private:
    QString m_name;
    inline static int s_argc = 1;
    inline static char s_name[] = "framework-tests";
    inline static char* s_argv[] = {s_name, nullptr};
};

} // namespace oriv::test
