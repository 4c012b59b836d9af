#include "DsGeoLocWidget.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/MultiValueEditors/MultiEnumValue.h>
#include <Framework/MultiValueEditors/MultiVec3dValue.h>
#include <Framework/MultiValueEditors/MultiWktValue.h>
#include <Framework/Widgets/CSPicker/CSLineEdit.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>

#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace kvon {

namespace {

enum GeoLocBox { GeoLocPosition, GeoLocOffset, GeoLocScale, GeoLocRotation };

bool geoLocArbitrary(const std::shared_ptr<SRSCoordSys>& cs)
{
    return cs && cs->IsArbitrary();
}

} // namespace

DsGeoLocWidget::DsGeoLocWidget(QWidget* parent)
    : DsCfgWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DsGeoLocWidget"));
    resize(568, 513);
    const auto formText = [](const char* text) { return QCoreApplication::translate("DsGeoLocWidget", text); };
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_4"));
    auto* form = new QFormLayout;
    form->setObjectName(QStringLiteral("formLayout"));
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto* srcLabel = new QLabel(formText("Coordinate System"), this);
    srcLabel->setObjectName(QStringLiteral("label_2"));
    m_srcEdit = new CSLineEdit(this);
    m_srcEdit->setObjectName(QStringLiteral("edtSrcCS"));
    m_srcEdit->showArbitraryCS(true);
    form->addRow(srcLabel, m_srcEdit);
    outer->addLayout(form);

    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    auto* boxes = new QGridLayout;
    boxes->setObjectName(QStringLiteral("gridLayout_6"));
    const char* boxNames[] = {"posBox", "offBox", "sclBox", "rotBox"};
    const char* boxTexts[] = {"Position", "Offset", "Scale", "Rotation"};
    const char* editNames[4][3] = {
        {"posX", "posY", "posZ"}, {"offX", "offY", "offZ"}, {"sclX", "sclY", "sclZ"}, {"rotX", "rotY", "rotZ"}};
    const char* gridNames[] = {"formLayout_2", "gridLayout_3", "gridLayout_2", "gridLayout_5"};
    const int firstLabel[] = {14, 18, 21, 24};
    const char* axes[] = {"X", "Y", "Z"};
    for (int b = 0; b < 4; ++b) {
        auto* box = new QGroupBox(formText(boxTexts[b]), this);
        box->setObjectName(QString::fromLatin1(boxNames[b]));
        m_boxes[b] = box;
        boxes->addWidget(box, b / 2, b % 2);
        auto* grid = new QGridLayout;
        grid->setObjectName(QString::fromLatin1(gridNames[b]));
        for (int i = 0; i < 3; ++i) {
            auto* label = new QLabel(formText(axes[i]), box);
            label->setObjectName(QStringLiteral("label_%1").arg(firstLabel[b] + i));
            m_edits[b][i] = new ExtendedLineEdit(box);
            m_edits[b][i]->setObjectName(QString::fromLatin1(editNames[b][i]));
            grid->addWidget(label, i + (b == GeoLocPosition ? 1 : 0), 0);
            grid->addWidget(m_edits[b][i], i + (b == GeoLocPosition ? 1 : 0), 1);
        }
        auto* boxLayout = new QVBoxLayout(box);
        if (b == GeoLocPosition) {
            boxLayout->setObjectName(QStringLiteral("verticalLayout_3"));
            auto* cs = new QVBoxLayout;
            cs->setObjectName(QStringLiteral("verticalLayout_2"));
            auto* posLabel = new QLabel(formText("Coordinate System"), box);
            posLabel->setObjectName(QStringLiteral("label_3"));
            cs->addWidget(posLabel);
            m_posEdit = new CSLineEdit(box);
            m_posEdit->setObjectName(QStringLiteral("edtPosCS"));
            cs->addWidget(m_posEdit);
            boxLayout->addLayout(cs);
            m_anchorBox = new ExtendedComboBox(box);
            m_anchorBox->setObjectName(QStringLiteral("boxAnchorType"));
            m_anchorBox->setEditable(true);
            boxLayout->addWidget(m_anchorBox);
        }
        boxLayout->addLayout(grid);
    }
    column->addLayout(boxes);
    m_placing = new QPushButton(formText("Interactive Placing..."), this);
    m_placing->setObjectName(QStringLiteral("btnPlacing"));
    column->addWidget(m_placing);
    row->addLayout(column);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(row);
    outer->addItem(new QSpacerItem(20, 116, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_position = new MultiVec3dValue(m_edits[GeoLocPosition][0], m_edits[GeoLocPosition][1],
                                     m_edits[GeoLocPosition][2], this, true);
    m_offset = new MultiVec3dValue(m_edits[GeoLocOffset][0], m_edits[GeoLocOffset][1], m_edits[GeoLocOffset][2],
                                   this, false);
    m_rotation = new MultiVec3dValue(m_edits[GeoLocRotation][0], m_edits[GeoLocRotation][1],
                                     m_edits[GeoLocRotation][2], this, false);
    m_scale = new MultiVec3dValue(m_edits[GeoLocScale][0], m_edits[GeoLocScale][1], m_edits[GeoLocScale][2], this,
                                  false);
    m_srcCS = new MultiWktValue(m_srcEdit, this);
    m_posCS = new MultiWktValue(m_posEdit, this);
    const QMap<int, QString> anchors = {
        {0, tr("Local Origin")}, {1, tr("Center 2D")}, {2, tr("Center 3D")}, {3, tr("Lower Left Front")}};
    m_anchor = new MultiEnumValue(anchors, m_anchorBox, this);
    // Which point of the source lands on the position: the names alone do
    // not say that X, Y, Z are where that point goes.
    const QMap<int, QString> anchorTips = {
        {0, tr("The origin (0, 0, 0) of the source's own coordinates is placed at X, Y, Z.")},
        {1, tr("The centre of the bottom of the source's box is placed at X, Y, Z.")},
        {2, tr("The centre of the source's box is placed at X, Y, Z.")},
        {3, tr("The lower left front corner of the source's box is placed at X, Y, Z.")}};
    for (int i = 0; i < m_anchorBox->count(); ++i)
        m_anchorBox->setItemData(i, anchorTips.value(m_anchorBox->itemData(i).toInt()), Qt::ToolTipRole);
    m_anchorBox->setToolTip(tr("The point of the source that is placed at the position X, Y, Z"));
    m_scale->refuseNotAbove(0, tr("Scale"));
    // Wide enough for any number shown at full precision, so no digits
    // scroll out of sight.
    const int numberWidth =
        fontMetrics().horizontalAdvance(QStringLiteral("-8.88888888888888e-308")) + 2 * fontMetrics().height() + 8;
    for (auto& box : m_edits)
        for (ExtendedLineEdit* edit : box)
            edit->setMinimumWidth(numberWidth);

    for (MultiValueBase* mandatory : std::initializer_list<MultiValueBase*>{m_position, m_srcCS, m_posCS})
        connect(mandatory, &MultiValueBase::modified, this, &DsGeoLocWidget::onMandatoryChanged);
    for (MultiValueBase* other : std::initializer_list<MultiValueBase*>{m_offset, m_rotation, m_scale, m_anchor})
        connect(other, &MultiValueBase::modified, this, &DsGeoLocWidget::onEdited);
    connect(m_placing, &QPushButton::clicked, this, &DsGeoLocWidget::interactivePlacing);
}

DsGeoLocWidget::~DsGeoLocWidget() = default;

void DsGeoLocWidget::writeBack()
{
    if (!configs() || configs()->size() != m_fields.size())
        return;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        api::DataImportConfig& config = *(*configs())[i];
        const Fields& f = m_fields[i];
        config.translationX = f.offset.x;
        config.translationY = f.offset.y;
        config.verticalOffset = f.offset.z;
        config.rotationX = f.rotation.x;
        config.rotationY = f.rotation.y;
        config.rotationZ = f.rotation.z;
        config.scaleX = f.scale.x;
        config.scaleY = f.scale.y;
        config.scaleZ = f.scale.z;
        config.anchorType = static_cast<unsigned>(std::max(0, f.anchor));
        const std::wstring current = config.srcCS ? config.srcCS->GetWKT() : std::wstring();
        if (f.srcWkt != current)
            config.srcCS = f.srcWkt.empty() ? nullptr : SRSCoordSys::Create(f.srcWkt);
    }
}

