// A plug-in for the themes end-to-end test, built only with the tests.
// Inside the real program it opens the sample model named by
// ORIV_E2E_THEMES_MODEL, looks down on it and reads the frames off the
// screen as the user sees them: a 5-class theme on the buildings' Height
// (added through the document's feature theme model, as the themes panel
// adds one) turns the buildings' pixels to their classes' colours, counted
// per class; unchecking the theme gives them back their own colours. Writes
// status.txt and the pictures into ORIV_E2E_THEMES_OUT.

#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eView.h"

#include <Framework/KvonDocument.h>
#include <Framework/Widgets/Theming/ThemePropertiesDlg.h>
#include <Framework/Widgets/Theming/ThemingModel.h>
#include <Framework/Widgets/Theming/ThemingWidget.h>

#include <Oriv_CoreAPI/ThemingFactory.h>
#include <Oriv_CoreAPI/ThemingItem.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// Drives the running program through a list of steps that pick out building pixels, add a theme
// through the real dialog, and judge by screen colours whether it shows and then goes away. The
// steps share this state: pixel positions and the unthemed frame are recorded once and compared
// with later frames, so the view must keep its camera and size from then on. After each change a
// step resets the settled check and stores the frame count, and the next step waits for a newer
// frame and a settled scene before it reads the screen.
struct ThemesState {
    oriv::e2e::SceneSettled settled;
    int framesBefore = 0;
    oriv::e2e::LookDownAsUser look{350.0};
    // Flow time of the last change, first the dialog's OK and then the unchecking; the 60 s and 20
    // s waits run from it.
    qint64 actedAt = 0;
    qint64 redrawnAt = 0; // the first frame that showed the theme
    QImage before;
    // Sampled points per building, in the view's own coordinates, which also index the grabbed
    // frames. The key's feature id is what the theme is asked about.
    std::map<kvon::ObjectInfo, std::vector<QPoint>> buildings;
    std::shared_ptr<kvon::api::ThemingItem> theme;
    // A plain index, not a persistent one: it holds only while the model's rows stay as they were
    // when the theme was added.
    QModelIndex row;
};

// A function-local static, made on first use and kept until the program ends, because the steps
// hold references to it long after the entry point has returned.
ThemesState& themesState()
{
    static ThemesState state;
    return state;
}

oriv::e2e::Flow& themesFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// The number of classes: 5, or ORIV_E2E_THEMES_CLASSES for the benchmark in docs/benchmarks.md.
int themesClassCount()
{
    // An unset or non-numeric variable reads as 0 and so gives 5, as do 1 and 65; 2 to 64 are
    // taken as they are.
    const int n = qEnvironmentVariableIntValue("ORIV_E2E_THEMES_CLASSES");
    return n <= 1 || n > 64 ? 5 : n;
}

// The feature themes panel, once its dock shows; opens the dock from the
// Window menu as a user does (null until it shows).
kvon::ThemingWidget* themesDockPanel()
{
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    auto* dock = window ? window->findChild<QDockWidget*>(QStringLiteral("ThemesDock")) : nullptr;
    auto* panel = dock ? dock->findChild<kvon::ThemingWidget*>() : nullptr;
    if (panel && dock->isVisible())
        return panel;
    // Triggered only while unchecked, since a second trigger would toggle the dock shut again.
    // Even when the dock opens at once this call returns null, and the caller finds the panel on
    // its next try.
    auto* open = window ? window->findChild<QAction*>(QStringLiteral("action_Window_Theming")) : nullptr;
    if (open && !open->isChecked())
        open->trigger();
    return nullptr;
}

