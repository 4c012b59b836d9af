/*
 * Edits the link, tooltip and proximity distance of all selected configurations together. The
 * constructor wraps the three input widgets in value editors whose changes are passed on as
 * modified(). update() attaches them to the configurations' fields, collects the target classes on
 * the way, and uses these to offer the shared columns and to decide whether the proximity row
 * shows.
 */
#include "DsToolTipWidget.h"

#include "MultiValueEdit.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/MultiValueEditors/MultiLengthValue.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_Data/Database.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>
#include <Oriv_UiComponents/HtmlEditorWidget.h>
#include <Oriv_UiComponents/LinkEdit.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QLabel>
#include <QVBoxLayout>

namespace kvon {

DsToolTipWidget::DsToolTipWidget(QWidget* parent)
    : DsCfgWidget(parent)
{
    setObjectName(QStringLiteral("DsToolTipWidget"));
    // Read once, so that the label text and the proximity editor use the same unit.
    const Unit unit = uiplatform::service::UIPlatform::GetUnit(UT_Length);
    auto* layout = new QVBoxLayout(this);
    auto* linkLabel = new QLabel(tr("Link"), this);
    layout->addWidget(linkLabel);
    m_linkEdit = new LinkEdit(this);
    m_linkEdit->setObjectName(QStringLiteral("linkEdit"));
    layout->addWidget(m_linkEdit);
    auto* toolTipLabel = new QLabel(tr("Tooltip"), this);
    layout->addWidget(toolTipLabel);
    m_toolTipEdit = new HtmlEditorWidget(this);
    m_toolTipEdit->setObjectName(QStringLiteral("toolTipEdit"));
    layout->addWidget(m_toolTipEdit);
    m_proximityLabel = new QLabel(
        tr("Proximity Display (in %1)")
            .arg(QString::fromStdString(uiplatform::service::UIPlatform::GetTrUnitString(unit, true))),
        this);
    m_proximityLabel->setObjectName(QStringLiteral("proximityLabel"));
    // The proximity row stays hidden until update() has found out which classes the configurations
    // target.
    m_proximityLabel->hide();
    layout->addWidget(m_proximityLabel);
    m_proximityEdit = new ExtendedLineEdit(this);
    m_proximityEdit->setObjectName(QStringLiteral("proximityEdit"));
    m_proximityEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_proximityEdit->hide();
    layout->addWidget(m_proximityEdit);

    m_link = new MultiValueEdit<ToolTipEdit>(m_linkEdit, this);
    m_toolTip = new MultiValueEdit<HtmlEditorWidget>(m_toolTipEdit, this);
    m_proximity = new MultiLengthValue(unit, m_proximityEdit, this);
    connect(m_link, &MultiValueBase::modified, this, &DsCfgWidget::modified);
    connect(m_toolTip, &MultiValueBase::modified, this, &DsCfgWidget::modified);
    connect(m_proximity, &MultiValueBase::modified, this, &DsCfgWidget::modified);
}

DsToolTipWidget::~DsToolTipWidget() = default;

// Returns false without configurations, or as soon as one targets a class outside the listed
// feature classes. A configuration without a database goes through the same test with an unknown
// type.
bool DsToolTipWidget::update()
{
    m_link->reset();
    m_toolTip->reset();
    m_proximity->reset();
    if (!configs())
        return false;
    QStringList classes;
    bool proximity = true;
    for (const std::shared_ptr<api::DataImportConfig>& config : *configs()) {
        const Database* db = config->database();
        const ClassType type = db ? db->GetClassType(config->targetClassName) : ClassType_Unknown;
        if (!IsListedFeatureClassType(type)) // the classes whose features show links and tooltips
            return false;
        m_link->set(&config->link);
        m_toolTip->set(&config->toolTip);
        m_proximity->set(&config->proximity);
        const QString name = QString::fromStdWString(config->targetClassName);
        // Sources often share a target: two that import into the same class add its name just once
        // to the list for the column intersection.
        if (!classes.contains(name))
            classes << name;
        // One target of another type hides the proximity row for the whole selection, so points of
        // interest mixed with buildings show no distance.
        proximity = proximity && type == ClassType_PointOfInterest;
    }
    QStringList columns, displayNames;
    KvonApplication* app = KvonApplication::Instance();
    if (KvonModel* model = app ? app->GetActiveModel() : nullptr)
        model->ColumnIntersection(classes, columns, displayNames);
    // Without an application or an active model both lists are still empty here, and the editors
    // receive them like that.
    m_linkEdit->setColumns(columns, displayNames);
    m_toolTipEdit->setColumns(columns, displayNames);
    m_proximityLabel->setVisible(proximity);
    m_proximityEdit->setVisible(proximity);
    return true;
}

} // namespace kvon
