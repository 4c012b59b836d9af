// The camera-path import dialog on real Shapefiles: the question past 100
// points, the messages for bad files and bad settings, the settings kept for
// the same file and reset for another, and the settings handed to the loader.

#include "ImportShapefile.h"

#include <Framework/Import/FDO2KeyframesDialog.h>
#include <Framework/Widgets/ExpressionLineEdit.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Geo/GlobeMath.h>

#include <common/TestSupport.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using kvon::FDO2Keyframes;
using kvon::FDO2KeyframesDialog;
using kvon::FDOKeyframe;
using oriv::test::writeShapefile;

namespace {

struct SeenBox {
    QString title;
    QString text;
    QString details;
};

// Answers every modal window that comes up while it lives: the keyframe
// dialog gets Ok pressed, a message box is recorded and gets the button whose
// text is `answer` (or its first button).
class KeyframeModalAnswerer {
public:
    explicit KeyframeModalAnswerer(QString button = QString())
        : m_answer(std::move(button))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    std::vector<SeenBox> boxes;
    int dialogsAccepted = 0;

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_handled)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_handled = box;
            boxes.push_back({box->windowTitle(), box->text(), box->detailedText()});
            QAbstractButton* pick = box->buttons().value(0);
            for (QAbstractButton* b : box->buttons())
                if (b->text() == m_answer)
                    pick = b;
            pick->click();
        } else if (auto* dialog = qobject_cast<FDO2KeyframesDialog*>(modal)) {
            m_handled = dialog;
            ++dialogsAccepted;
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("btnBox"))->button(QDialogButtonBox::Ok)->click();
        }
    }

    QString m_answer;
    QTimer m_timer;
    QWidget* m_handled = nullptr;
};

QString pointFile(const QTemporaryDir& dir, const QString& name, int count)
{
    std::vector<oriv::test::ShapeFeature> features;
    static std::vector<std::string> wkts;
    wkts.clear();
    for (int i = 0; i < count; ++i)
        wkts.push_back("POINT (" + std::to_string(8 + i * 1e-4) + " 47)");
    for (const std::string& wkt : wkts)
        features.push_back({wkt.c_str(), {"shot", "1"}});
    return writeShapefile(dir, name, wkbPoint, features, {{"Name", OFTString}, {"Ord", OFTInteger64}});
}

template <typename T>
T* child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(widget) << name;
    return widget;
}

QString editText(QWidget& dialog, const char* name)
{
    return child<QComboBox>(dialog, name)->currentText();
}

// Presses Ok on a shown dialog, answering the box that may follow.
std::vector<SeenBox> pressOk(FDO2KeyframesDialog& dialog)
{
    KeyframeModalAnswerer answerer;
    dialog.show();
    child<QDialogButtonBox>(dialog, "btnBox")->button(QDialogButtonBox::Ok)->click();
    return answerer.boxes;
}

} // namespace

TEST(KeyframeImportDialog, MoreThanAHundredPointsAskBeforeImporting)
{
    oriv::test::app();
    QTemporaryDir dir;
    struct Case {
        int points;
        const char* answer;
        bool imported;
        size_t questions;
    } const cases[] = {
        {100, "", true, 0},
        {101, "Cancel", false, 1},
        {101, "Continue", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        SCOPED_TRACE(c.answer);
        const QString file = pointFile(dir, QStringLiteral("p%1%2.shp").arg(c.points).arg(c.answer), c.points);
        QString path = file;
        std::vector<FDOKeyframe> keyframes;
        bool imported = false;
        {
            KeyframeModalAnswerer answerer{QString::fromLatin1(c.answer)};
            imported = FDO2KeyframesDialog::ImportKeyframes(keyframes, nullptr, path);
            EXPECT_EQ(answerer.dialogsAccepted, 1);
            ASSERT_EQ(answerer.boxes.size(), c.questions);
            if (c.questions) {
                EXPECT_EQ(answerer.boxes[0].title, QStringLiteral("Warning"));
                EXPECT_EQ(answerer.boxes[0].text,
                          QStringLiteral("Selected file contains more than 100 Points.\n\nDo you want to continue?"));
            }
        }
        EXPECT_EQ(imported, c.imported);
        EXPECT_EQ(keyframes.size(), size_t(c.points));
        EXPECT_EQ(path, file); // unchanged on Cancel, the file used otherwise
    }
}

TEST(KeyframeImportDialog, TheDefaultsUntouchedLoadTheFileInItsOrder)
{
    oriv::test::app();
    QTemporaryDir dir;
    // The first attribute offered is the identity: it names and orders the
    // keyframes, and the other fields keep the loader's defaults.
    const std::vector<oriv::test::ShapeFeature> bare = {{"POINT (8 47)"}, {"POINT (9 47)"}, {"POINT (7 47)"}};
    const std::vector<oriv::test::ShapeFeature> named = {
        {"POINT (8 47)", {"b", "3"}}, {"POINT (9 47)", {"c", "1"}}, {"POINT (7 47)", {"a", "2"}}};
    const QString files[] = {
        writeShapefile(dir, QStringLiteral("bare.shp"), wkbPoint, bare),
        writeShapefile(dir, QStringLiteral("named.shp"), wkbPoint, named, {{"Name", OFTString}, {"Ord", OFTInteger64}}),
    };
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QString path = file;
        std::vector<FDOKeyframe> keyframes;
        KeyframeModalAnswerer answerer;
        ASSERT_TRUE(FDO2KeyframesDialog::ImportKeyframes(keyframes, nullptr, path));
        EXPECT_EQ(answerer.dialogsAccepted, 1);
        for (const SeenBox& box : answerer.boxes)
            ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString() << " "
                          << box.details.toStdString();
        ASSERT_EQ(keyframes.size(), 3u);
        const double longitudes[] = {8, 9, 7};
        for (size_t i = 0; i < 3; ++i) {
            kvon::Vec3d expected(longitudes[i], 47, 100);
            kvon::GlobeMath::LL2Geocentric(expected);
            EXPECT_NEAR((keyframes[i].position - expected).length(), 0.0, 1e-6) << i;
            EXPECT_EQ(keyframes[i].name, std::to_string(i));
            EXPECT_DOUBLE_EQ(keyframes[i].tilt, 45) << i;
            EXPECT_DOUBLE_EQ(keyframes[i].speedOrDuration, 3) << i;
            EXPECT_TRUE(keyframes[i].isDuration) << i;
        }
    }
}