QImage themesScreenFrame(kvon::KvonView& view)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // The grab is made from the top-level window, so the view's corner is needed as an offset
    // within it.
    const QPoint at = view.mapTo(view.window(), QPoint(0, 0));
    if (!screen)
        return QImage();
    return screen->grabWindow(view.window()->winId(), at.x(), at.y(), view.width(), view.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Hue in degrees; lighting changes brightness, not hue.
double themesHue(int r, int g, int b)
{
    // Qt gives a hue of -1 for a colour that has none, which would come out as -360;
    // themesHueDistance therefore sorts out greyish pixels first.
    return QColor(r, g, b).hsvHueF() * 360.0;
}

// The shorter way round the hue circle, so reds on both sides of 0 stay close: 355 and 5 differ by
// 350, which gives 360 - 350 = 10. Pale pixels get 180, the farthest possible, and so fail the
// limit of 20 in themesCount.
double themesHueDistance(QRgb pixel, const kvon::Color& c)
{
    if (QColor(pixel).hsvSaturationF() < 0.25)
        return 180.0; // grey shows no hue
    const double d = std::fabs(themesHue(qRed(pixel), qGreen(pixel), qBlue(pixel)) - themesHue(c.r, c.g, c.b));
    return std::min(d, 360.0 - d);
}

// The building pixels whose hue is that of their class colour, per class.
std::vector<int> themesCount(const QImage& frame, int& total)
{
    ThemesState& s = themesState();
    std::vector<kvon::Color> colours;
    for (uint32_t i = 0; i < s.theme->getNumValidBuckets(); ++i)
        colours.push_back(s.theme->getColorAtIndex(i));
    std::vector<int> perClass(colours.size(), 0);
    total = 0;
    for (const auto& entry : s.buildings) {
        kvon::Color expected;
        // A building the theme gives no colour is left out of the total too, so it does not lower
        // the coloured share.
        if (!s.theme->featureColor(entry.first.featureID(), expected))
            continue;
        int bucket = -1;
        // The class is found by its exact colour; if two classes shared one, the later would get
        // the pixels. Without a match the bucket stays -1 and the pixels count in the total only.
        for (size_t i = 0; i < colours.size(); ++i)
            if (colours[i].r == expected.r && colours[i].g == expected.g && colours[i].b == expected.b)
                bucket = int(i);
        for (const QPoint& p : entry.second) {
            ++total;
            if (bucket >= 0 && themesHueDistance(frame.pixel(p), expected) < 20.0)
                ++perClass[size_t(bucket)];
        }
    }
    return perClass;
}

void themesSave(const QImage& image, const QString& name)
{
    image.save(QDir(themesFlow().out).filePath(name));
}

// A step that returns false is tried again, and true lets the flow go on. On failure the comma
// expression calls finish and still yields true, so the step does not ask for another try.
std::vector<oriv::e2e::Step> themesSteps()
{
    oriv::e2e::Flow& flow = themesFlow();
    ThemesState& s = themesState();
    return {
        flow.openModelStep(),
        {QStringLiteral("the model drawn"),
         [&flow, &s] {
             kvon::KvonView* view = oriv::e2e::activeView();
             if (!view || !view->Document() || !s.settled())
                 return false;
             // The dock first: opening it narrows the view.
             if (!themesDockPanel()) {
                 // The scene has to settle anew at the width the dock leaves to the view.
                 s.settled = oriv::e2e::SceneSettled();
                 return false;
             }
             view->SetSky(QString(), false, true);
             return oriv::e2e::lookDownAsUser(s.look, flow, s.framesBefore);
         }},
        {QStringLiteral("the buildings found"),
         [&flow, &s] {
             kvon::KvonView* view = oriv::e2e::activeView();
             if (view->renderedFrames() <= s.framesBefore || !s.settled())
                 return false;
             kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
             // The frames are grabbed from the screen, where a window in front would be in the
             // picture, so the program's window must be active before the first grab.
             if (window && QApplication::activeWindow() != window) {
                 window->activateWindow();
                 return false;
             }
             // Samples the middle of 6-pixel cells (3, 9, 15 and so on). Both ways out below
             // return true, so the lattice is walked once and no point is stored twice.
             for (int y = 3; y < view->height(); y += 6)
                 for (int x = 3; x < view->width(); x += 6) {
                     kvon::ObjectInfo object;
                     kvon::Vec3d world;
                     if (view->canvas()->hitTest(kvon::Vec<2, int>(x, y), kvon::HitTestFilter(), &world, &object)
                         && object.featureID() > 0
                         && view->Db()->GetClassType(object.classID()) == kvon::ClassType_Building)
                         s.buildings[object].push_back(QPoint(x, y));
                 }
             // Counts different buildings, not pixels: one large roof filling the view is not
             // enough to fill the classes.
             if (s.buildings.size() < 10)
                 return flow.finish(false, QStringLiteral("too few buildings in view")), true;
             s.before = themesScreenFrame(*view);
             themesSave(s.before, QStringLiteral("before.png"));
             return true;
         }},
        {QStringLiteral("add a theme on Height from the Themes dock"),
         [&flow, &s] {
             kvon::KvonView* view = oriv::e2e::activeView();
             kvon::ThemingWidget* panel = themesDockPanel();
             if (!panel)
                 return flow.finish(false, QStringLiteral("the Themes dock closed")), true;
             auto* add = panel->findChild<QToolButton*>(QStringLiteral("bttNewTheme"));
             if (!add || !add->isEnabled())
                 return false;
             // The dialog is modal: filled and accepted from the event loop it runs.
             auto filled = std::make_shared<QString>();
             // Held by a shared pointer because the function hands itself to the next timer shot,
             // after this step's locals may be gone.
             auto poll = std::make_shared<std::function<void()>>();
             auto tries = std::make_shared<int>(0);
             *poll = [&flow, &s, filled, poll, tries] {
                 auto* dlg = qobject_cast<kvon::ThemePropertiesDlg*>(QApplication::activeModalWidget());
                 if (!dlg) {
                     // Up to 1000 looks 20 ms apart, about 20 s, for the dialog to appear; after
                     // that the polling stops.
                     if (++*tries < 1000)
                         QTimer::singleShot(20, *poll);
                     return;
                 }
                 auto* classes = dlg->findChild<QComboBox*>(QStringLiteral("featureClassCombo"));
                 auto* property = dlg->findChild<QComboBox*>(QStringLiteral("propertyCombo"));
                 auto* distribution = dlg->findChild<QComboBox*>(QStringLiteral("distributionCombo"));
                 auto* rules = dlg->findChild<QSpinBox*>(QStringLiteral("numRulesSpinBox"));
                 auto* palette = dlg->findChild<QComboBox*>(QStringLiteral("cbPaletteType"));
                 // The entries carry a model index, and the class name is read through it. The
                 // class is chosen before the property, which is then looked up in the list as it
                 // stands.
                 for (int i = 0; i < classes->count(); ++i)
                     if (classes->itemData(i).value<QPersistentModelIndex>().data(Qt::UserRole + 1).toString()
                         == QLatin1String("Building"))
                         classes->setCurrentIndex(i);
                 property->setCurrentIndex(property->findData(QStringLiteral("Height")));
                 // Quantiles, as the dialog proposes: every class holds buildings.
                 distribution->setCurrentIndex(
                     distribution->findData(int(kvon::api::ThemingConfig::Distribution_Quantile)));
                 // A spin box cuts a value to its maximum, so the limit is raised first for a
                 // large class count.
                 rules->setMaximum(std::max(rules->maximum(), themesClassCount()));
                 rules->setValue(themesClassCount());
                 // Red to blue, hue turning upwards: far apart from each other.
                 palette->setCurrentIndex(
                     palette->findData(int(kvon::api::ThemingConfig::Progression_HsvCounterClockwise)));
                 dlg->findChild<QLineEdit*>(QStringLiteral("themeNameEdit"))->setText(QStringLiteral("Building heights"));
                 *filled = QStringLiteral("%1 rules on %2").arg(rules->value()).arg(property->currentText());
                 // Taken just before OK, so the redraw time noted later includes computing the
                 // theme.
                 s.actedAt = flow.elapsed();
                 dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
             };
             // Queued before the click, because click() does not return until the modal dialog has
             // closed.
             QTimer::singleShot(0, *poll);
             add->click();
             kvon::ThemingModel* themes = view->Document()->GetThemingModel();
             // Exactly one row is expected: the model must hold no theme of its own, or row 0
             // might not be the one just added.
             if (themes->rowCount() != 1)
                 return flow.finish(false, QStringLiteral("the dialog added no theme (%1)").arg(*filled)), true;
             auto* row = dynamic_cast<kvon::ThemingModelItem*>(themes->item(0));
             s.theme = row ? std::dynamic_pointer_cast<kvon::api::ThemingItem>(row->theme()) : nullptr;
             s.row = themes->index(0, 0);
             if (!s.theme || s.theme->getNumValidBuckets() != uint32_t(themesClassCount()))
                 return flow.finish(false, QStringLiteral("the theme was not computed (%1)").arg(*filled)), true;
             flow.note(QStringLiteral("dialog: %1; undo step: %2")
                           .arg(*filled, QString::fromUtf8(view->Document()->UndoMessage())));
             s.settled = oriv::e2e::SceneSettled();
             s.framesBefore = view->renderedFrames();
             return true;
         }},
        {QStringLiteral("the buildings coloured"),
         [&flow, &s] {
             kvon::KvonView* view = oriv::e2e::activeView();
             if (view->renderedFrames() <= s.framesBefore || !s.settled())
                 return false;
             const QImage now = themesScreenFrame(*view);
             int total = 0;
             const std::vector<int> perClass = themesCount(now, total);
             int coloured = 0, classesShown = 0;
             for (int n : perClass) {
                 coloured += n;
                 classesShown += n > 0 ? 1 : 0;
             }
             // Tiles come in over a few frames: wait up to 60 s for most.
             if (coloured * 10 < total * 8 && flow.elapsed() - s.actedAt < 60000)
                 return false;
             if (s.redrawnAt == 0)
                 s.redrawnAt = flow.elapsed();
             // Picture and counts are written before the verdict, so a run that fails here leaves
             // them as well.
             themesSave(now, QStringLiteral("themed.png"));
             flow.note(QStringLiteral("redrawn %1 ms after the theme was added").arg(s.redrawnAt - s.actedAt));
             QStringList counts;
             for (int n : perClass)
                 counts << QString::number(n);
             flow.note(QStringLiteral("themed: %1 of %2 building pixels in their class colour; per class %3")
                           .arg(coloured)
                           .arg(total)
                           .arg(counts.join(' ')));
             // On the benchmark's dense model the tallest roofs hide the rest
             // from above: only the class count of the default model is checked.
             const bool benchmark = qEnvironmentVariableIsSet("ORIV_E2E_THEMES_CLASSES");
             // At least 80 % must match: 800 of 1000 pixels pass, 799 do not.
             if (coloured * 10 < total * 8 || (!benchmark && classesShown < 3))
                 return flow.finish(false, QStringLiteral("the theme does not colour the buildings")), true;
             view->Document()->GetThemingModel()->setData(s.row, Qt::Unchecked, Qt::CheckStateRole);
             s.settled = oriv::e2e::SceneSettled();
             s.framesBefore = view->renderedFrames();
             s.actedAt = flow.elapsed();
             return true;
         }},
        {QStringLiteral("the theme unchecked"),
         [&flow, &s] {
             kvon::KvonView* view = oriv::e2e::activeView();
             if (view->renderedFrames() <= s.framesBefore || !s.settled())
                 return false;
             // The buildings look as they did before the theme.
             const QImage now = themesScreenFrame(*view);
             int total = 0, same = 0;
             for (const auto& entry : s.buildings)
                 for (const QPoint& p : entry.second) {
                     // The three channel differences are summed and must stay under 30: 10 + 10 +
                     // 9 passes, 10 + 10 + 10 does not.
                     const QRgb a = now.pixel(p), b = s.before.pixel(p);
                     ++total;
                     same += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                                     + std::abs(qBlue(a) - qBlue(b)) < 30 ? 1 : 0;
                 }
             // Below 90 % the step keeps trying for 20 s after the unchecking; then it goes on,
             // saves the picture and fails on the same share below.
             if (same * 10 < total * 9 && flow.elapsed() - s.actedAt < 20000)
                 return false;
             themesSave(now, QStringLiteral("unthemed.png"));
             flow.note(QStringLiteral("unchecked: %1 of %2 building pixels as before the theme").arg(same).arg(total));
             if (same * 10 < total * 9)
                 return flow.finish(false, QStringLiteral("the buildings keep the theme colours")), true;
             return true;
         }},
    };
}

} // namespace

// Exported under its plain C name so that the host can look it up. When beginAtLoad declines the
// phase or the variables, nothing is set up; otherwise the steps must be complete before start is
// called.
extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = themesFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_THEMES_MODEL", "ORIV_E2E_THEMES_OUT"))
        return 0;
    flow.logName = QStringLiteral("themes");
    flow.noteSteps = true;
    flow.steps = themesSteps();
    flow.steps.push_back(flow.doneStep(QStringLiteral("end"), QStringLiteral("themes drawn")));
    flow.start(100);
    return 0;
}
