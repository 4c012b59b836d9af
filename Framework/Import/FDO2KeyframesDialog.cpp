/*
 * Lets the user turn a point-feature file into camera keyframes. ImportKeyframes finds the file,
 * runs the dialog modally and asks before accepting a large result. The constructor builds the
 * widgets through Form and sends the start file through onFileChosen, the route a later choice
 * takes too: check the file, hand its table to the expression fields, set default expressions.
 * Until Ok the settings live only in the widgets; accept then gathers them with getConfig and has
 * LoadKeyframes fill the caller's vector directly. A failed load leaves the dialog open, so the
 * settings can be corrected and Ok pressed again.
 */
#include "FDO2KeyframesDialog.h"

#include <Framework/KvonApplication.h>
#include <Framework/Widgets/CSPicker/CSLineEdit.h>
#include <Framework/Widgets/ExpressionLineEdit.h>
#include <Framework/Widgets/KeyframesImportLook.h>

#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace kvon {

namespace {

// The largest count taken without asking: 100 keyframes pass silently, 101 bring up the question.
constexpr int kKeyframesWithoutQuestion = 100;

// Looks a form text up under the fixed context name given here; without a translation Qt hands
// back the English text itself.
QString keyframeFormText(const char* text)
{
    return QCoreApplication::translate("FDO2KeyframesDialog", text);
}

// Shared by every dialog for the life of the process.
QString& rememberedKeyframeFolder()
{
    // Initialized once, on the first call: the application's data path is read then and not again.
    // Without an application at that moment it starts empty and stays so until a file is picked.
    // It is returned by reference so that the chooser can overwrite it.
    static QString path = KvonApplication::Instance() ? KvonApplication::Instance()->GetUserDataSourcePath() : QString();
    return path;
}

// Returns the picked file, or an empty string on cancel. A given `start` wins over the remembered
// place.
QString chooseKeyframeFile(QWidget* parent, const QString& start)
{
    QString& remembered = rememberedKeyframeFolder();
    const QString path = QFileDialog::getOpenFileName(
        parent, FDO2KeyframesDialog::tr("Select Point Feature File"), start.isEmpty() ? remembered : start,
        FDO2KeyframesDialog::tr("Point Feature Files (*.db *.shp *.sdf *.sqlite)"));
    // A cancelled chooser must not wipe the remembered place. What is kept is the whole file path,
    // not its folder; Qt opens the folder of such a path and preselects the file.
    if (!path.isEmpty())
        remembered = path;
    return path;
}

// An empty path counts as no file and is sorted out before File is asked.
bool isExistingFile(const QString& path)
{
    const std::wstring p = path.toStdWString();
    return !path.isEmpty() && File::IsFile(p) && File::Exists(p);
}

} // namespace

// The dialog's widgets by name. The pointers own nothing: Qt deletes the widgets through their
// parents, so they are valid after setup has run and for as long as the dialog lives.
struct FDO2KeyframesDialog::Form {
    QGroupBox* gbFileSettings = nullptr;
    QLabel* lblFilePath = nullptr;
    QLineEdit* leFilePath = nullptr;
    QToolButton* btnFilePath = nullptr;
    QLabel* lblSrcCS = nullptr;
    CSLineEdit* editSrcCS = nullptr;
    QGroupBox* gbKeyframeSettings = nullptr;
    QGroupBox* gbGeneralSettings = nullptr;
    QLabel* lblName = nullptr;
    ExpressionLineEdit* exprEditName = nullptr;
    QLabel* lblOrderIndex = nullptr;
    ExpressionLineEdit* exprEditOrderIndex = nullptr;
    QGroupBox* gbHeightSettings = nullptr;
    QCheckBox* cbAddGeomZ = nullptr;
    QLabel* lblHeight = nullptr;
    ExpressionLineEdit* exprEditHeight = nullptr;
    QGroupBox* gbOrientationSettings = nullptr;
    QLabel* lblTilt = nullptr;
    ExpressionLineEdit* exprEditTilt = nullptr;
    QLabel* lblRotation = nullptr;
    ExpressionLineEdit* exprEditRotation = nullptr;
    QGroupBox* gbTimingSettings = nullptr;
    QRadioButton* rbSetSpeed = nullptr;
    QRadioButton* rbSetDuration = nullptr;
    QLabel* lblSpeed = nullptr;
    ExpressionLineEdit* exprEditSpeed = nullptr;
    QLabel* lblDuration = nullptr;
    ExpressionLineEdit* exprEditDuration = nullptr;
    QLabel* lblPause = nullptr;
    ExpressionLineEdit* exprEditPause = nullptr;
    QDialogButtonBox* btnBox = nullptr;

