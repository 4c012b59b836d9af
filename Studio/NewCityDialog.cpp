#include "NewCityDialog.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Widgets/CSPicker/CSLineEdit.h>
#include <Framework/Widgets/CityExtentWidget.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_DesignStandards/RoadDesignStandards.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Studio/SaveAsCityDialog.h>
#include <Studio/StudioConstants.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>
#include <memory>

namespace kvon {

namespace {

const char kNewCityDrivingKey[] = "DrivingDirection";

QString newCityKey(const QString& key)
{
    return KEY_NEW_CITY_DIALOG + QLatin1Char('/') + key;
}

UnitCulture newCityCulture()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->GetUnitCulture() : UC_Metric;
}

QSettings* newCitySettings()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

QToolButton* newCityPickerButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    button->setIcon(QIcon(QStringLiteral(":/Icons/Common/folder_32.png")));
    button->setAutoRaise(true);
    return button;
}

// The field with the system it starts from: committed, so that an
// abandoned edit falls back to it.
CSLineEdit* newCityCoordSysEdit(QWidget* parent, const char* name)
{
    auto* edit = new CSLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCoordSys(SRSCoordSys::LL84());
    return edit;
}

// The code of the system the field shows (its well-known text when it has
// none), also while its edit is not finished yet (OK pressed straight after
// typing); empty when that names no system the field offers.
QString newCityCoordSysText(const CSLineEdit& edit)
{
    if (!edit.isValidCoordSys())
        return QString();
    const std::shared_ptr<SRSCoordSys> cs = SRSCoordSys::Create(edit.text().trimmed().toStdWString());
    return cs ? QString::fromStdWString(cs->GetCode(true)) : QString();
}

} // namespace

