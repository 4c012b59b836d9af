/*
 * Lets the user pick a name, folder and, in one variant, a description for saving a model, and
 * lists the models already in that folder. Both constructors build the widgets through init()
 * before filling any field. Every folder change ends in refreshModelList(), which reads the
 * normalised path from location(). OK leads to accept(), which closes the dialog only when
 * validate() succeeds; otherwise the reason is shown and the input stays for correction. The
 * dialog itself writes no model; name(), location() and description() hand over the choices.
 */
#include "SaveAsCityDialog.h"

#include "ui_SaveAsCityDialog.h"

#include <Framework/CityDirectory.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSUtils.h>
#include <Studio/ResizeableTextEdit.h>
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextEdit>
#include <QTreeWidgetItem>

namespace kvon {

namespace {

// More "/" than this in a chosen folder is refused.
const int kSaveAsMaxFolderSeparators = 12;

// Accepts both slash styles, because typed or converted paths may use either and a second
// separator must not be added.
bool saveAsEndsWithSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

// Joins without adding a separator, so location must already end in one: "D:/m/" and "Town" give
// "D:/m/Town.sqlite". location() guarantees that ending.
QString saveAsModelPath(const QString& location, const QString& name)
{
    return location + name + QStringLiteral(".sqlite");
}

} // namespace

// Starts from the path of an existing model, split into base name and folder. No description is
// available from a path alone, so that row is hidden.
SaveAsCityDialog::SaveAsCityDialog(const QString& modelPath, QWidget* parent, const QString& title,
                                   const QString& okText)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss")
{
    init(title, okText);
    const std::wstring path = modelPath.toStdWString();
    setName(QString::fromStdWString(File::BaseName(path)));
    setLocation(QString::fromStdWString(File::AbsoluteDir(path)), true);
    ui->lblDescription->hide();
    ui->frmDescription->hide();
}

// Starts from an open model and keeps the description row visible. With a null model the dialog is
// still fully built, but name, description and location are not filled in here.
SaveAsCityDialog::SaveAsCityDialog(KvonModel* model, QWidget* parent, const QString& title, const QString& okText)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss")
{
    init(title, okText);
    if (!model)
        return;
    setName(model->Name());
    setDescription(model->Description());
    setLocation(QString::fromStdWString(File::AbsoluteDir(model->Uri().toStdWString())), true);
}

SaveAsCityDialog::~SaveAsCityDialog() = default;

// Must run first in each constructor, since the setters and getters dereference ui and
// m_description, which are created here.
void SaveAsCityDialog::init(const QString& title, const QString& okText)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui = std::make_shared<Ui::SaveAsCityDialog>();
    ui->setupUi(this);
    if (!title.isEmpty())
        setWindowTitle(title);
    if (!okText.isEmpty())
        ui->btnOk->setText(okText);

    // Created in code and owned by its parent frame. It has to exist before the buddy and tab
    // order calls below that refer to it.
    m_description = new ResizeableTextEdit(QSize(50, 40), QSize(50, 40), ui->frmDescription);
    m_description->setObjectName(QStringLiteral("teDescription"));
    m_description->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui->frmDescription->layout()->addWidget(m_description);
    ui->lblDescription->setBuddy(m_description);
    setTabOrder(ui->leName, ui->leLocation);
    setTabOrder(ui->leLocation, ui->btnLocation);
    setTabOrder(ui->btnLocation, m_description);
    setTabOrder(m_description, ui->twModels);
    setTabOrder(ui->twModels, ui->btnOk);
    setTabOrder(ui->btnOk, ui->btnCancel);

    connect(ui->btnLocation, &QPushButton::clicked, this, &SaveAsCityDialog::selectLocation);
    // While the path is being edited the list is emptied at once, so it never shows models of
    // another folder. The disk is scanned only when editing finishes, not on each keystroke.
    connect(ui->leLocation, &QLineEdit::textChanged, ui->twModels, &QTreeWidget::clear);
    connect(ui->leLocation, &QLineEdit::editingFinished, this, &SaveAsCityDialog::refreshModelList);
    connect(ui->btnOk, &QPushButton::clicked, this, &SaveAsCityDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &SaveAsCityDialog::reject);
}

