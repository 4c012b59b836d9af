/*
 * Lets the user save a picture of a view: a dialog asks for file name and size, the view renders
 * at that size, and the image is encoded and written. Ui::ScreenShotDialogClass builds the form
 * and ScreenShotDialog drives it, keeping the last settings in static members shared by all
 * dialogs. SaveScreenShot runs the dialog and goes on through SaveScreenShotNoUI to
 * saveScreenShot, which does the capture; UpdateProjectThumbnail calls saveScreenShot directly,
 * with a model folder and no dialog. Failures come back as false and, unless the call is silent,
 * as a message.
 */
#include "ScreenShotDialog.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/ProgressDialogEx.h>
#include <Framework/TooltipManager.h>
#include <Framework/Widgets/BrivoView.h>
#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <Oriv_Platform/Files/SideFile.h>

#include <QBuffer>
#include <QSaveFile>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

namespace Ui {

// The dialog's form, under the object names its style sheet uses.
class ScreenShotDialogClass {
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* labelFileName = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLineEdit* lineEditFileName = nullptr;
    QToolButton* toolButtonFileName = nullptr;
    QRadioButton* radioButtonWindowResolution = nullptr;
    QRadioButton* radioButtonSetResolution = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QSpinBox* spinBoxWidth = nullptr;
    QLabel* labelResolution = nullptr;
    QSpinBox* spinBoxHeight = nullptr;
    QCheckBox* checkBoxAspectRatio = nullptr;
    QVBoxLayout* verticalLayout_15 = nullptr;
    QHBoxLayout* horizontalLayout_9 = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    static QSpinBox* makeSpinBox(QDialog* dialog, const char* name, int value)
    {
        auto* spin = new QSpinBox(dialog);
        spin->setObjectName(QLatin1String(name));
        spin->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
        // The range comes first: a new QSpinBox stops at 99 and would cut 800 down to that. The
        // lower bound of 1 also keeps the aspect ratio divisions in ScreenShotDialog away from
        // zero.
        spin->setRange(1, 100000);
        spin->setValue(value);
        return spin;
    }

    static QPushButton* makeButton(QDialog* dialog, const char* name)
    {
        auto* button = new QPushButton(dialog);
        button->setObjectName(QLatin1String(name));
        button->setMinimumSize(QSize(75, 23));
        // With auto-default on, a focused button would take over the Enter key; with it off, Enter
        // stays with the button marked as default, okButton.
        button->setAutoDefault(false);
        return button;
    }

    // The widgets are children of the dialog, which deletes them; layouts made without a parent
    // are adopted when they are added to another one. Captions are left to retranslateUi at the
    // end, so the widgets it fills must exist by then.
    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("ScreenShotDialogClass"));
        dialog->resize(430, 173);
        dialog->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
        dialog->setSizeGripEnabled(false);

        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        formLayout = new QFormLayout();
        formLayout->setObjectName(QStringLiteral("formLayout"));
        formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

        labelFileName = new QLabel(dialog);
        labelFileName->setObjectName(QStringLiteral("labelFileName"));
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        gridLayout = new QGridLayout();
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        lineEditFileName = new QLineEdit(dialog);
        lineEditFileName->setObjectName(QStringLiteral("lineEditFileName"));
        gridLayout->addWidget(lineEditFileName, 0, 0);
        horizontalLayout->addLayout(gridLayout);
        toolButtonFileName = new QToolButton(dialog);
        toolButtonFileName->setObjectName(QStringLiteral("toolButtonFileName"));
        horizontalLayout->addWidget(toolButtonFileName);
        formLayout->addRow(labelFileName, horizontalLayout);

        radioButtonWindowResolution = new QRadioButton(dialog);
        radioButtonWindowResolution->setObjectName(QStringLiteral("radioButtonWindowResolution"));
        radioButtonWindowResolution->setChecked(true);
        formLayout->addRow(radioButtonWindowResolution);

        radioButtonSetResolution = new QRadioButton(dialog);
        radioButtonSetResolution->setObjectName(QStringLiteral("radioButtonSetResolution"));
        horizontalLayout_4 = new QHBoxLayout();
        horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
        spinBoxWidth = makeSpinBox(dialog, "spinBoxWidth", 800);
        horizontalLayout_4->addWidget(spinBoxWidth);
        labelResolution = new QLabel(dialog);
        labelResolution->setObjectName(QStringLiteral("labelResolution"));
        labelResolution->setAlignment(Qt::AlignCenter);
        horizontalLayout_4->addWidget(labelResolution);
        spinBoxHeight = makeSpinBox(dialog, "spinBoxHeight", 600);
        horizontalLayout_4->addWidget(spinBoxHeight);
        formLayout->addRow(radioButtonSetResolution, horizontalLayout_4);