void DsGeoLocWidget::onEdited()
{
    writeBack();
    Q_EMIT modified();
}

void DsGeoLocWidget::onMandatoryChanged()
{
    writeBack();
    update();
    Q_EMIT modified();
}

bool DsGeoLocWidget::update()
{
    m_position->reset();
    m_offset->reset();
    m_rotation->reset();
    m_scale->reset();
    m_srcCS->reset();
    m_posCS->reset();
    m_anchor->reset();
    if (!configs())
        return false;
    const DsConfigList& list = *configs();

    // The source: positionable when arbitrary. A source without a chosen
    // system is held back only when it is known to need one (geometry, and
    // no system of its own): the imports take the file's own first, and a
    // table without geometry needs none.
    bool sourceComplete = true;
    bool arbitrary = false;
    for (const std::shared_ptr<api::DataImportConfig>& config : list) {
        const int caps = config->getGeoLocationCapabilities();
        const bool isArbitrary = geoLocArbitrary(config->srcCS);
        arbitrary = arbitrary || isArbitrary;
        const auto* features = dynamic_cast<const api::FdoDataImportConfig*>(config.get());
        if ((isArbitrary && !(caps & 0x6)) || (!config->srcCS && features && features->srcNeedsCoordinateSystem())) {
            sourceComplete = false;
            break;
        }
    }
    bool xGiven = true, yGiven = true, posCSComplete = true;
    if (arbitrary)
        for (const std::shared_ptr<api::DataImportConfig>& config : list) {
            xGiven = xGiven && !std::isnan(config->position.x);
            yGiven = yGiven && !std::isnan(config->position.y);
            const std::shared_ptr<SRSCoordSys> posCS =
                config->coordinateSystem.empty() ? nullptr : SRSCoordSys::Create(config->coordinateSystem);
            posCSComplete = posCSComplete && posCS && !posCS->IsArbitrary();
        }

    // Sized once before binding: the editors keep pointers into it.
    m_fields.assign(list.size(), Fields());
    int caps = 0x3FF;
    for (size_t i = 0; i < list.size(); ++i) {
        api::DataImportConfig& config = *list[i];
        Fields& f = m_fields[i];
        f.offset = Vec3d(config.translationX, config.translationY, config.verticalOffset);
        f.rotation = Vec3d(config.rotationX, config.rotationY, config.rotationZ);
        f.scale = Vec3d(config.scaleX, config.scaleY, config.scaleZ);
        f.anchor = static_cast<int>(config.anchorType);
        f.srcWkt = config.srcCS ? config.srcCS->GetWKT() : std::wstring();
        m_position->set(&config.position);
        m_offset->set(&f.offset);
        m_rotation->set(&f.rotation);
        m_scale->set(&f.scale);
        m_srcCS->set(&f.srcWkt);
        m_posCS->set(&config.coordinateSystem);
        m_anchor->set(&f.anchor);
        caps &= config.getGeoLocationCapabilities();
    }

    const bool position = arbitrary && (caps & 0x6);
    m_boxes[GeoLocPosition]->setEnabled(position);
    m_boxes[GeoLocOffset]->setEnabled(caps & 0x30);
    m_boxes[GeoLocScale]->setEnabled(caps & 0xC0);
    m_boxes[GeoLocRotation]->setEnabled(caps & 0x300);
    const int bits[4][3] = {{0x2, 0x2, 0x4}, {0x10, 0x10, 0x20}, {0x40, 0x40, 0x80}, {0x100, 0x100, 0x200}};
    for (int b = 0; b < 4; ++b)
        for (int i = 0; i < 3; ++i)
            m_edits[b][i]->setEnabled(caps & bits[b][i]);
    m_anchorBox->setEnabled(caps & 0x8);

    KvonApplication* app = KvonApplication::Instance();
    KvonModel* model = app ? app->GetActiveModel() : nullptr;
    m_placing->setEnabled(position && model && model->getBoundary());

    m_srcCS->markComplete(sourceComplete);
    m_posCS->markComplete(posCSComplete);
    m_position->markComplete(xGiven, yGiven, true);
    m_complete = sourceComplete && posCSComplete && xGiven && yGiven;
    return true;
}

} // namespace kvon