NewCityDialog::NewCityDialog(QWidget* parent)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss")
{
    setObjectName(QStringLiteral("NewCityDialogClass"));
    setWindowTitle(tr("New Model"));
    resize(486, 487);
    auto* layout = new QVBoxLayout(this);
    // Four pages, one shown at a time; the first holds what every model needs.
    auto* toolBox = new QToolBox(this);
    toolBox->setObjectName(QStringLiteral("toolBox"));
    layout->addWidget(toolBox);
    const auto page = [toolBox](const char* name, const QString& title) {
        auto* widget = new QWidget(toolBox);
        widget->setObjectName(QLatin1String(name));
        toolBox->addItem(widget, title);
        return widget;
    };

    QWidget* settingsBox = page("toolBoxPage1", tr("Settings"));
    // The rows keep their heights at the top; the page's spare height stays below them.
    auto* settingsLayout = new QVBoxLayout(settingsBox);
    auto* form = new QFormLayout;
    settingsLayout->addLayout(form);
    settingsLayout->addStretch();
    m_name = new QLineEdit(settingsBox);
    m_name->setObjectName(QStringLiteral("lineEditCityName"));
    m_name->setMaxLength(128);
    form->addRow(tr("Name:"), m_name);
    m_description = new QPlainTextEdit(settingsBox);
    m_description->setObjectName(QStringLiteral("textEditCityDescription"));
    m_description->setMaximumHeight(80);
    m_description->setTabChangesFocus(true);
    form->addRow(tr("Description:"), m_description);
    // Only this computer stores models here: the heading of the one storage row.
    auto* storageHeading = new QLabel(tr("Store in this Location"), settingsBox);
    storageHeading->setObjectName(QStringLiteral("labelStorageLocation"));
    form->addRow(storageHeading);
    auto* locationRow = new QHBoxLayout;
    m_dataUri = new QLineEdit(settingsBox);
    m_dataUri->setObjectName(QStringLiteral("lineEditDataURI"));
    locationRow->addWidget(m_dataUri);
    QToolButton* locationButton = newCityPickerButton(settingsBox, "toolButtonCityURI");
    locationRow->addWidget(locationButton);
    form->addRow(tr("Location:"), locationRow);
    // Kept for the cloud project layout, which this build does not offer.
    m_localStorage = new QLineEdit(settingsBox);
    m_localStorage->setObjectName(QStringLiteral("lineEditLocal"));
    m_localStorage->setVisible(false);

    QWidget* extentPage = page("toolBoxPage2", tr("Model Extents"));
    auto* extentLayout = new QVBoxLayout(extentPage);
    m_extentCheck = new QCheckBox(tr("Define Model Extent"), extentPage);
    m_extentCheck->setObjectName(QStringLiteral("checkBoxExtent"));
    extentLayout->addWidget(m_extentCheck);
    m_extentBox = new CityExtentWidget(extentPage);
    m_extentBox->setObjectName(QStringLiteral("groupBoxCityExtent"));
    m_extentBox->setTitle(tr("Extent"));
    connect(m_extentCheck, &QCheckBox::toggled, m_extentBox, &QWidget::setEnabled);
    extentLayout->addWidget(m_extentBox);
    extentLayout->addStretch();

    QWidget* advanced = page("toolBoxPage3", tr("Advanced Settings"));
    auto* advancedLayout = new QVBoxLayout(advanced);
    auto* schemaBox = new QGroupBox(tr("Database Schema"), advanced);
    schemaBox->setObjectName(QStringLiteral("groupBox"));
    auto* schemaForm = new QFormLayout(schemaBox);
    auto* schemaRow = new QHBoxLayout;
    m_schemaTemplate = new QLineEdit(schemaBox);
    m_schemaTemplate->setObjectName(QStringLiteral("lineEditSchemaTemplateURI"));
    schemaRow->addWidget(m_schemaTemplate);
    QToolButton* schemaButton = newCityPickerButton(schemaBox, "toolButtonSchemaTemplateURI");
    schemaRow->addWidget(schemaButton);
    schemaForm->addRow(tr("Schema Template File:"), schemaRow);
    advancedLayout->addWidget(schemaBox);
    // What each system is for, so that the database one is not changed in the
    // belief that it makes the model faster.
    auto* systemsBox = new QGroupBox(tr("Coordinate Systems"), advanced);
    systemsBox->setObjectName(QStringLiteral("groupBoxFilthy"));
    auto* advancedForm = new QFormLayout(systemsBox);
    const auto note = [systemsBox](const char* name, const QString& text) {
        auto* label = new QLabel(text, systemsBox);
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        return label;
    };
    m_csUcs = newCityCoordSysEdit(systemsBox, "lineEditCsUcs");
    advancedForm->addRow(tr("UCS:"), m_csUcs);
    advancedForm->addRow(note("labelCityCsUcsDesc",
                              tr("Used to display coordinates in the status bar. You can set that to any coordinate "
                                 "system at any time without affecting how data is stored in the GIS database or "
                                 "displayed in the 3D model.")));
    m_csDb = newCityCoordSysEdit(systemsBox, "lineEditCsDb");
    m_csDb->showArbitraryCS(false);
    advancedForm->addRow(tr("Database:"), m_csDb);
    advancedForm->addRow(note("labelCityCsDbDesc",
                              tr("Using a projected coordinate system will not increase speed or accuracy, or make it "
                                 "possible to import more data, but it will limit the possible size of your model. The "
                                 "only reason to change the default settings is if you plan to work directly with the "
                                 "model's SQLite file outside Corvane Terrovan.")));
    advancedLayout->addWidget(systemsBox);
    m_extentBox->initialize(m_csDb->coordSys(), m_csUcs->coordSys());
    auto* drivingRow = new QHBoxLayout;
    m_left = new QRadioButton(tr("Left side of road"), this);
    m_left->setObjectName(QStringLiteral("rbLeft"));
    m_right = new QRadioButton(tr("Right side of road"), this);
    m_right->setObjectName(QStringLiteral("rbRight"));
    drivingRow->addWidget(m_left);
    drivingRow->addWidget(m_right);
    const QSettings* settings = newCitySettings();
    const bool right = !settings
                       || settings->value(newCityKey(QLatin1String(kNewCityDrivingKey)),
                                          true)
                              .toBool();
    (right ? m_right : m_left)->setChecked(true);
    advancedLayout->addStretch();

    QWidget* standardsPage = page("toolBoxPage4", tr("Design Standards"));
    auto* standardsLayout = new QVBoxLayout(standardsPage);
    auto* roadBox = new QGroupBox(tr("Road Standards"), standardsPage);
    roadBox->setObjectName(QStringLiteral("groupBoxRoad"));
    auto* roadLayout = new QVBoxLayout(roadBox);
    m_roadStandards = new QComboBox(roadBox);
    m_roadStandards->setObjectName(QStringLiteral("comboRoadStandards"));
    roadLayout->addWidget(m_roadStandards);
    auto* drivingLabel = new QLabel(tr("Driving Direction:"), roadBox);
    drivingLabel->setObjectName(QStringLiteral("lblDrivingDirection"));
    drivingRow->insertWidget(0, drivingLabel);
    roadLayout->addLayout(drivingRow);
    m_filterStandards = new QCheckBox(roadBox);
    m_filterStandards->setObjectName(QStringLiteral("checkBoxFilterStandards"));
    m_filterStandards->setChecked(
        !settings || settings->value(newCityKey(KEY_FILTER_STANDARDS_FOR_UNIT_TYPE), true).toBool());
    m_filterStandards->setText(
        tr("Filter standards for the current unit type (%1)")
            .arg(QCoreApplication::translate("kvon::UnitConverter", UnitConverter::UnitCultureToEnglish(newCityCulture()))));
    roadLayout->addWidget(m_filterStandards);
    standardsLayout->addWidget(roadBox);
    standardsLayout->addStretch();
    fillRoadStandards();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setAutoDefault(false);
    m_ok->setDefault(true);
    m_ok->setEnabled(false);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &NewCityDialog::CheckValues);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(locationButton, &QToolButton::clicked, this, &NewCityDialog::ShowURIPicker);
    connect(schemaButton, &QToolButton::clicked, this, &NewCityDialog::ShowSchemaTemplateURIPicker);
    connect(m_dataUri, &QLineEdit::textChanged, this, &NewCityDialog::EnableOkButton);
    connect(m_name, &QLineEdit::textChanged, this, &NewCityDialog::EnableOkButton);
    connect(m_left, &QRadioButton::clicked, this, &NewCityDialog::DrivingDirectionChanged);
    connect(m_right, &QRadioButton::clicked, this, &NewCityDialog::DrivingDirectionChanged);
    // After the first fill, so that building the dialog writes nothing.
    connect(m_roadStandards, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &NewCityDialog::RoadStandardsFileChanged);
    connect(m_filterStandards, &QCheckBox::toggled, this, &NewCityDialog::FilterStandardsChecked);
    connect(m_csUcs, &CSLineEdit::coordSysChanged, this, &NewCityDialog::UpdateCoordSysUcs);
    connect(m_csDb, &CSLineEdit::coordSysChanged, this, &NewCityDialog::UpdateCoordSysDb);
    m_extentBox->setEnabled(false);
    const QList<QWidget*> tabOrder{m_name,   m_description,    m_dataUri, locationButton, m_extentCheck, m_ok,
                                   cancel,   m_schemaTemplate, schemaButton, m_csUcs, m_csDb};
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    m_name->setFocus();
}