        checkBoxAspectRatio = new QCheckBox(dialog);
        checkBoxAspectRatio->setObjectName(QStringLiteral("checkBoxAspectRatio"));
        checkBoxAspectRatio->setChecked(true);
        formLayout->addRow(QString(), checkBoxAspectRatio);
        verticalLayout->addLayout(formLayout);

        verticalLayout_15 = new QVBoxLayout();
        verticalLayout_15->setObjectName(QStringLiteral("verticalLayout_15"));
        horizontalLayout_9 = new QHBoxLayout();
        horizontalLayout_9->setObjectName(QStringLiteral("horizontalLayout_9"));
        horizontalLayout_9->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        okButton = makeButton(dialog, "okButton");
        okButton->setDefault(true);
        horizontalLayout_9->addWidget(okButton);
        cancelButton = makeButton(dialog, "cancelButton");
        horizontalLayout_9->addWidget(cancelButton);
        verticalLayout_15->addLayout(horizontalLayout_9);
        verticalLayout->addLayout(verticalLayout_15);

        labelFileName->setBuddy(lineEditFileName);
        // Each call links just two neighbours, so the pairs must overlap to form one chain from
        // the file name to Cancel.
        QWidget::setTabOrder(lineEditFileName, toolButtonFileName);
        QWidget::setTabOrder(toolButtonFileName, spinBoxWidth);
        QWidget::setTabOrder(spinBoxWidth, spinBoxHeight);
        QWidget::setTabOrder(spinBoxHeight, checkBoxAspectRatio);
        QWidget::setTabOrder(checkBoxAspectRatio, okButton);
        QWidget::setTabOrder(okButton, cancelButton);
        retranslateUi(dialog);
    }

    // Translates the texts under the context "ScreenShotDialogClass". It touches nothing but texts
    // and the shortcut, so it can run again after a language change without losing what the user
    // entered.
    void retranslateUi(QDialog* dialog)
    {
        const auto tr = [](const char* text) { return QApplication::translate("ScreenShotDialogClass", text); };
        dialog->setWindowTitle(tr("Camera Snapshot"));
        labelFileName->setText(tr("&File name:"));
        toolButtonFileName->setText(tr("..."));
        radioButtonWindowResolution->setText(tr("Use Viewport Resolution"));
        radioButtonSetResolution->setText(tr("Set &Resolution:"));
        spinBoxWidth->setSuffix(tr(" pixels"));
        labelResolution->setText(tr("x"));
        spinBoxHeight->setSuffix(tr(" pixels"));
        checkBoxAspectRatio->setText(tr("Keep aspect ratio"));
        okButton->setText(tr("&Save"));
        // Has to follow setText, which derives a shortcut from the "&" and replaces any earlier
        // one.
        okButton->setShortcut(QKeySequence(tr("S")));
        cancelButton->setText(tr("&Cancel"));
    }
};

} // namespace Ui