    std::vector<ExpressionLineEdit*> expressions() const
    {
        // These are the fields that onFileChosen connects to the file's attributes. A new
        // expression field has to be listed here, or it offers no attributes to choose from.
        return {exprEditName, exprEditOrderIndex, exprEditHeight, exprEditTilt,
                exprEditRotation, exprEditSpeed, exprEditDuration, exprEditPause};
    }

    void setup(QDialog* dialog);
};

// Builds the groups from top to bottom, each in the same steps: box, labels and fields as its
// children, then the grid. To be called once, on a dialog that has no layout yet.
void FDO2KeyframesDialog::Form::setup(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("FDO2KeyframesDialog"));
    dialog->resize(301, 553);
    dialog->setWindowTitle(keyframeFormText("Import Camera Path"));
    auto* layout = new QVBoxLayout(dialog);

    // Hands the widget back in its own type, so that creating, naming and storing it fit into one
    // assignment. The object names let style sheets and findChild address the widgets.
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    auto label = [&](QWidget* parent, const char* name, const char* text) {
        return named(new QLabel(keyframeFormText(text), parent), name);
    };
    auto expression = [&](QWidget* parent, const char* name, UnitType unitType = UT_None) {
        return named(new ExpressionLineEdit(parent, nullptr, unitType, false, false), name);
    };
    auto group = [&](QWidget* parent, const char* name, const char* text) {
        return named(new QGroupBox(keyframeFormText(text), parent), name);
    };
    // Label and field rows of a group.
    auto rows = [](QGroupBox* box, std::initializer_list<std::pair<QWidget*, QWidget*>> pairs) {
        // A layout constructed with the box installs itself there, so callers can ignore the
        // returned grid.
        auto* grid = new QGridLayout(box);
        int row = 0;
        for (const auto& [left, right] : pairs) {
            if (right) {
                grid->addWidget(left, row, 0);
                grid->addWidget(right, row, 1);
            } else {
                // A null right side makes the left widget span both columns, as the check box and
                // the row of radio buttons do.
                grid->addWidget(left, row, 0, 1, 2);
            }
            ++row;
        }
        return grid;
    };

    gbFileSettings = group(dialog, "gbFileSettings", "File Settings");
    lblFilePath = label(gbFileSettings, "lblFilePath", "Source file");
    // A grid cell of rows takes one widget, so the path field and its button share this container.
    // Its margins are zero to keep the field in line with the others of the group.
    auto* fileRow = new QWidget(gbFileSettings);
    auto* fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    leFilePath = named(new QLineEdit(fileRow), "leFilePath");
    // Display only: the path changes through the button or the constructor, not by typing.
    leFilePath->setEnabled(false);
    btnFilePath = named(new QToolButton(fileRow), "btnFilePath");
    btnFilePath->setText(keyframeFormText("..."));
    fileLayout->addWidget(leFilePath);
    fileLayout->addWidget(btnFilePath);
    lblSrcCS = label(gbFileSettings, "lblSrcCS", "Coordinate System");
    editSrcCS = named(new CSLineEdit(gbFileSettings), "editSrcCS");
    rows(gbFileSettings, {{lblFilePath, fileRow}, {lblSrcCS, editSrcCS}});
    layout->addWidget(gbFileSettings);

    gbKeyframeSettings = group(dialog, "gbKeyframeSettings", "Keyframe Settings");
    auto* keyframeLayout = new QVBoxLayout(gbKeyframeSettings);

    gbGeneralSettings = group(gbKeyframeSettings, "gbGeneralSettings", "General");
    lblName = label(gbGeneralSettings, "lblName", "Name");
    exprEditName = expression(gbGeneralSettings, "exprEditName");
    lblOrderIndex = label(gbGeneralSettings, "lblOrderIndex", "Order Index");
    exprEditOrderIndex = expression(gbGeneralSettings, "exprEditOrderIndex");
    rows(gbGeneralSettings, {{lblName, exprEditName}, {lblOrderIndex, exprEditOrderIndex}});

    gbHeightSettings = group(gbKeyframeSettings, "gbHeightSettings", "Camera Height");
    cbAddGeomZ = named(new QCheckBox(keyframeFormText("Add Geometry Z"), gbHeightSettings), "cbAddGeomZ");
    lblHeight = label(gbHeightSettings, "lblHeight", "Expression");
    exprEditHeight = expression(gbHeightSettings, "exprEditHeight");
    rows(gbHeightSettings, {{cbAddGeomZ, nullptr}, {lblHeight, exprEditHeight}});

    gbOrientationSettings = group(gbKeyframeSettings, "gbOrientationSettings", "Camera Orientation");
    lblTilt = label(gbOrientationSettings, "lblTilt", "Tilt");
    exprEditTilt = expression(gbOrientationSettings, "exprEditTilt");
    lblRotation = label(gbOrientationSettings, "lblRotation", "Rotation");
    exprEditRotation = expression(gbOrientationSettings, "exprEditRotation");
    rows(gbOrientationSettings, {{lblTilt, exprEditTilt}, {lblRotation, exprEditRotation}});

    gbTimingSettings = group(gbKeyframeSettings, "gbTimingSettings", "Timing Control");
    auto* radioRow = new QWidget(gbTimingSettings);
    auto* radioLayout = new QHBoxLayout(radioRow);
    radioLayout->setContentsMargins(0, 0, 0, 0);
    // Both radio buttons have radioRow as parent, which is what makes Qt treat them as exclusive:
    // checking one unchecks the other. With different parents both could be on.
    rbSetSpeed = named(new QRadioButton(keyframeFormText("Set Speed"), radioRow), "rbSetSpeed");
    rbSetDuration = named(new QRadioButton(keyframeFormText("Set Duration"), radioRow), "rbSetDuration");
    radioLayout->addWidget(rbSetSpeed);
    radioLayout->addWidget(rbSetDuration);
    lblSpeed = label(gbTimingSettings, "lblSpeed", "Path Speed");
    // Its unit button says which unit a speed is given in.
    exprEditSpeed = expression(gbTimingSettings, "exprEditSpeed", UT_Speed);
    lblDuration = label(gbTimingSettings, "lblDuration", "Path Duration");
    exprEditDuration = expression(gbTimingSettings, "exprEditDuration");
    lblPause = label(gbTimingSettings, "lblPause", "Pause Duration");
    exprEditPause = expression(gbTimingSettings, "exprEditPause");
    rows(gbTimingSettings, {{radioRow, nullptr},
                            {lblSpeed, exprEditSpeed},
                            {lblDuration, exprEditDuration},
                            {lblPause, exprEditPause}});

    for (QGroupBox* box : {gbGeneralSettings, gbHeightSettings, gbOrientationSettings, gbTimingSettings})
        keyframeLayout->addWidget(box);
    layout->addWidget(gbKeyframeSettings);
    layout->addStretch();

    btnBox = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog), "btnBox");
    layout->addWidget(btnBox);
    // accept is virtual, so although the base class is named here, Ok runs
    // FDO2KeyframesDialog::accept and with it the loading of the file.
    QObject::connect(btnBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(btnBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    // Each call puts `next` right behind `previous`, so the list below is the order of the Tab
    // key. A new input field needs its place in it.
    QWidget* previous = leFilePath;
    for (QWidget* next : std::initializer_list<QWidget*>{
             btnFilePath, editSrcCS, exprEditName, exprEditOrderIndex, cbAddGeomZ, exprEditHeight, exprEditTilt,
             exprEditRotation, rbSetSpeed, rbSetDuration, exprEditSpeed, exprEditDuration, exprEditPause, btnBox}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

// `keyframes` is to be passed empty, and `path` is written only on success. When the user declines
// the large result, the vector is still filled although the result is false, so callers must go by
// the return value.
bool FDO2KeyframesDialog::ImportKeyframes(std::vector<FDOKeyframe>& keyframes, QWidget* parent, QString& path)
{
    // A path that names an existing file skips the chooser; any other path serves as the place
    // where the chooser starts.
    QString file = isExistingFile(path) ? path : chooseKeyframeFile(nullptr, path);
    if (file.isEmpty())
        return false;
    std::unique_ptr<FDO2KeyframesDialog> dialog(new FDO2KeyframesDialog(keyframes, parent, file));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The dialog is gone before the question below appears, so that box stands over `parent`
    // alone.
    dialog.reset();
    if (!accepted || keyframes.empty())
        return false;
    if (keyframes.size() > size_t(kKeyframesWithoutQuestion)) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"),
                        tr("Selected file contains more than %1 Points.\n\nDo you want to continue?")
                            .arg(QString::number(kKeyframesWithoutQuestion)),
                        QMessageBox::NoButton, parent);
        QPushButton* proceed = box.addButton(tr("Continue"), QMessageBox::ActionRole);
        box.addButton(QMessageBox::Cancel);
        box.exec();
        // Comparing with the one button that continues makes Cancel, Escape and closing the box
        // all count as no.
        if (box.clickedButton() != proceed)
            return false;
    }
    path = file;
    return true;
}

// Keeps a reference to `keyframes`, so the vector must outlive the dialog.
FDO2KeyframesDialog::FDO2KeyframesDialog(std::vector<FDOKeyframe>& keyframes, QWidget* parent, const QString& path)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss")
    , m_keyframes(keyframes)
    , m_form(std::make_shared<Form>())
{
    m_form->setup(this);
    // Both brushes are taken before the first check can mark a field, because every later
    // ShowFieldCheck is given them as the field's own background.
    m_fileBrush = m_form->leFilePath->palette().brush(QPalette::Window);
    m_coordSysBrush = m_form->editSrcCS->palette().brush(QPalette::Window);
    m_form->leFilePath->setToolTip(KeyframesImportLook::FileFieldToolTip);
    m_form->editSrcCS->setToolTip(KeyframesImportLook::CoordinateSystemFieldToolTip);

    connect(m_form->btnFilePath, &QToolButton::clicked, this, &FDO2KeyframesDialog::onChooseFileClicked);
    connect(m_form->leFilePath, &QLineEdit::editingFinished, this, &FDO2KeyframesDialog::onFileChosen);
    connect(m_form->editSrcCS, &CSLineEdit::coordSysChanged, this, &FDO2KeyframesDialog::onCoordSysChanged);
    // One connection serves both radio buttons: as they exclude each other, toggled on Set Speed
    // also reports the switch to Set Duration, with false.
    connect(m_form->rbSetSpeed, &QRadioButton::toggled, this, &FDO2KeyframesDialog::onSetSpeedChecked);
    setDefaultMappings();

    // QLineEdit::setText does not raise editingFinished, so the handler is called by hand here and
    // in onChooseFileClicked.
    m_form->leFilePath->setText(QDir::toNativeSeparators(path));
    onFileChosen();
}

FDO2KeyframesDialog::~FDO2KeyframesDialog() = default;

void FDO2KeyframesDialog::onChooseFileClicked()
{
    const QString path = chooseKeyframeFile(this, m_form->leFilePath->text());
    // Cancelling the chooser keeps the present file and all settings made for it.
    if (path.isEmpty())
        return;
    m_form->leFilePath->setText(QDir::toNativeSeparators(path));
    onFileChosen();
}

// Moves the dialog to the file named in the path field. The settings are disabled and emptied
// first and enabled only after the check, so a rejected file leaves them disabled.
void FDO2KeyframesDialog::onFileChosen()
{
    const QString path = m_form->leFilePath->text();
    // Choosing the same file again changes nothing and so keeps the expressions the user has
    // edited. The path is remembered before the check, which means that a rejected file is not
    // reported a second time either.
    if (path == m_lastFile)
        return;
    m_lastFile = path;
    setSettingsEnabled(false);
    clearEntries();

    QString error;
    if (!checkFile(&error)) {
        KeyframesImportLook::ShowFieldCheck(m_form->leFilePath, false, error, m_fileBrush,
                                            KeyframesImportLook::FileFieldToolTip);
        QMessageBox::critical(this, tr("Invalid Configuration"), error, QMessageBox::Ok);
        return;
    }
    KeyframesImportLook::ShowFieldCheck(m_form->leFilePath, true, QString(), m_fileBrush,
                                        KeyframesImportLook::FileFieldToolTip);

    fdo::DatabaseFdo db;
    if (db.Connect(QDir::fromNativeSeparators(path).toStdWString(), nullptr, nullptr, false, true)) {
        const std::shared_ptr<const fdo::TableDef> table = db.GetTableDef(0);
        // Without a geometry column or without a stored WKT the field stays empty; in the config
        // that stands for the file's own system.
        const std::string wkt = db.GeometryColumn(0).empty() ? std::string() : db.CoordSysWkt(0);
        m_form->editSrcCS->setCoordSys(wkt.empty() ? nullptr
                                                   : SRSCoordSys::Create(QString::fromStdString(wkt).toStdWString()));
        if (table)
            for (ExpressionLineEdit* edit : m_form->expressions()) {
                // Each field gets the definition of table 0, the first table, which is also the
                // one LoadKeyframes reads.
                edit->set(*table, 0, nullptr);
                edit->setTextPropertyOnly(true);
            }
    }
    setSettingsEnabled(true);
    // Must follow the loop above: the defaults for name and order depend on whether those fields
    // have entries by now.
    setDefaultMappings();
}

// Shows the result at the field and nothing more; the other settings stay usable with an invalid
// system.
void FDO2KeyframesDialog::onCoordSysChanged()
{
    QString error;
    const bool valid = checkCoordSys(&error);
    KeyframesImportLook::ShowFieldCheck(m_form->editSrcCS, valid, error, m_coordSysBrush,
                                        KeyframesImportLook::CoordinateSystemFieldToolTip);
}

// Keeps just one of the two timing fields usable, the one that getConfig will read.
void FDO2KeyframesDialog::onSetSpeedChecked(bool speed)
{
    m_form->exprEditSpeed->setEnabled(speed);
    m_form->lblSpeed->setEnabled(speed);
    m_form->exprEditDuration->setEnabled(!speed);
    m_form->lblDuration->setEnabled(!speed);
}

// The file group's path button is left out, so another file can be chosen after a rejected one.
// The Ok button is not disabled either, which is why loadFile runs checkFile again.
void FDO2KeyframesDialog::setSettingsEnabled(bool enabled)
{
    m_form->editSrcCS->setEnabled(enabled);
    m_form->gbKeyframeSettings->setEnabled(enabled);
    m_form->lblSrcCS->setEnabled(enabled);
}

void FDO2KeyframesDialog::clearEntries()
{
    m_form->editSrcCS->setCoordSys(nullptr);
    for (ExpressionLineEdit* edit : {m_form->exprEditName, m_form->exprEditHeight, m_form->exprEditTilt,
                                     m_form->exprEditRotation, m_form->exprEditSpeed, m_form->exprEditDuration})
        edit->clear();
}

void FDO2KeyframesDialog::setDefaultMappings()
{
    // The defaults come from a fresh UserConfig, so the dialog and code that fills a config itself
    // start from the same values.
    const FDO2Keyframes::UserConfig defaults;
    auto firstOr = [](ExpressionLineEdit* edit, const std::wstring& text) {
        // With attributes in the list the first one is preselected; otherwise the default text is
        // used. For a file without attributes Name becomes 'Unnamed Shot' and Order Index 0.
        if (edit->count() > 0)
            edit->setCurrentIndex(0);
        else
            edit->setEditText(QString::fromStdWString(text));
    };
    firstOr(m_form->exprEditName, defaults.nameExpression);
    firstOr(m_form->exprEditOrderIndex, defaults.orderExpression);
    m_form->cbAddGeomZ->setChecked(defaults.addGeometryZ);
    // Height, tilt and rotation get their default numbers (100, 45 and 0) even when the file has
    // attributes, since the first attribute would be an arbitrary camera value.
    m_form->exprEditHeight->setEditText(QString::fromStdWString(defaults.heightExpression));
    m_form->exprEditTilt->setEditText(QString::fromStdWString(defaults.tiltExpression));
    m_form->exprEditRotation->setEditText(QString::fromStdWString(defaults.rotationExpression));
    m_form->rbSetDuration->setChecked(defaults.isDuration);
    m_form->rbSetSpeed->setChecked(!defaults.isDuration);
    m_form->exprEditDuration->setEditText(QString::fromStdWString(defaults.timingExpression));
    // The default timing expression, 3, is a duration, so there is no default to offer for a
    // speed.
    m_form->exprEditSpeed->setEditText(QString());
    m_form->exprEditPause->setEditText(QString::fromStdWString(defaults.pauseExpression));
    m_form->exprEditSpeed->setEnabled(true);
    m_form->exprEditSpeed->setUnit(uiplatform::service::UIPlatform::GetUnit(UT_Speed));
    // Called directly because toggled stays silent when the radio button keeps its state, for
    // instance when a second file is chosen with Set Duration still on. It also takes back the
    // enabling of the speed field two steps earlier.
    onSetSpeedChecked(false);
}

void FDO2KeyframesDialog::getConfig(FDO2Keyframes::UserConfig& config) const
{
    // The field shows native separators, the config holds Qt's: on Windows C:\data\shots.shp is
    // passed on as C:/data/shots.shp.
    config.fileName = QDir::fromNativeSeparators(m_form->leFilePath->text()).toStdWString();
    config.coordSys = m_form->editSrcCS->coordSys();
    config.nameExpression = m_form->exprEditName->currentText().toStdWString();
    config.orderExpression = m_form->exprEditOrderIndex->currentText().toStdWString();
    config.heightExpression = m_form->exprEditHeight->currentText().toStdWString();
    config.tiltExpression = m_form->exprEditTilt->currentText().toStdWString();
    config.rotationExpression = m_form->exprEditRotation->currentText().toStdWString();
    config.pauseExpression = m_form->exprEditPause->currentText().toStdWString();
    config.addGeometryZ = m_form->cbAddGeomZ->isChecked();
    config.isDuration = m_form->rbSetDuration->isChecked();
    // Only the field of the checked mode counts. With Set Duration on and 3 in its field the
    // result is isDuration true and timing 3, whatever the speed field holds.
    config.timingExpression =
        (config.isDuration ? m_form->exprEditDuration : m_form->exprEditSpeed)->currentText().toStdWString();
    config.speedUnit = m_form->exprEditSpeed->unit();
}

// Runs the cheap tests first and opens the file last. The first failure ends the check; its text
// is appended to `error`, which may be null when only the answer matters.
bool FDO2KeyframesDialog::checkFile(QString* error) const
{
    auto fail = [error](const QString& text) {
        if (error)
            error->append(text);
        return false;
    };
    const QString path = QDir::fromNativeSeparators(m_form->leFilePath->text());
    if (!isExistingFile(path))
        return fail(tr("File not found."));
    // Compared in lower case, so SHOTS.SHP is accepted as .shp.
    const QString extension =
        QString::fromStdWString(File::GetExtensionName(path.toStdWString(), true)).toLower();
    // The same four formats as in the chooser's filter; the two lists must agree. The test is
    // needed besides the filter because ImportKeyframes can bring a path that never went through
    // the chooser.
    static const QStringList supported = {QStringLiteral(".db"), QStringLiteral(".shp"), QStringLiteral(".sdf"),
                                          QStringLiteral(".sqlite")};
    if (!supported.contains(extension))
        return fail(tr("File format not supported."));
    // This connection serves the check alone. LoadKeyframes is given the file name, not the open
    // database.
    fdo::DatabaseFdo db;
    if (!db.Connect(path.toStdWString(), nullptr, nullptr, false, true))
        return fail(tr("File cannot be opened."));
    // onFileChosen relies on this when it asks for table 0.
    if (db.Count() == 0)
        return fail(tr("File does not contain readable feature data."));
    return true;
}

// Feeds the mark at the field only. loadFile does not ask it, so an empty coordinate system does
// not keep Ok from loading.
bool FDO2KeyframesDialog::checkCoordSys(QString* error) const
{
    if (m_form->editSrcCS->coordSys())
        return true;
    if (error)
        error->append(tr("Invalid coordinate system.\n"));
    return false;
}

// Checks the file once more, as it may have been removed or replaced since it was chosen, then
// reads it with the settings of this moment. On false, `error` holds the reason if one was asked
// for.
bool FDO2KeyframesDialog::loadFile(QString* error)
{
    if (!checkFile(error))
        return false;
    FDO2Keyframes::UserConfig config;
    getConfig(config);
    try {
        // Writes straight into the caller's vector, which must be empty at this point. A retry
        // after a failure meets that: an expression that does not parse throws before anything is
        // read, and a load without result adds nothing.
        FDO2Keyframes::LoadKeyframes(m_keyframes, config);
    } catch (const std::exception& e) {
        if (error)
            error->append(QString::fromUtf8(e.what()));
        return false;
    }
    // An empty result counts as a failure, so an accepted dialog has at least one keyframe.
    if (!m_keyframes.empty())
        return true;
    if (error)
        error->append(tr("The selected file does not contain point geometry."));
    return false;
}

// Closes the dialog only after a successful load; this is what lets ImportKeyframes take Accepted
// to mean that the vector is filled. Otherwise the reason goes into the box's detailed text and
// the dialog stays.
void FDO2KeyframesDialog::accept()
{
    QString error;
    if (loadFile(&error)) {
        StylizedDialog::accept();
        return;
    }
    QMessageBox box(QMessageBox::Critical, tr("Configuration Error"),
                    tr("Keyframe data could not be read using the current configuration."), QMessageBox::Ok, this);
    box.setDetailedText(error);
    box.exec();
}

// Protected, so it serves as a base class only. As with any QObject, a parent deletes it along
// with itself, and without one the creator has to.
FutureWatcherQBase::FutureWatcherQBase(QObject* parent)
    : QObject(parent)
{
}

FutureWatcherQBase::~FutureWatcherQBase() = default;

} // namespace kvon