NewCityDialog::~NewCityDialog() = default;

void NewCityDialog::setDataUri(const QString& folder)
{
    m_dataUri->setText(folder);
}

void NewCityDialog::setLocalStorage(const QString& folder)
{
    m_localStorage->setText(folder);
}

void NewCityDialog::setName(const QString& name)
{
    m_name->setText(name);
}

void NewCityDialog::setDescription(const QString& description)
{
    m_description->setPlainText(description);
}

void NewCityDialog::setSchemaTemplateUri(const QString& path)
{
    m_schemaTemplate->setText(path);
}

QString NewCityDialog::dataUri() const
{
    return m_dataUri->text();
}

QString NewCityDialog::name() const
{
    return m_name->text().trimmed();
}

QString NewCityDialog::description() const
{
    return m_description->toPlainText();
}

QString NewCityDialog::schemaTemplateUri() const
{
    return m_schemaTemplate->text();
}

QString NewCityDialog::ucsCoordSysWkt() const
{
    return newCityCoordSysText(*m_csUcs);
}

QString NewCityDialog::coordSysWkt() const
{
    return newCityCoordSysText(*m_csDb);
}

std::map<int, std::wstring> NewCityDialog::designStandards() const
{
    const QString road = m_roadStandards->currentText();
    if (road.isEmpty())
        return {};
    return {{0, road.toStdWString()}};
}