namespace kvon {

// Size and both flags are taken over by each new dialog and written back by checkAccept, so a
// cancelled dialog leaves them as they were.
uint64_t ScreenShotDialog::s_Width = 800;
uint64_t ScreenShotDialog::s_Heigth = 600;
bool ScreenShotDialog::s_SetResolution = true;
bool ScreenShotDialog::s_KeepAspect = true;
QString ScreenShotDialog::s_RecentShotDir;

ScreenShotDialog::ScreenShotDialog(QWidget* parent)
    : StylizedDialog(parent)
    , m_ui(std::make_shared<Ui::ScreenShotDialogClass>())
{
    m_ui->setupUi(this);
    // Filled before the connections exist, so neither box changes the other.
    m_ui->spinBoxWidth->setValue(int(qBound<uint64_t>(1, s_Width, 100000)));
    // Both sizes are clamped because Remember stores whatever it is given: 0 becomes 1 and 250000
    // becomes 100000.
    m_ui->spinBoxHeight->setValue(int(qBound<uint64_t>(1, s_Heigth, 100000)));
    m_ui->radioButtonSetResolution->setChecked(s_SetResolution);
    m_ui->radioButtonWindowResolution->setChecked(!s_SetResolution);
    m_ui->checkBoxAspectRatio->setChecked(s_KeepAspect);

    connect(m_ui->okButton, &QPushButton::clicked, this, &ScreenShotDialog::checkAccept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->toolButtonFileName, &QToolButton::clicked, this, &ScreenShotDialog::chooseFileName);
    connect(m_ui->lineEditFileName, &QLineEdit::textChanged, this, &ScreenShotDialog::fileNameChanged);
    // One connection covers both radio buttons: they share a parent and exclude each other, so
    // switching either one toggles this one.
    connect(m_ui->radioButtonSetResolution, &QRadioButton::toggled, this, &ScreenShotDialog::updateUI);
    connect(m_ui->spinBoxWidth, QOverload<int>::of(&QSpinBox::valueChanged), this, &ScreenShotDialog::widthChanged);
    connect(m_ui->spinBoxHeight, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScreenShotDialog::heightChanged);

    // Taken from the boxes rather than the statics, so the ratio fits the clamped values: 800 by
    // 600 gives about 1.333.
    m_aspectRatio = double(m_ui->spinBoxWidth->value()) / double(m_ui->spinBoxHeight->value());
    m_nameTyped = false;
    // The setChecked calls above ran before the connections existed, so the enabled states have to
    // be set once explicitly.
    updateUI();
}

ScreenShotDialog::~ScreenShotDialog() = default;

QString ScreenShotDialog::getFileName() const
{
    return m_ui->lineEditFileName->text();
}

// A changed text fires textChanged, so fileNameChanged marks the name as typed even when code sets
// it. The name suggested by SaveScreenShot gets its replace question that way; chooseFileName
// clears the mark again.
void ScreenShotDialog::setFileName(const QString& fileName)
{
    m_ui->lineEditFileName->setText(fileName);
}

// Reads the box even while it is disabled; SaveScreenShot looks at isSetResolution to decide
// whether the size counts.
uint64_t ScreenShotDialog::getWidth() const
{
    return uint64_t(m_ui->spinBoxWidth->value());
}

uint64_t ScreenShotDialog::getHeight() const
{
    return uint64_t(m_ui->spinBoxHeight->value());
}

bool ScreenShotDialog::isSetResolution() const
{
    return m_ui->radioButtonSetResolution->isChecked();
}

void ScreenShotDialog::updateUI()
{
    const bool set = isSetResolution();
    m_ui->spinBoxWidth->setEnabled(set);
    m_ui->spinBoxHeight->setEnabled(set);
    m_ui->labelResolution->setEnabled(set);
    m_ui->checkBoxAspectRatio->setEnabled(set);
    // Save stays disabled without a file name, so an accepted dialog has one.
    m_ui->okButton->setEnabled(!getFileName().isEmpty());
}

void ScreenShotDialog::fileNameChanged()
{
    m_nameTyped = true;
    updateUI();
}

// While the aspect box is ticked, the stored ratio stays fixed and the other box follows, so
// rounding does not build up over several edits. Unticked, each edit sets a new ratio, and the
// last one is held once the box is ticked again.
void ScreenShotDialog::widthChanged(int width)
{
    if (m_ui->checkBoxAspectRatio->isChecked()) {
        // Without the blocker the new height would call heightChanged, which would compute the
        // width anew and could change the number being typed.
        const QSignalBlocker block(m_ui->spinBoxHeight);
        // At a ratio of 800 to 600, a width of 1001 gives 750.75, cut to 750. A width of 1 gives
        // 0, which the box raises to 1.
        m_ui->spinBoxHeight->setValue(int(double(width) / m_aspectRatio));
    } else {
        m_aspectRatio = double(width) / double(m_ui->spinBoxHeight->value());
    }
}

void ScreenShotDialog::heightChanged(int height)
{
    if (m_ui->checkBoxAspectRatio->isChecked()) {
        const QSignalBlocker block(m_ui->spinBoxWidth);
        // The mirror step multiplies: at the same ratio a height of 301 gives 401.33, cut to 401.
        m_ui->spinBoxWidth->setValue(int(double(height) * m_aspectRatio));
    } else {
        m_aspectRatio = double(m_ui->spinBoxWidth->value()) / double(height);
    }
}

void ScreenShotDialog::chooseFileName()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Select image file"), getFileName(),
        QStringLiteral("JPG images (*.jpg);;PNG images (*.png);;TIFF images (*.tif);;All files (*.*)"));
    if (path.isEmpty())
        return;
    setFileName(path);
    // The file dialog already asked about replacing it.
    m_nameTyped = false;
    updateUI();
}

