// A plug-in for the window placement's end-to-end test, built only with the
// tests and copied by the test into an application folder of its own. The
// script starts the real program three times with the same home; the
// plug-in does what the user does with the window manager and ends each
// run with Alt+F4 (the window's Exit). ORIV_E2E_GEOMETRY_MODEL names the
// run:
// - "first": places the window at 70,50 with 1300 x 800 and maximises it;
// - "second": the window comes back maximised; restored, it stands at the
//   place of the first run; then it is placed at 40,30 with 1400 x 850;
// - "third": the window comes back at 40,30 with 1400 x 850, not maximised.
// It writes status.txt in ORIV_E2E_GEOMETRY_OUT ("shown ..." lines, then
// "ok <text>" or "failed <text>"). Without the variables it does nothing.

#include "E2eFlow.h"

#include <Studio/StudioMainWindow.h>

#include <QRect>
#include <QTest>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& geometryFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

const QRect kGeometryFirst(70, 50, 1300, 800);
const QRect kGeometrySecond(40, 30, 1400, 850);

QString geometryText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool geometryFail(const QString& message)
{
    geometryFlow().finish(false, message);
    return false;
}

// How the window came up: "shown <geometry> maximised|normal".
bool geometryNoteShown()
{
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    const bool maximised = window->windowState().testFlag(Qt::WindowMaximized);
    geometryFlow().note(QStringLiteral("shown %1 %2 normal %3")
                            .arg(geometryText(window->geometry()),
                                 maximised ? QStringLiteral("maximised") : QStringLiteral("normal"),
                                 geometryText(window->normalGeometry())));
    return true;
}

Step geometryPlace(const QRect& where)
{
    return {QStringLiteral("placed at ") + geometryText(where), [where] {
                kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                window->setGeometry(where);
                return true;
            }};
}

// The window stands at `where`, as the user placed it in the earlier run.
Step geometryIsAt(const QRect& where, bool maximised)
{
    return {QStringLiteral("at ") + geometryText(where), [where, maximised] {
                kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                if (window->windowState().testFlag(Qt::WindowMaximized) != maximised)
                    return geometryFail(maximised ? QStringLiteral("the window is not maximised")
                                                  : QStringLiteral("the window is maximised"));
                const QRect normal = maximised ? window->normalGeometry() : window->geometry();
                return normal == where
                       || geometryFail(QStringLiteral("the window stands at %1, not at %2")
                                           .arg(geometryText(normal), geometryText(where)));
            }};
}

Step geometryExit()
{
    return {QStringLiteral("Alt+F4"), [] {
                kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                // The status goes first: the key ends the program.
                geometryFlow().finish(true, QStringLiteral("window geometry run done"));
                QTest::keyClick(window, Qt::Key_F4, Qt::AltModifier);
                return true;
            }};
}

std::vector<Step> geometrySteps(const QString& run)
{
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("the window active"), [] {
                         kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                         window->activateWindow();
                         return QApplication::activeWindow() == window;
                     }});
    steps.push_back({QStringLiteral("shown"), &geometryNoteShown});
    if (run == QLatin1String("first")) {
        steps.push_back(geometryPlace(kGeometryFirst));
        steps.push_back({QStringLiteral("maximised"), [] {
                             oriv::e2e::mainWindow()->showMaximized();
                             return true;
                         }});
    } else if (run == QLatin1String("second")) {
        steps.push_back(geometryIsAt(kGeometryFirst, true));
        steps.push_back({QStringLiteral("restored"), [] {
                             oriv::e2e::mainWindow()->showNormal();
                             return true;
                         }});
        steps.push_back(geometryIsAt(kGeometryFirst, false));
        steps.push_back(geometryPlace(kGeometrySecond));
    } else {
        steps.push_back(geometryIsAt(kGeometrySecond, false));
    }
    steps.push_back(geometryExit());
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = geometryFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_GEOMETRY_MODEL", "ORIV_E2E_GEOMETRY_OUT"))
        return 0;
    flow.logName = QStringLiteral("window geometry flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr
                             && oriv::e2e::windowShown(); };
    flow.steps = geometrySteps(flow.model);
    flow.start(50);
    return 0;
}