bool NewCityDialog::isRightSideDriving() const
{
    return !m_left->isChecked();
}

BBox2d NewCityDialog::extent() const
{
    return m_extentCheck->isChecked() ? m_extentBox->extent() : BBox2d();
}

void NewCityDialog::UpdateCoordSysUcs()
{
    m_extentBox->setUserCoordSys(m_csUcs->coordSys());
}

void NewCityDialog::UpdateCoordSysDb()
{
    m_extentBox->setDBCoordSys(m_csDb->coordSys());
}

void NewCityDialog::ShowURIPicker()
{
    const QString folder = SaveAsCityDialog::GetFolderFromUser(this, m_dataUri->text());
    if (!folder.isEmpty())
        m_dataUri->setText(folder);
}

void NewCityDialog::ShowSchemaTemplateURIPicker()
{
    // Templates are offered as model files; model creation reads none of
    // them (docs/limits.md).
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Schema Template File"), QString(),
                                                      tr("Schema Template Files (*.%1)").arg(QStringLiteral("sqlite")));
    if (!path.isEmpty())
        m_schemaTemplate->setText(path);
}

void NewCityDialog::DrivingDirectionChanged()
{
    if (QSettings* settings = newCitySettings())
        settings->setValue(newCityKey(QLatin1String(kNewCityDrivingKey)),
                           isRightSideDriving());
}

void NewCityDialog::RoadStandardsFileChanged(int index)
{
    const QString road = m_roadStandards->itemText(index);
    QSettings* settings = newCitySettings();
    if (settings && !road.isEmpty())
        settings->setValue(newCityKey(KEY_ROAD_DESIGN_STANDARDS), road);
}

void NewCityDialog::FilterStandardsChecked(bool checked)
{
    if (QSettings* settings = newCitySettings())
        settings->setValue(newCityKey(KEY_FILTER_STANDARDS_FOR_UNIT_TYPE), checked);
    fillRoadStandards();
}

void NewCityDialog::fillRoadStandards()
{
    const bool filter = m_filterStandards->isChecked();
    const UnitCulture culture = newCityCulture();
    m_roadStandards->clear();
    KvonApplication* app = KvonApplication::Instance();
    const std::wstring resources = app ? app->GetResourceDataPath().toStdWString() : std::wstring();
    for (const RoadDesignStandards::Listed& listed : RoadDesignStandards::ListRoadDesignStandards(resources))
        if (!filter || listed.unitCulture == culture)
            m_roadStandards->addItem(QString::fromStdWString(listed.name));
    if (m_roadStandards->count() == 0)
        return;
    QString preferred =
        culture == UC_Imperial ? QStringLiteral("AASHTO_Imperial_2011") : QStringLiteral("AASHTO_Metric_2011");
    const QSettings* settings = newCitySettings();
    if (settings && settings->contains(newCityKey(KEY_ROAD_DESIGN_STANDARDS)))
        preferred = settings->value(newCityKey(KEY_ROAD_DESIGN_STANDARDS)).toString();
    const int found = m_roadStandards->findText(preferred, Qt::MatchFixedString);
    if (found >= 0)
        m_roadStandards->setCurrentIndex(found);
}

void NewCityDialog::EnableOkButton(const QString&)
{
    m_ok->setEnabled(!name().isEmpty() && !m_dataUri->text().trimmed().isEmpty());
}