void ScreenShotDialog::checkAccept()
{
    if (!CheckImageSize(getWidth(), getHeight(), true, this))
        return;
    // A name picked in the file dialog skips this whole block, the added ".jpg" included; a
    // missing extension then leads to the format question in saveScreenShot.
    if (m_nameTyped) {
        QString path = getFileName();
        const QFileInfo info(path);
        // "shot" becomes "shot.jpg" and "shot.png" stays. "shot." has an empty suffix too, but its
        // base name differs from the file name, so it is left alone.
        if (info.suffix().isEmpty() && info.fileName() == info.completeBaseName()) {
            path += QStringLiteral(".jpg");
            setFileName(path);
        }
        if (QFileInfo::exists(path)) {
            const QMessageBox::StandardButton answer =
                QMessageBox::question(this, tr("Replace File"), tr("%1 already exists.\n\nReplace it?").arg(path),
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return;
        }
    }
    // Stored for the next dialog only after the size check and the replace question have passed;
    // accept() then ends exec() in SaveScreenShot.
    s_SetResolution = isSetResolution();
    s_KeepAspect = m_ui->checkBoxAspectRatio->isChecked();
    s_Width = getWidth();
    s_Heigth = getHeight();
    accept();
}

// Accepts a size if its pixel count times four stays below the limit: 23170 by 23170 gives
// 2147395600 and passes, 23171 by 23171 gives 2147580964 and fails. A zero side is refused as
// well.
bool ScreenShotDialog::CheckImageSize(uint64_t width, uint64_t height, bool showMessage, QWidget* parent)
{
    const uint64_t limit = 2147483647u;
    // Guards the product itself against overflow for absurd inputs.
    if (width != 0 && height != 0 && width <= limit && height <= limit / width && width * height * 4 < limit)
        return true;
    if (showMessage) {
        QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : parent;
        // Sizes whose product would wrap are reported with the largest value that fits instead,
        // and the height test avoids a division by zero.
        const uint64_t mpixels = (height != 0 && width > UINT64_MAX / height) ? UINT64_MAX / 1000000
                                                                               : width * height / 1000000;
        // The 536 in the text is the limit divided by four, in whole millions, and has to change
        // along with it.
        QMessageBox::warning(over, QObject::tr("Save Screenshot"),
                             QObject::tr("The image must not exceed %1 MPixels.\nIt is currently %2 MPixels.\n"
                                         "Reduce the image dimensions.")
                                 .arg(536)
                                 .arg(qulonglong(mpixels)),
                             QMessageBox::Ok);
    }
    return false;
}

// Counts past the highest number found and fills no gaps: "snapshot.jpg" and "snapshot (4).jpg"
// lead to "snapshot (5).jpg", "snapshot.jpg" alone leads to "snapshot (1).jpg", and an empty
// folder to "snapshot.jpg".
QString ScreenShotDialog::SuggestedName(const QString& folder)
{
    // Hidden and system files are listed too, since they occupy a name just as well. The pattern
    // is loose and also matches names like "snapshot_old.jpg", which the expression below rejects.
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("snapshot*.jpg")}, QDir::Files | QDir::Hidden | QDir::System);
    long long n = -1;
    static const QRegularExpression numbered(QStringLiteral("^snapshot \\((\\d+)\\)\\.jpg$"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : names) {
        if (name.compare(QStringLiteral("snapshot.jpg"), Qt::CaseInsensitive) == 0)
            n = qMax(n, 0LL);
        const QRegularExpressionMatch match = numbered.match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const long long number = match.captured(1).toLongLong(&ok);
        // A number too long for long long fails to convert and is ignored.
        if (ok)
            n = qMax(n, number);
    }
    return n < 0 ? QStringLiteral("snapshot.jpg") : QStringLiteral("snapshot (%1).jpg").arg(n + 1);
}

