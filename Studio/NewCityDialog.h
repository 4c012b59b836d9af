#pragma once

// Asks how a new model is made: its name and description, the folder it is
// stored in, its user and database coordinate systems, an optional extent,
// an optional schema template, the road design standards and the driving
// direction. OK checks the
// choice (CheckValues) and offers to replace a model of that name; the
// caller then creates the model from the results.
//
// Models are stored on this computer only: the cloud service is not
// available here, so isCloudModel is always false.
//
// Main thread. Made for one modal run.

#include <Oriv_Platform/Math/BBox.h>
#include <UIPlatform/Qt/StylizedDialog.h>

#include <QString>

#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kvon {

class CityExtentWidget;
class CSLineEdit;

class NewCityDialog : public StylizedDialog {
    Q_OBJECT

public:
    explicit NewCityDialog(QWidget* parent);
    ~NewCityDialog() override;

    void setDataUri(const QString& folder);
    void setLocalStorage(const QString& folder);
    void setName(const QString& name);
    void setDescription(const QString& description);
    void setSchemaTemplateUri(const QString& path);

    bool isCloudModel() const { return false; }
    // The folder of the new model.
    QString dataUri() const;
    // Trimmed.
    QString name() const;
    QString description() const;
    // Empty: the default schema.
    QString schemaTemplateUri() const;
    // The coordinate systems as texts the model accepts (well-known text
    // for a system without a code); empty when the field names none.
    QString ucsCoordSysWkt() const;
    QString coordSysWkt() const;
    // Kind 0 (road) to the chosen road standards; empty when none is listed.
    std::map<int, std::wstring> designStandards() const;
    bool isRightSideDriving() const;
    // The entered box when "Define Model Extent" is checked, else an empty
    // box (minimum +infinity, maximum -infinity).
    BBox2d extent() const;

public Q_SLOTS:
    void ShowURIPicker();
    void ShowSchemaTemplateURIPicker();
    // Accepts only a choice that passes the checks; otherwise says why and
    // stays open with everything entered.
    void CheckValues();
    void DrivingDirectionChanged();
    void EnableOkButton(const QString& text);
    // Remembers a chosen non-empty road standards set.
    void RoadStandardsFileChanged(int index);
    // Remembers the filter and lists the road standards again.
    void FilterStandardsChecked(bool checked);
    // The extent follows the systems: typed in the user's, kept in the
    // database's.
    void UpdateCoordSysUcs();
    void UpdateCoordSysDb();

private:
    // The road standards of the resource data folder (only those of the
    // application's unit culture while filtered), the preferred one current.
    void fillRoadStandards();

    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLineEdit* m_dataUri = nullptr;
    QLineEdit* m_localStorage = nullptr;
    QCheckBox* m_extentCheck = nullptr;
    CityExtentWidget* m_extentBox = nullptr;
    QLineEdit* m_schemaTemplate = nullptr;
    CSLineEdit* m_csUcs = nullptr;
    CSLineEdit* m_csDb = nullptr;
    QRadioButton* m_left = nullptr;
    QRadioButton* m_right = nullptr;
    QComboBox* m_roadStandards = nullptr;
    QCheckBox* m_filterStandards = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace kvon