QString SaveAsCityDialog::name() const
{
    return ui->leName->text().trimmed();
}

QString SaveAsCityDialog::description() const
{
    return m_description->toPlainText().trimmed();
}

// Returns an absolute folder that ends in a separator. Blank input also yields a non-empty result,
// so emptiness has to be tested on the edit field itself, as validate() does.
QString SaveAsCityDialog::location() const
{
    QString folder = ui->leLocation->text().trimmed();
    // AbsoluteDir() is also used here to strip the file name from a model path, so the separator
    // marks the last part as a folder; without it "D:/a/b" could lose its "b".
    if (!saveAsEndsWithSeparator(folder))
        folder += QLatin1Char('/');
    folder = QString::fromStdWString(File::AbsoluteDir(folder.toStdWString()));
    if (!saveAsEndsWithSeparator(folder))
        folder += QLatin1Char('/');
    return folder;
}

void SaveAsCityDialog::setName(const QString& name)
{
    ui->leName->setText(name);
}

void SaveAsCityDialog::setDescription(const QString& description)
{
    m_description->setPlainText(description);
}

void SaveAsCityDialog::setNameReadOnly(bool readOnly)
{
    ui->leName->setReadOnly(readOnly);
}

bool SaveAsCityDialog::isNameReadOnly() const
{
    return ui->leName->isReadOnly();
}

// With checkCache set, a folder that the model manager reports as cached is replaced by the user
// data path, so the suggested default is not inside the cache. A folder picked by browsing is
// passed with false and shown as chosen.
void SaveAsCityDialog::setLocation(const QString& folder, bool checkCache)
{
    QString shown = folder;
    const KvonApplication* app = KvonApplication::Instance();
    if (checkCache && app && app->GetCoreModelManager()
        && app->GetCoreModelManager()->isCachedModel(folder.toStdWString()))
        shown = app->GetUserDataPath();
    ui->leLocation->setText(shown);
    // Setting the text from code emits textChanged, which clears the list, but not
    // editingFinished, so the refill has to be requested here.
    refreshModelList();
}

// An empty result means either that the user cancelled or that the folder was refused as too
// nested; callers treat both as "no change".
QString SaveAsCityDialog::GetFolderFromUser(QWidget* parent, const QString& startFolder)
{
    const QString answer = QFileDialog::getExistingDirectory(parent, tr("Select Location"), startFolder);
    if (answer.isEmpty())
        return QString();
    return CheckFolderNesting(parent, answer);
}

// Counts separators after turning backslashes into slashes, so both styles weigh the same.
// "C:\a\b" becomes "C:/a/b" and counts 2; 12 still passes, 13 warns and returns an empty string.
QString SaveAsCityDialog::CheckFolderNesting(QWidget* parent, const QString& folder)
{
    QString converted = folder;
    converted.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (converted.count(QLatin1Char('/')) > kSaveAsMaxFolderSeparators) {
        QMessageBox::warning(parent, tr("Folder too nested"),
                             tr("The given folder is too nested in the file system.\nThis might lead to issues when "
                                "working with the model.\nPlease choose a less nested folder to avoid problems."),
                             QMessageBox::Cancel);
        return QString();
    }
    return converted;
}

void SaveAsCityDialog::selectLocation()
{
    const QString folder = GetFolderFromUser(this, location());
    if (!folder.isEmpty())
        setLocation(folder, false);
}

void SaveAsCityDialog::refreshModelList()
{
    ui->twModels->clear();
    const QString folder = location();
    // A folder that does not exist yet simply leaves the list empty; it is no error at this stage.
    if (!File::IsDir(folder.toStdWString()))
        return;

    // Override cursors form a stack, so any exit added between here and the restore must also
    // restore, or the wait cursor stays on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const QString& path : CityDirectory(folder).availableCityPaths(QString())) {
        api::CityInfo info;
        if (!CityDirectory::cityInfo(info, path))
            continue;
        QString ucs;
        // ucs stays empty both when no coordinate system is stored and when it cannot be created;
        // both cases display as "<not set>".
        if (!info.userCS.empty()) {
            if (const std::shared_ptr<SRSCoordSys> cs = SRSCoordSys::Create(info.userCS))
                ucs = QString::fromStdWString(SRSUtils::GetAbbreviation(cs));
        }
        const QStringList texts = {
            QString::fromStdWString(info.name),
            info.description.empty() ? tr("<empty>") : QString::fromStdWString(info.description),
            ucs.isEmpty() ? tr("<not set>") : ucs,
            path,
        };
        // The tree owns the item and deletes it on clear(). The order of texts fixes the columns:
        // name, description, coordinate system, path.
        auto* item = new QTreeWidgetItem(ui->twModels, texts);
        for (int column = 0; column < texts.size(); ++column)
            item->setToolTip(column, texts[column]);
    }
    QApplication::restoreOverrideCursor();
}