void ScreenShotDialog::SaveScreenShot(BrivoView* view)
{
    if (!view || !view->GetGC())
        return;
    ScreenShotDialog dialog(view->window());
    QString folder = s_RecentShotDir;
    // The remembered folder may have been deleted or renamed since, so it is tested before each
    // use.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.setFileName(QDir::toNativeSeparators(QDir(folder).filePath(SuggestedName(folder))));
    if (dialog.exec() != QDialog::Accepted)
        return;
    int width = int(dialog.getWidth());
    int height = int(dialog.getHeight());
    if (!dialog.isSetResolution()) {
        width = view->GetGC()->width();
        height = view->GetGC()->height();
    }
    const QString path = dialog.getFileName();
    QElapsedTimer timer;
    // Started after the dialog has closed, so the reported time leaves out the choices made there
    // but includes capture, writing and any question asked on the way. 1500 ms is sent as 1.5.
    timer.start();
    const bool saved = SaveScreenShotNoUI(view, width, height, path, false);
    Analytics::Waypoint waypoint(L"Pravo.Screenshot", L"Pravo.Screenshot_State");
    waypoint.addAttribute(L"Pravo.ShotPixelsX", width);
    waypoint.addAttribute(L"Pravo.ShotPixelsY", height);
    waypoint.addAttribute(L"Pravo.ShotGenerationTime", double(timer.elapsed()) / 1000.0);
    // The waypoint is sent for failed saves too; size() is 0 when the file does not exist.
    waypoint.addAttribute(L"Pravo.ShotFileSize", static_cast<long long>(QFileInfo(path).size()));
    Analytics::WaypointReached(waypoint);
    // Saved through the dialog, the user is told where the picture went.
    if (saved)
        QMessageBox::information(QApplication::activeWindow(), tr("Save Screenshot"),
                                 tr("The snapshot was saved to:\n%1").arg(QDir::toNativeSeparators(path)),
                                 QMessageBox::Ok);
}