void NewCityDialog::CheckValues()
{
    const QString location = dataUri();
    const std::wstring folder = location.toStdWString();
    const auto refuse = [this](const QString& title, const QString& text) {
        QMessageBox::critical(this, title, text, QMessageBox::Ok);
    };
    const QString modelPath =
        QString::fromStdWString(File::ConcatPaths(folder, (name() + QStringLiteral(".sqlite")).toStdWString()));
    const bool locked = api::CoreModel::IsLocked(modelPath.toStdWString());
    {
        Analytics::Waypoint waypoint(L"Pravo.NewModel", L"Pravo.NewModel_State");
        waypoint.addAttribute(L"Pravo.NewModel.OnNetworkDrive", File::IsOnNetworkDrive(folder, false));
        waypoint.addAttribute(L"Pravo.NewModel.ModelLocked", locked);
        Analytics::WaypointReached(waypoint);
    }
    if (File::IsOnNetworkDrive(folder, true)) {
        refuse(tr("Invalid Data URI"), tr("Cannot create the model on a network drive.\nHowever, you can map the "
                                          "network drive to a local drive letter to use it for model storage."));
        return;
    }
    if (!File::IsDir(folder)) {
        refuse(tr("Invalid Data URI"), tr("Enter a valid path to an existing data directory."));
        return;
    }
    KvonApplication* app = KvonApplication::Instance();
    const std::wstring cache = app ? app->GetModelBasePath().toStdWString() : std::wstring();
    if (!cache.empty() && (File::IsRootFolderOf(cache, folder) || File::Equals(cache, folder))) {
        refuse(tr("Invalid Data URI"),
               tr("You've selected the cloud model cache location. Select a different location."));
        return;
    }
    QString reason;
    if (!KvonModel::IsValidModelName(name(), reason)) {
        refuse(tr("Invalid Model Name"), tr("Enter a valid model name.\n\n%1").arg(reason));
        return;
    }
    // A code the field dropped (it falls back when its edit ends) is still
    // refused here, once: the user typed it and would otherwise get another
    // system without a word.
    const auto checkSystem = [&refuse](CSLineEdit& edit, const QString& title, const QString& field,
                                       const QString& what) {
        const QString typed = edit.isValidCoordSys() ? edit.rejectedText() : edit.text().trimmed();
        if (typed.isEmpty() && edit.isValidCoordSys())
            return true;
        const QString problem = typed.isEmpty() ? tr("The %1 field is empty.").arg(field)
                                                : tr("The %1 field: \"%2\" names no coordinate system.").arg(field, typed);
        edit.clearRejectedText();
        refuse(title, tr("Specify a valid %1.").arg(what) + QLatin1Char('\n') + problem);
        return false;
    };
    if (!checkSystem(*m_csUcs, tr("Invalid User Coordinate System"), tr("UCS"), tr("user coordinate system")))
        return;
    if (!checkSystem(*m_csDb, tr("Invalid Database Coordinate System"), tr("Database"),
                     tr("database coordinate system")))
        return;
    QString extentMessage;
    if (m_extentCheck->isChecked() && !m_extentBox->extentValidInDbCS(extentMessage)) {
        refuse(tr("Invalid Extents"), extentMessage);
        return;
    }
    if (locked) {
        refuse(tr("Model Name Already Exists"),
               tr("Model name '%1' already exists and is in use at this location.\nSpecify a different name or "
                  "location.")
                   .arg(name()));
        return;
    }
    if (!schemaTemplateUri().isEmpty() && !File::Exists(schemaTemplateUri().toStdWString())) {
        refuse(tr("Invalid Schema Template URI"),
               tr("Select a schema template file or leave this field empty to use the default schema."));
        return;
    }

    if (File::Exists(modelPath.toStdWString())) {
        const QString shown = QString::fromStdWString(File::ConcatPaths(folder, name().toStdWString()));
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, app ? app->GetApplicationName() : QString(),
            tr("%1 already exists.<br>Do you want to replace it?").arg(shown.toHtmlEscaped()),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes || !app)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Only the model stored at that path is closed: one of the same name
        // elsewhere stays open.
        if (app->IsActiveDocument(modelPath)) {
            if (KvonModel* model = app->ActiveDocument() ? app->ActiveDocument()->Model() : nullptr)
                app->UpdateMRUList(QStringLiteral("Mru.Cities"), model->Uri(), 8, true);
            app->CloseDocument();
        }
        const bool deleted = !app->IsActiveDocument(modelPath) && app->DeleteCityModel(modelPath, false, true);
        QApplication::restoreOverrideCursor();
        if (!deleted) {
            // Said, not only logged: the user asked for the old model to go.
            refuse(tr("Unable to Replace Model"),
                   tr("%1 could not be deleted, so it was not replaced.").arg(shown));
            return;
        }
    }
    if (m_extentCheck->isChecked())
        Analytics::LogUsage(26);
    accept();
}

} // namespace kvon