TEST(KeyframeImportDialog, BadFilesAreRefusedAndLeaveTheSettingsDisabled)
{
    oriv::test::app();
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("points.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("POINT (8 47)\n");
    text.close();
    const struct {
        QString path;
        const char* error;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.shp")), "File not found."},
        {text.fileName(), "File format not supported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<FDOKeyframe> keyframes;
        KeyframeModalAnswerer answerer;
        FDO2KeyframesDialog dialog(keyframes, nullptr, c.path);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, QStringLiteral("Invalid Configuration"));
        EXPECT_EQ(answerer.boxes[0].text, QString::fromLatin1(c.error));
        EXPECT_EQ(child<QLineEdit>(dialog, "leFilePath")->toolTip(), QString::fromLatin1(c.error));
        EXPECT_FALSE(child<QGroupBox>(dialog, "gbKeyframeSettings")->isEnabled());
        EXPECT_FALSE(child<QWidget>(dialog, "editSrcCS")->isEnabled());
    }
}

TEST(KeyframeImportDialog, OkThatReadsNoKeyframesSaysWhyAndKeepsTheDialogOpen)
{
    oriv::test::app();
    QTemporaryDir dir;
    const QString lines = writeShapefile(dir, QStringLiteral("lines.shp"), wkbLineString,
                                         {{"LINESTRING (8 47, 8.1 47.1)", {"a"}}}, {{"Name", OFTString}});
    const QString points = pointFile(dir, QStringLiteral("points.shp"), 3);
    const struct {
        QString file;
        const char* orderIndex; // null: the default
        QString details;
    } cases[] = {
        {lines, nullptr, QStringLiteral("The selected file does not contain point geometry.")},
        {points, "", QString()}, // the parse failure's own text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        std::vector<FDOKeyframe> keyframes;
        FDO2KeyframesDialog dialog(keyframes, nullptr, c.file);
        EXPECT_TRUE(child<QGroupBox>(dialog, "gbKeyframeSettings")->isEnabled());
        if (c.orderIndex)
            child<QComboBox>(dialog, "exprEditOrderIndex")->setEditText(QString::fromLatin1(c.orderIndex));
        const std::vector<SeenBox> boxes = pressOk(dialog);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Configuration Error"));
        EXPECT_EQ(boxes[0].text, QStringLiteral("Keyframe data could not be read using the current configuration."));
        if (c.details.isEmpty())
            EXPECT_FALSE(boxes[0].details.isEmpty());
        else
            EXPECT_EQ(boxes[0].details, c.details);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(keyframes.empty());
    }
}

TEST(KeyframeImportDialog, SameFileKeepsTheSettingsAnotherResetsThem)
{
    oriv::test::app();
    QTemporaryDir dir;
    const QString first = pointFile(dir, QStringLiteral("first.shp"), 2);
    const QString second = pointFile(dir, QStringLiteral("second.shp"), 2);
    std::vector<FDOKeyframe> keyframes;
    FDO2KeyframesDialog dialog(keyframes, nullptr, first);
    auto* file = child<QLineEdit>(dialog, "leFilePath");

    // The file's attributes are offered, the first one mapped to name and order.
    EXPECT_FALSE(editText(dialog, "exprEditName").isEmpty());
    EXPECT_NE(editText(dialog, "exprEditName"), QStringLiteral("Unnamed Shot"));
    EXPECT_EQ(editText(dialog, "exprEditName"), editText(dialog, "exprEditOrderIndex"));

    child<QComboBox>(dialog, "exprEditTilt")->setEditText(QStringLiteral("7"));
    child<QCheckBox>(dialog, "cbAddGeomZ")->setChecked(true);
    Q_EMIT file->editingFinished();
    EXPECT_EQ(editText(dialog, "exprEditTilt"), QStringLiteral("7"));
    EXPECT_TRUE(child<QCheckBox>(dialog, "cbAddGeomZ")->isChecked());

    file->setText(second);
    Q_EMIT file->editingFinished();
    const std::pair<const char*, const char*> defaults[] = {{"exprEditHeight", "100"}, {"exprEditTilt", "45"},
                                                            {"exprEditRotation", "0"}, {"exprEditDuration", "3"},
                                                            {"exprEditSpeed", ""},     {"exprEditPause", "0"}};
    for (const auto& [name, value] : defaults)
        EXPECT_EQ(editText(dialog, name), QString::fromLatin1(value)) << name;
    EXPECT_FALSE(child<QCheckBox>(dialog, "cbAddGeomZ")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbSetDuration")->isChecked());
    EXPECT_FALSE(child<QWidget>(dialog, "exprEditSpeed")->isEnabled());
    EXPECT_TRUE(child<QWidget>(dialog, "exprEditDuration")->isEnabled());
}

TEST(KeyframeImportDialog, TheSettingsShownAreTheOnesHandedToTheLoader)
{
    oriv::test::app();
    QTemporaryDir dir;
    const QString file = pointFile(dir, QStringLiteral("points.shp"), 2);
    std::vector<FDOKeyframe> keyframes;
    FDO2KeyframesDialog dialog(keyframes, nullptr, file);
    child<QComboBox>(dialog, "exprEditName")->setEditText(QStringLiteral("'Tower'"));
    child<QComboBox>(dialog, "exprEditOrderIndex")->setEditText(QStringLiteral("Ord"));
    child<QComboBox>(dialog, "exprEditTilt")->setEditText(QStringLiteral("30"));
    child<QComboBox>(dialog, "exprEditDuration")->setEditText(QStringLiteral("9"));
    child<QComboBox>(dialog, "exprEditSpeed")->setEditText(QStringLiteral("12"));
    child<QRadioButton>(dialog, "rbSetSpeed")->setChecked(true);
    EXPECT_TRUE(child<QWidget>(dialog, "exprEditSpeed")->isEnabled());
    EXPECT_FALSE(child<QWidget>(dialog, "exprEditDuration")->isEnabled());

    // The speed is typed in the unit its field shows: the display unit at
    // first, then the one the user picks from the field's unit button.
    auto* speed = child<kvon::ExpressionLineEdit>(dialog, "exprEditSpeed");
    EXPECT_EQ(speed->unitType(), kvon::UT_Speed);
    EXPECT_EQ(speed->unit(), kvon::uiplatform::service::UIPlatform::GetUnit(kvon::UT_Speed));
    speed->setUnit(kvon::UOM_KilometerPerHour);

    FDO2Keyframes::UserConfig config;
    dialog.getConfig(config);
    EXPECT_EQ(config.speedUnit, kvon::UOM_KilometerPerHour);
    EXPECT_EQ(QString::fromStdWString(config.fileName), file);
    EXPECT_EQ(config.nameExpression, L"'Tower'");
    EXPECT_EQ(config.tiltExpression, L"30");
    EXPECT_FALSE(config.isDuration);
    EXPECT_EQ(config.timingExpression, L"12");

    EXPECT_TRUE(pressOk(dialog).empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(keyframes.size(), 2u);
    EXPECT_EQ(keyframes[0].name, "Tower");
    EXPECT_DOUBLE_EQ(keyframes[0].tilt, 30);
    EXPECT_FALSE(keyframes[0].isDuration);
    EXPECT_NEAR(keyframes[0].speedOrDuration, 12 / 3.6, 1e-9) << "12 km/h in metres a second";
}

TEST(KeyframeImportDialog, ACoordinateSystemBoxWithoutASystemTurnsRed)
{
    oriv::test::app();
    QTemporaryDir dir;
    std::vector<FDOKeyframe> keyframes;
    FDO2KeyframesDialog dialog(keyframes, nullptr, pointFile(dir, QStringLiteral("points.shp"), 1));
    auto* cs = child<QWidget>(dialog, "editSrcCS");
    const QBrush normal = cs->palette().brush(QPalette::Window);
    ASSERT_TRUE(QMetaObject::invokeMethod(&dialog, "onCoordSysChanged"));
    EXPECT_EQ(cs->toolTip(), QStringLiteral("Invalid coordinate system.\n"));
    EXPECT_EQ(cs->palette().brush(QPalette::Window).color(), QColor(Qt::red));
    EXPECT_NE(normal.color(), QColor(Qt::red));
}