// Returns true when the model may be saved; otherwise message holds the text for the user. The
// first failing test decides, so their order matters.
bool SaveAsCityDialog::validate(QString& message)
{
    if (ui->leLocation->text().trimmed().isEmpty()) {
        message = tr("Missing location.");
        return false;
    }
    const QString folder = location();
    const std::wstring folderW = folder.toStdWString();
    const KvonApplication* app = KvonApplication::Instance();
    const std::wstring cache = app ? app->GetModelBasePath().toStdWString() : std::wstring();
    // Refuses the cache folder itself as well as anything below it. This comes before
    // CheckCreateDirectory(), so a refused folder never reaches that call. An empty cache path
    // skips the test.
    if (!cache.empty() && (File::IsRootFolderOf(cache, folderW) || File::Equals(cache, folderW))) {
        message = tr("You've selected the cloud model cache location. Select a different location.");
        return false;
    }
    if (!File::CheckCreateDirectory(folderW)) {
        message = tr("Location can't be accessed.");
        return false;
    }
    QString reason;
    if (!KvonModel::IsValidModelName(name(), reason)) {
        message = tr("Invalid model name:") + QLatin1Char('\n') + reason;
        return false;
    }
    const QString modelPath = saveAsModelPath(folder, name());
    const std::wstring modelPathW = modelPath.toStdWString();
    if (File::IsFile(modelPathW)) {
        message = tr("A model with the specified name already exists.\nPlease use a different name.");
        return false;
    }
    // Queried once, because both the analytics record and the refusal further down use the result.
    const bool locked = api::CoreModel::IsLocked(modelPathW);
    {
        // Recorded before the network drive and lock refusals, so those attempts are counted too.
        // Input rejected by the earlier tests is not.
        Analytics::Waypoint waypoint(L"Pravo.SaveAsModel", L"Pravo.SaveAsModel_State");
        waypoint.addAttribute(L"Pravo.SaveAsModel.OnNetworkDrive", File::IsOnNetworkDrive(modelPathW, false));
        waypoint.addAttribute(L"Pravo.SaveAsModel.ModelLocked", locked);
        Analytics::WaypointReached(waypoint);
    }
    if (File::IsOnNetworkDrive(modelPathW, true)) {
        message = tr("Cannot create the model on a network drive:\n\t%1\nHowever, you can map the network drive to a "
                     "local drive letter to use it for model storage.")
                      .arg(modelPath);
        return false;
    }
    if (locked) {
        message = tr("The specified model exists and is currently in use:\n\t%1.\n\nUse another name or location "
                     "instead.")
                      .arg(modelPath);
        return false;
    }
    return true;
}

// A failed validation returns without calling the base accept(), which keeps the dialog open with
// its fields intact.
void SaveAsCityDialog::accept()
{
    QString message;
    if (validate(message)) {
        StylizedDialog::accept();
        return;
    }
    uiplatform::ModalMessageBox box(windowTitle().toStdString(), message.toStdString(),
                                    uiplatform::StandardButton::OK, true);
    box.setButtonText(uiplatform::StandardButton::OK, tr("Close").toStdString());
    box.show();
}

// In a text field, Escape and Enter only end the editing instead of closing or confirming the
// dialog. Dropping the focus of the location field can also trigger editingFinished and so refresh
// the list. A second press, with no text field focused, gets the base handling.
void SaveAsCityDialog::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus)) {
            focus->clearFocus();
            event->accept();
            return;
        }
    }
    StylizedDialog::keyPressEvent(event);
}

} // namespace kvon