namespace {

// Written through a temporary file, so a failed write leaves any old file.
QString writeScreenShot(const QImage& image, const QString& path, const QByteArray& format,
                        const QString& modelFolder)
{
    // With a model folder the image is encoded in memory first, so an encoding error returns
    // before SideFile::Write is called at all. On both routes an empty string means success.
    if (!modelFolder.isEmpty()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (!writer.write(image))
            return writer.errorString();
        std::string error;
        if (!SideFile::Write(path.toStdWString(), bytes.toStdString(), &error, modelFolder.toStdWString()))
            return QString::fromStdString(error);
        return QString();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, format);
    if (!writer.write(image))
        return writer.errorString();
    // The target changes only here; an earlier return lets QSaveFile discard its temporary file.
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace

bool ScreenShotDialog::SaveScreenShotNoUI(BrivoView* view, int width, int height, const QString& path, bool silent)
{
    // The empty folder selects the QSaveFile route in writeScreenShot. Messages still appear
    // unless silent is set.
    return saveScreenShot(view, width, height, path, silent, QString());
}

bool ScreenShotDialog::saveScreenShot(BrivoView* view, int width, int height, const QString& path, bool silent,
                                      const QString& modelFolder)
{
    if (!view || !view->GetGC())
        return false;
    // Checked here as well because this is also reached without the dialog. The test for zero and
    // negative sizes has to come first, as the cast to uint64_t would turn -1 into a huge number.
    if (width <= 0 || height <= 0 || !CheckImageSize(uint64_t(width), uint64_t(height), !silent, view->window()))
        return false;

    // From here on nothing returns early: each outcome is kept in error and written until
    // unpauseAnimation has run, or the animation would stay paused.
    BrivoView::pauseAnimation();
    // The picture shows the finished model, not one half generated.
    if (KvonApplication* application = KvonApplication::Instance()) {
        if (KvonDocument* document = application->ActiveDocument()) {
            if (KvonModel* model = document->Model())
                model->FinishGeneration({});
        }
    }
    if (auto* kvonView = qobject_cast<KvonView*>(view)) {
        // The hover highlight does not belong in the picture.
        if (const auto highlighting = kvonView->getHighlightingManager())
            highlighting->clearMouseOver();
    }
    QString error;
    bool written = false;
    // Shows itself while the progress below runs long enough to be seen.
    ProgressDialogEx progressWindow(tr("Creating snapshot..."), view->window(), false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::shared_ptr<IImage> shot = view->screenShot(unsigned(width), unsigned(height));
    // Restored before the message boxes below can open, and also when the shot came back null.
    QApplication::restoreOverrideCursor();
    // The feature tooltips of the view belong in the picture, placed for its size.
    if (auto* kvonView = qobject_cast<KvonView*>(view)) {
        if (TooltipManager* tooltips = shot ? kvonView->getTooltipManager() : nullptr)
            tooltips->PostprocessFrame(*shot, 0.0);
    }
    Progress saving(tr("Saving snapshot...").toStdWString(), 0, true, true);
    if (!shot) {
        error = tr("An error occurred during screenshot capturing.\n\nSee the Message Log for details.");
    } else if (!saving.isCanceled()) {
        const QImage image = ImageUtil::CreateOpaqueQImage(*shot, width, height);
        if (saving.isCanceled()) {
            // Cancelled: nothing is written and nothing reported.
        } else if (image.isNull()) {
            error = tr("An error occurred during screenshot processing.\n\nSee the Message Log for details.");
        } else {
            // Qt lists the supported formats in lower case, so "Shot.PNG" has to be looked up as
            // "png".
            QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
            if (!QImageWriter::supportedImageFormats().contains(format)) {
                // An empty format stands for not writing. A silent call leaves it at that and
                // returns false; otherwise Yes fills in JPG, while the file keeps its name and
                // extension.
                format.clear();
                if (!silent) {
                    const QMessageBox::StandardButton answer = QMessageBox::warning(
                        QApplication::activeWindow(), tr("Save Screenshot"),
                        tr("There is no image format associated with the specified file extension.\n"
                           "Do you want to use JPEG format?\n\nNote: An image file with an uncommon extension "
                           "might not be recognized by other applications."),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
                    if (answer == QMessageBox::Yes)
                        format = "JPG";
                }
            }
            if (!format.isEmpty()) {
                const QString reason = writeScreenShot(image, path, format, modelFolder);
                if (reason.isEmpty())
                    written = true;
                else
                    error = tr("The screenshot image could not be saved to file.") + QStringLiteral("\n\n")
                            + QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
            }
        }
    }
    // The log gets the error even in a silent call; only the message box is left out.
    if (!error.isEmpty()) {
        qWarning("Screenshot: %s", qPrintable(error));
        if (!silent)
            QMessageBox::warning(QApplication::activeWindow(), tr("Save Screenshot"), error, QMessageBox::Ok);
    }
    progressWindow.hide();
    BrivoView::unpauseAnimation();
    if (error.isEmpty())
        s_RecentShotDir = QFileInfo(path).absolutePath();
    return written;
}

// Captures a square picture into the model's folder without any messages. An existing thumbnail is
// kept unless force is set, so calls without force cost a capture only while the file is absent.
void ScreenShotDialog::UpdateProjectThumbnail(KvonView* view, bool force)
{
    if (!view || !view->Document() || !view->Document()->Model())
        return;
    const QString folder = QString::fromStdWString(view->Document()->Model()->getUnverDataFolder());
    if (folder.isEmpty())
        return;
    const QString path = QDir(folder).filePath(QStringLiteral("Thumbnail.png"));
    if (!force && QFileInfo::exists(path))
        return;
    // A failed capture is no change to undo.
    if (saveScreenShot(view, 337, 337, path, true, folder))
        view->Document()->UndoCheckpoint(QStringLiteral("Update thumbnail"), UndoType(1));
}

// Repeats the initial values of the statics, so the two places have to agree. A dialog already
// open keeps what it shows, as it reads the statics only when built.
void ScreenShotDialog::ResetDefaultValues()
{
    s_Width = 800;
    s_Heigth = 600;
    s_SetResolution = true;
    s_KeepAspect = true;
    s_RecentShotDir.clear();
}

// Gives the value as stored, which may lie outside the range the dialog can show: after Remember
// with a width of 0 this returns 0, while a new dialog shows 1.
uint64_t ScreenShotDialog::Width()
{
    return s_Width;
}

uint64_t ScreenShotDialog::Height()
{
    return s_Heigth;
}

bool ScreenShotDialog::SetResolution()
{
    return s_SetResolution;
}

bool ScreenShotDialog::KeepAspect()
{
    return s_KeepAspect;
}

QString ScreenShotDialog::RecentShotDir()
{
    return s_RecentShotDir;
}

// Takes the values unchecked; the constructor clamps the sizes and SaveScreenShot tests the folder
// when they are used.
void ScreenShotDialog::Remember(uint64_t width, uint64_t height, bool setResolution, bool keepAspect,
                                const QString& recentShotDir)
{
    s_Width = width;
    s_Heigth = height;
    s_SetResolution = setResolution;
    s_KeepAspect = keepAspect;
    s_RecentShotDir = recentShotDir;
}

} // namespace kvon
