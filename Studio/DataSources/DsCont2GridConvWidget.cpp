#include "DsCont2GridConvWidget.h"

#include <Framework/MultiValueEditors/MultiBoolValue.h>
#include <Framework/MultiValueEditors/MultiDoubleValue.h>
#include <Framework/MultiValueEditors/MultiValueBase.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_Data/Database.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kvon {

DsCont2GridConvWidget::DsCont2GridConvWidget(QWidget* parent)
    : DsCfgWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DsCont2GridConvWidget"));
    resize(565, 513);
    const auto formText = [](const char* text) { return QCoreApplication::translate("DsCont2GridConvWidget", text); };
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    m_convert = new QCheckBox(formText("Convert to grid"), this);
    m_convert->setObjectName(QStringLiteral("checkBoxConvert"));
    column->addWidget(m_convert);
    m_grid = new QGroupBox(formText("Grid values"), this);
    m_grid->setObjectName(QStringLiteral("groupBoxGrid"));
    auto* gridOuter = new QVBoxLayout(m_grid);
    gridOuter->setObjectName(QStringLiteral("verticalLayout"));
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto* sizeLabel = new QLabel(formText("Grid size:"), m_grid);
    sizeLabel->setObjectName(QStringLiteral("label_14"));
    grid->addWidget(sizeLabel, 0, 0);
    m_gridSize = new ExtendedLineEdit(m_grid);
    m_gridSize->setObjectName(QStringLiteral("gridSize"));
    grid->addWidget(m_gridSize, 0, 1);
    auto* note = new QLabel(
        formText("<html><head/><body><p><br/><span style=\" font-size:10pt; font-weight:600;\">Please "
                 "note:</span></p><p>The value of the grid size must be between 0.5 and 500 meters.<br/>Choosing a "
                 "<span style=\" font-weight:600;\">too small </span>grid size (under 2 m) can considerably slow "
                 "down the model generation.<br/>Choosing a <span style=\" font-weight:600;\">too big </span>grid "
                 "size might lead to loss of terrain detail.</p></body></html>"),
        m_grid);
    note->setObjectName(QStringLiteral("label_17"));
    note->setTextFormat(Qt::RichText);
    note->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setWordWrap(true);
    note->setScaledContents(false);
    grid->addWidget(note, 1, 1);
    gridOuter->addLayout(grid);
    column->addWidget(m_grid);
    row->addLayout(column);
    outer->addLayout(row);
    outer->addItem(new QSpacerItem(20, 252, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_validator = new QDoubleValidator(0.5, 500.0, 1, this);
    m_validator->setNotation(QDoubleValidator::StandardNotation);
    m_validator->setLocale(MultiValueBase::NumberLocale());
    m_gridSizeValue = new MultiDoubleValue(m_gridSize, this);
    // After the editor, which sets a plain number validator of its own.
    m_gridSize->setValidator(m_validator);
    m_convertValue = new MultiBoolValue(m_convert, this);
    connect(m_gridSize, &QLineEdit::textEdited, this, &DsCfgWidget::modified);
    connect(m_convertValue, &MultiValueBase::modified, this, &DsCont2GridConvWidget::onModified);
}

DsCont2GridConvWidget::~DsCont2GridConvWidget() = default;

bool DsCont2GridConvWidget::isComplete() const
{
    if (m_convert->checkState() != Qt::Checked)
        return true;
    return m_gridSize->hasAcceptableInput();
}

bool DsCont2GridConvWidget::update()
{
    m_gridSizeValue->reset();
    m_convertValue->reset();
    if (!configs())
        return false;
    for (const std::shared_ptr<api::DataImportConfig>& config : *configs()) {
        const Database* db = config->database();
        if (!db || db->GetClassType(config->targetClassName) != ClassType_TerrainSurface)
            return false;
        auto* fdo = dynamic_cast<api::FdoDataImportConfig*>(config.get());
        if (!fdo)
            return false;
        m_convertValue->set(&fdo->convertToGrid);
        m_gridSizeValue->set(&fdo->gridSize);
    }
    m_grid->setEnabled(m_convert->checkState() == Qt::Checked);
    return true;
}

void DsCont2GridConvWidget::onModified()
{
    update();
    Q_EMIT modified();
}

} // namespace kvon
