#include "CityExtentWidget.h"

#include <Framework/KvonApplication.h>
#include <Framework/Tools/GeometryEditor.h>
#include <Framework/Tools/RegionSelector.h>
#include <Framework/Widgets/CSPicker/CSPickerWidget.h>
#include <Framework/Widgets/FileExtensionRegistry.h>
#include <Framework/Widgets/StandardDoubleValidator.h>

#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_Generator/TerrainRaster.h>
#include <Oriv_Platform/Services/Progress.h>

#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Geo/SRSUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <cfloat>
#include <cmath>

namespace kvon {

namespace {

QFrame* cityExtentFrame(const char* name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    return frame;
}

QLineEdit* cityExtentField(const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

bool cityExtentNear(double a, double b)
{
    return std::fabs(a - b) <= 1e-7;
}

} // namespace

CityExtentWidget::CityExtentWidget(QWidget* parent) : QGroupBox(parent)
{
    buildForm();
    m_bboxAction = new QAction(QIcon(QStringLiteral(":/Icons/NavSelectToolbar/rect_32.png")), tr("BBox"), this);
    m_rectangleAction
        = new QAction(QIcon(QStringLiteral(":/Icons/NavSelectToolbar/rect_32.png")), tr("Rectangle"), this);
    m_polygonAction = new QAction(QIcon(QStringLiteral(":/Icons/NavSelectToolbar/poly_32.png")), tr("Polygon"), this);
    m_btnEditExtent->setEnabled(false);
    m_tbInScene->setDefaultAction(m_bboxAction);
    m_pbFileName->setVisible(true);
    resize(minimumSizeHint());
    setAllowSelectInScene(false, 8);
    initExtentValidators();

    connect(m_bboxAction, &QAction::triggered, this, &CityExtentWidget::selectBBox);
    connect(m_rectangleAction, &QAction::triggered, this, &CityExtentWidget::selectRectangle);
    connect(m_polygonAction, &QAction::triggered, this, &CityExtentWidget::selectPolygon);
    for (QLineEdit* field : {m_leMinX, m_leMinY, m_leMaxX, m_leMaxY})
        connect(field, &QLineEdit::textEdited, this, &CityExtentWidget::updateExtent);
    connect(m_chbEntireModel, &QCheckBox::toggled, this, qOverload<bool>(&CityExtentWidget::useEntireModel));
    connect(m_pbFileName, &QPushButton::clicked, this, &CityExtentWidget::chooseFile);
    connect(m_btnEditExtent, &QPushButton::clicked, this, &CityExtentWidget::editRegion);
}

CityExtentWidget::~CityExtentWidget() = default;

void CityExtentWidget::buildForm()
{
    setObjectName(QStringLiteral("CityExtentWidget"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setWindowTitle(tr("City Extent"));
    setTitle(tr("Define Extent"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    auto* interactiveRow = new QHBoxLayout();
    interactiveRow->setObjectName(QStringLiteral("horizontalLayout"));
    interactiveRow->setContentsMargins(1, -1, 0, -1);
    m_frameInteractive = cityExtentFrame("m_frameInteractive", this);
    auto* interactive = new QHBoxLayout(m_frameInteractive);
    interactive->setObjectName(QStringLiteral("horizontalLayout_3"));
    interactive->setSpacing(2);
    interactive->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("Define Interactively:"), m_frameInteractive);
    label->setObjectName(QStringLiteral("label"));
    label->setFrameShape(QFrame::NoFrame);
    label->setMargin(0);
    interactive->addWidget(label);
    m_tbInScene = new QToolButton(m_frameInteractive);
    m_tbInScene->setObjectName(QStringLiteral("m_tbInScene"));
    m_tbInScene->setMinimumSize(86, 0);
    m_tbInScene->setPopupMode(QToolButton::MenuButtonPopup);
    m_tbInScene->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_tbInScene->setAutoRaise(false);
    m_tbInScene->setArrowType(Qt::NoArrow);
    interactive->addWidget(m_tbInScene);
    m_btnEditExtent = new QPushButton(m_frameInteractive);
    m_btnEditExtent->setObjectName(QStringLiteral("btnEditExtent"));
    m_btnEditExtent->setIcon(QIcon(QStringLiteral(":/Icons/Common/area_of_interest_edit_32.png")));
    m_btnEditExtent->setToolTip(tr("Edit Area of Interest"));
    interactive->addWidget(m_btnEditExtent);
    interactiveRow->addWidget(m_frameInteractive);
    interactiveRow->addItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(interactiveRow);

    m_chbEntireModel = new QCheckBox(tr("Use Entire Model"), this);
    m_chbEntireModel->setObjectName(QStringLiteral("m_chbEntireModel"));
    layout->addWidget(m_chbEntireModel);
    m_line = new QFrame(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(m_line);

    m_frameExtent = cityExtentFrame("m_frameExtent", this);
    auto* extentLayout = new QVBoxLayout(m_frameExtent);
    extentLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    extentLayout->setSpacing(6);
    extentLayout->setContentsMargins(9, 9, 9, 9);
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(0);
    const auto gridLabel = [this](const char* name, const QString& text, Qt::Alignment alignment) {
        auto* l = new QLabel(text, m_frameExtent);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(alignment);
        return l;
    };
    grid->addWidget(gridLabel("labelX", tr("X"), Qt::AlignCenter), 0, 1);
    grid->addWidget(gridLabel("labelY", tr("Y"), Qt::AlignCenter), 0, 2);
    grid->addWidget(gridLabel("labelMinimumExtent", tr("Minimum:"), Qt::Alignment()), 1, 0);
    m_leMinX = cityExtentField("m_leMinX", m_frameExtent);
    m_leMinY = cityExtentField("m_leMinY", m_frameExtent);
    grid->addWidget(m_leMinX, 1, 1);
    grid->addWidget(m_leMinY, 1, 2);
    grid->addWidget(gridLabel("labelMaximumExtent", tr("Maximum:"), Qt::Alignment()), 2, 0);
    m_leMaxX = cityExtentField("m_leMaxX", m_frameExtent);
    m_leMaxY = cityExtentField("m_leMaxY", m_frameExtent);
    grid->addWidget(m_leMaxX, 2, 1);
    grid->addWidget(m_leMaxY, 2, 2);
    extentLayout->addLayout(grid);
    m_labelCoordSys = gridLabel("labelExtentCoordSys", QString(), Qt::AlignLeft);
    m_labelCoordSys->setWordWrap(true);
    extentLayout->addWidget(m_labelCoordSys);
    layout->addWidget(m_frameExtent);

    auto* fileRow = new QHBoxLayout();
    fileRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    fileRow->addItem(new QSpacerItem(13, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pbFileName = new QPushButton(tr("Load Extent From File..."), this);
    m_pbFileName->setObjectName(QStringLiteral("m_pbFileName"));
    fileRow->addWidget(m_pbFileName);
    layout->addLayout(fileRow);
    layout->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// ---------------------------------------------------------------------------
// Coordinate systems and number fields

void CityExtentWidget::initialize(const std::shared_ptr<SRSCoordSys>& dbCS, const std::shared_ptr<SRSCoordSys>& userCS)
{
    if (!dbCS)
        KVON_LOG(Log::Warning, "CityExtentWidget initialization has failed, Database CS is null");
    m_dbCS = dbCS;
    m_userCS = userCS;
    initExtentValidators();
}

void CityExtentWidget::setDBCoordSys(const std::shared_ptr<SRSCoordSys>& cs)
{
    if (!cs || (m_dbCS && m_dbCS->IsEquivalent(*cs)))
        return;
    // The fields can be typed in only while the region is a box (typed,
    // picked or read): such a region keeps its place in the new system.
    const bool box = m_region && m_frameExtent->isEnabledTo(this);
    if (m_region && !box) {
        // A polygon cannot follow the system.
        m_region.reset();
        clearUiExtents();
        QMessageBox::information(this, tr("Extents Reset"),
                                 tr("The database coordinate system changed.\nThe model extents were reset."),
                                 QMessageBox::Ok);
    }
    const std::shared_ptr<SRSCoordSys> old = m_dbCS;
    m_dbCS = cs;
    initExtentValidators();
    if (box && m_userCS) {
        // The fields, in the user's system, still say where the box lies.
        regionFromFields();
        updateExtentInScene();
        return;
    }
    if (box && old) {
        BBox2d moved = m_region->GetBBox2d();
        if (const auto toNew = SRSTransform::Create(old.get(), cs.get()))
            toNew->Transform(moved);
        setExtent(moved, true);
        return;
    }
    updateExtentUI();
}

void CityExtentWidget::setUserCoordSys(const std::shared_ptr<SRSCoordSys>& cs)
{
    if (!cs || (m_userCS && m_userCS->IsEquivalent(*cs)))
        return;
    m_userCS = cs;
    initExtentValidators();
    updateExtentUI();
}

void CityExtentWidget::initExtentValidators()
{
    const std::shared_ptr<SRSCoordSys> cs = m_userCS ? m_userCS : m_dbCS;
    // The fields say which system their numbers are in.
    QString system;
    if (cs) {
        const QString name = QString::fromStdWString(SRSUtils::GetDescription(cs.get()));
        const QString code = QString::fromStdWString(cs->GetCode());
        system = tr("Coordinates in %1").arg(name.isEmpty() ? code
                                             : code.isEmpty() || code == name
                                                 ? name
                                                 : QStringLiteral("%1 (%2)").arg(name, code));
    }
    m_labelCoordSys->setText(system);
    for (QLineEdit* field : {m_leMinX, m_leMinY, m_leMaxX, m_leMaxY})
        field->setToolTip(system);
    if (cs) {
        m_precision = cs->GetPrecision(-2);
        const BBox2d domain = SRSUtils::GetDomain(cs.get());
        auto* x = new StandardDoubleValidator(domain.min.x, domain.max.x, m_precision, this);
        auto* y = new StandardDoubleValidator(domain.min.y, domain.max.y, m_precision, this);
        x->setNotation(QDoubleValidator::StandardNotation);
        y->setNotation(QDoubleValidator::StandardNotation);
        m_leMinX->setValidator(x);
        m_leMaxX->setValidator(x);
        m_leMinY->setValidator(y);
        m_leMaxY->setValidator(y);
        return;
    }
    auto* any = new StandardDoubleValidator(-DBL_MAX, DBL_MAX, 15, this);
    any->setNotation(QDoubleValidator::StandardNotation);
    for (QLineEdit* field : {m_leMinX, m_leMinY, m_leMaxX, m_leMaxY})
        field->setValidator(any);
}

void CityExtentWidget::clearUiExtents()
{
    for (QLineEdit* field : {m_leMinX, m_leMinY, m_leMaxX, m_leMaxY})
        field->clear();
}

bool CityExtentWidget::isEmpty() const
{
    return m_leMinX->text().isEmpty() && m_leMinY->text().isEmpty() && m_leMaxX->text().isEmpty()
           && m_leMaxY->text().isEmpty();
}

// ---------------------------------------------------------------------------
// The region

void CityExtentWidget::setRegion(const GeometryBuffer* region, bool updateUi)
{
    if (!m_dbCS)
        return;
    if (region) {
        auto copy = std::make_shared<GeometryBuffer>(*region);
        copy->To3D(0.0);
        copy->To2D();
        m_region = std::move(copy);
    } else {
        m_region.reset();
    }
    if (allowSelectInScene()) {
        m_regionSelector = std::make_shared<RegionSelector>(!m_region || isExtent(m_region) ? 8 : 1);
        m_regionSelector->setRegion(m_region);
    }
    m_btnEditExtent->setEnabled(m_region && m_region->geom_type() == GeometryBuffer::GT_Polygon
                                && m_region->point_count() >= 4);
    if (updateUi)
        updateExtentUI();
}

void CityExtentWidget::setExtent(const BBox2d& box, bool updateUi)
{
    if (!m_dbCS)
        return;
    const GeometryBuffer rectangle(box);
    setRegion(&rectangle, updateUi);
}

BBox2d CityExtentWidget::extent() const
{
    if (!m_dbCS || !m_region || m_chbEntireModel->isChecked())
        return BBox2d();
    return m_region->GetBBox2d();
}

bool CityExtentWidget::isExtent(const std::shared_ptr<GeometryBuffer>& geometry)
{
    if (!geometry || geometry->geom_type() != GeometryBuffer::GT_Polygon || geometry->point_count() != 5)
        return false;
    Vec3d lo = geometry->GetPoint(0), hi = lo;
    for (size_t i = 1; i < 5; ++i) {
        const Vec3d p = geometry->GetPoint(i);
        lo = Vec3d(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vec3d(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    int corners = 0;
    for (size_t i = 0; i < 5; ++i) {
        const Vec3d p = geometry->GetPoint(i);
        const bool atMin = cityExtentNear(p.x, lo.x) && cityExtentNear(p.y, lo.y) && cityExtentNear(p.z, lo.z);
        const bool atMax = cityExtentNear(p.x, hi.x) && cityExtentNear(p.y, hi.y) && cityExtentNear(p.z, hi.z);
        const bool upperLeft = cityExtentNear(p.x, lo.x) && cityExtentNear(p.y, hi.y) && cityExtentNear(p.z, 0.0);
        const bool lowerRight = cityExtentNear(p.x, hi.x) && cityExtentNear(p.y, lo.y) && cityExtentNear(p.z, 0.0);
        if (atMin || atMax || upperLeft || lowerRight)
            ++corners;
    }
    return corners >= 4;
}

void CityExtentWidget::updateExtentUI()
{
    clearUiExtents();
    if (!m_region)
        return;
    BBox2d box = m_dbCS && !m_chbEntireModel->isChecked() ? m_region->GetBBox2d() : BBox2d();
    if (box.isValid()) {
        if (const auto toUser = SRSTransform::Create(m_dbCS.get(), m_userCS.get()))
            toUser->Transform(box);
        m_leMinX->setText(QString::number(box.min.x, 'f', m_precision));
        m_leMinY->setText(QString::number(box.min.y, 'f', m_precision));
        m_leMaxX->setText(QString::number(box.max.x, 'f', m_precision));
        m_leMaxY->setText(QString::number(box.max.y, 'f', m_precision));
    }
    const QList<QAction*> offered = m_tbInScene->actions();
    if (isExtent(m_region)) {
        m_frameExtent->setEnabled(true);
        if (offered.contains(m_bboxAction))
            m_tbInScene->setDefaultAction(m_bboxAction);
    } else {
        // A polygon cannot be typed as a box.
        m_frameExtent->setEnabled(false);
        if (offered.contains(m_polygonAction))
            m_tbInScene->setDefaultAction(m_polygonAction);
    }
    updateExtentInScene();
}

void CityExtentWidget::updateExtent()
{
    regionFromFields();
    updateExtentInScene();
    Q_EMIT regionChanged();
}

void CityExtentWidget::regionFromFields()
{
    const double minX = m_leMinX->text().toDouble(), minY = m_leMinY->text().toDouble();
    const double maxX = m_leMaxX->text().toDouble(), maxY = m_leMaxY->text().toDouble();
    if (!(minX < maxX && minY < maxY && m_dbCS))
        return;
    BBox2d typed;
    typed.extend(Vec2d(minX, minY));
    typed.extend(Vec2d(maxX, maxY));
    setExtent(typed, false);
    if (m_region)
        if (const auto toDb = SRSTransform::Create(m_userCS.get(), m_dbCS.get()))
            toDb->Transform(*m_region);
}

void CityExtentWidget::updateExtentInScene()
{
    if (m_regionSelector)
        m_regionSelector->setRegion(m_region);
}

// ---------------------------------------------------------------------------
// Validation

bool CityExtentWidget::extentValidInDbCS(QString& message) const
{
    if (!m_dbCS)
        return false;
    const BBox2d box = extent();
    if (!std::isfinite(box.min.x) || !std::isfinite(box.min.y) || !std::isfinite(box.max.x)
        || !std::isfinite(box.max.y) || box.min.x > box.max.x || box.min.y > box.max.y) {
        message = tr("The model extent is invalid.");
        return false;
    }
    const BBox2d domain = SRSUtils::GetDomain(m_dbCS.get());
    if (box.max.x >= domain.min.x && domain.max.x >= box.min.x && box.max.y >= domain.min.y
        && domain.max.y >= box.min.y)
        return true;
    message = tr("The given extent does not intersect the defined boundaries of the model coordinate system! Valid "
                 "extents must be in the range of:\n[%1; %2] - [%3; %4]")
                  .arg(domain.min.x)
                  .arg(domain.min.y)
                  .arg(domain.max.x)
                  .arg(domain.max.y);
    return false;
}

bool CityExtentWidget::extentValidInUserCS(QString& message) const
{
    if (!m_dbCS || !m_userCS || !m_region)
        return false;
    BBox2d box = extent();
    if (box.min.x > box.max.x || box.min.y > box.max.y)
        return false;
    if (const auto toUser = SRSTransform::Create(m_dbCS.get(), m_userCS.get()))
        toUser->Transform(box);
    const BBox2d domain = SRSUtils::GetDomain(m_userCS.get());
    const auto inside = [&domain](double x, double y) {
        return domain.min.x <= x && x <= domain.max.x && domain.min.y <= y && y <= domain.max.y;
    };
    if (inside(box.min.x, box.min.y) && inside(box.max.x, box.max.y))
        return true;
    message = tr("The given extent does not intersect the defined boundaries of the user coordinate system.");
    return false;
}

// ---------------------------------------------------------------------------
// "Use Entire Model", file

void CityExtentWidget::useEntireModel(bool on)
{
    m_pbFileName->setEnabled(!on);
    m_frameExtent->setEnabled(!on);
    m_frameInteractive->setEnabled(!on);
    if (on) {
        m_savedRegion = m_region;
        setRegion(nullptr, false);
    } else if (m_savedRegion) {
        const std::shared_ptr<GeometryBuffer> saved = m_savedRegion;
        setRegion(saved.get(), true);
    }
    Q_EMIT regionChanged();
}

void CityExtentWidget::setUseEntireModel(bool on)
{
    if (m_chbEntireModel->isChecked() != on)
        m_chbEntireModel->setChecked(on); // toggled runs the handling
    else
        useEntireModel(on);
}

bool CityExtentWidget::useEntireModel() const
{
    return m_chbEntireModel->isChecked();
}

void CityExtentWidget::setAllowLoadingFromFile(bool allow)
{
    m_pbFileName->setVisible(allow);
    resize(minimumSizeHint());
}

bool CityExtentWidget::allowLoadingFromFile() const
{
    return !m_pbFileName->isHidden();
}

void CityExtentWidget::chooseFile()
{
    static const QString filter = [] {
        QStringList patterns = FileExtensionRegistry::ExtensionsAsText(FileExtensionRegistry::FileCats(FileExtensionRegistry::FC_TerrainSurface),
                                                                       QStringLiteral("*."));
        for (const char* ext : {"db", "sdf", "sqlite", "shp"})
            patterns << QStringLiteral("*.") + QLatin1String(ext);
        return tr("Supported Extent Files") + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
            + QLatin1Char(')');
    }();
    KvonApplication* app = KvonApplication::Instance();
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Data File"),
                                                      app ? app->GetUserDataSourcePath() : QString(), filter);
    if (path.isEmpty())
        return;
    if (updateExtentFromFile(path)) {
        updateExtentUI();
        Q_EMIT regionChanged();
        return;
    }
    QMessageBox::warning(this, tr("Read City Extent from File"),
                         tr("%1 cannot retrieve an extent from the specified file.")
                             .arg(app ? app->GetApplicationName() : QCoreApplication::applicationName()),
                         QMessageBox::Ok);
}

bool CityExtentWidget::updateExtentFromFile(const QString& path)
{
    BBox2d box;
    GeometryBuffer result;
    std::shared_ptr<SRSCoordSys> source;
    const FileExtensionRegistry::FileExt extension = FileExtensionRegistry::Extension(path);
    if (extension
        && FileExtensionRegistry::Extensions(FileExtensionRegistry::FileCats(FileExtensionRegistry::FC_TerrainSurface))
               .testFlag(extension)) {
        // The raster's box in its own system, which is asked for when it names none.
        TerrainRaster raster;
        std::wstring error;
        if (raster.open(QFileInfo(path).absoluteFilePath().toStdWString(), nullptr, error)) {
            box = raster.extent();
            const std::wstring wkt = raster.coordSysWkt();
            if (box.isValid() && !wkt.empty())
                source = SRSCoordSys::Create(wkt);
        } else {
            KVON_LOG(Log::Warning, "Extent from " << path << ": " << QString::fromStdWString(error));
        }
    } else {
        fdo::DatabaseFdo db;
        if (!db.Connect(path.toStdWString(), nullptr, nullptr, false, true))
            return false;
        if (db.Count() > 0) {
            const int table = 0;
            const std::wstring geometryColumn = db.GeometryColumn(table);
            const std::wstring identity = db.IdentityColumn(table);
            Progress progress(L"Retrieving extent from file...", db.RowCount(table), true, true);
            bool askAboutPolygons = true;
            fdo::Row row;
            db.BeginRead(table);
            while (!geometryColumn.empty() && db.ReadNext(row)) {
                const fdo::Value& id = identity.empty() ? fdo::Value() : row.Get(identity);
                if (!progress.updateValue(id.IsNull() ? 0 : id.AsInt64()))
                    break;
                const QByteArray blob = row.Get(geometryColumn).AsBlob();
                GeometryBuffer geometry;
                if (blob.isEmpty() || !geometry.LoadFromDaz(blob.constData(), size_t(blob.size())))
                    continue;
                box.extend(geometry.GetBBox2d());
                if (askAboutPolygons && geometry.geom_type() == GeometryBuffer::GT_Polygon) {
                    askAboutPolygons = false;
                    QMessageBox question(QMessageBox::Question, tr("Load Extent"),
                                         tr("The specified file contains polygons.\nYou can use the first polygon in "
                                            "the file as the model boundary, or you can use the extents of all the "
                                            "data."),
                                         QMessageBox::NoButton, this);
                    QPushButton* first = question.addButton(tr("Use First Polygon"), QMessageBox::AcceptRole);
                    question.addButton(tr("Use Data Extents"), QMessageBox::RejectRole);
                    question.setDefaultButton(first);
                    question.exec();
                    if (question.clickedButton() == first) {
                        result = geometry;
                        break;
                    }
                }
            }
            db.EndRead();
            if (!geometryColumn.empty()) {
                const std::string wkt = db.CoordSysWkt(table);
                if (!wkt.empty())
                    source = SRSCoordSys::Create(QString::fromStdString(wkt).toStdWString());
            }
        }
    }
    if (!box.isValid())
        return false;
    if (!source) {
        CSPickerWidget picker(this, false);
        if (picker.exec() != QDialog::Accepted)
            return false;
        source = SRSCoordSys::Create(picker.currentCS().toStdWString());
    }
    const bool useGeometry = result.point_count() > 0;
    if (const auto toDb = SRSTransform::Create(source.get(), m_dbCS.get())) {
        if (useGeometry)
            toDb->Transform(result);
        else
            toDb->Transform(box);
    }
    if (useGeometry)
        setRegion(&result, true);
    else if (m_dbCS)
        setExtent(box, true);
    return true;
}

// ---------------------------------------------------------------------------
// In the 3-D view

void CityExtentWidget::setAllowSelectInScene(bool allow, int shapes)
{
    for (QAction* action : m_tbInScene->actions())
        m_tbInScene->removeAction(action);
    if (allow) {
        if (shapes & 8)
            m_tbInScene->addAction(m_bboxAction);
        if (shapes & 2)
            m_tbInScene->addAction(m_rectangleAction);
        if (shapes & 1)
            m_tbInScene->addAction(m_polygonAction);
        if (!m_tbInScene->actions().isEmpty())
            m_tbInScene->setDefaultAction(m_tbInScene->actions().front());
    }
    m_frameInteractive->setVisible(allow);
    m_chbEntireModel->setVisible(allow);
    m_line->setVisible(allow);
    resize(minimumSizeHint());
    m_regionSelector.reset();
    m_selectInSceneAllowed = allow;
}

bool CityExtentWidget::allowSelectInScene() const
{
    KvonApplication* app = KvonApplication::Instance();
    return m_selectInSceneAllowed && app && app->ActiveDocumentView();
}

void CityExtentWidget::setDefaultSelectionType(int shape)
{
    m_tbInScene->setDefaultAction(shape == 1 ? m_polygonAction : shape == 2 ? m_rectangleAction : m_bboxAction);
}

void CityExtentWidget::selectBBox()
{
    startSelection(8);
}

void CityExtentWidget::selectRectangle()
{
    startSelection(2);
}

void CityExtentWidget::selectPolygon()
{
    startSelection(1);
}

void CityExtentWidget::startSelection(int shape)
{
    m_regionSelector = std::make_shared<RegionSelector>(shape);
    interactiveSelection();
}

void CityExtentWidget::interactiveSelection()
{
    if (!m_regionSelector)
        return;
    Q_EMIT startingInteractiveSelection();
    // The selector may be replaced while its loop runs.
    const std::shared_ptr<RegionSelector> selector = m_regionSelector;
    const int result = selector->exec();
    if (result == 1) {
        const std::shared_ptr<GeometryBuffer> picked = selector->region();
        setRegion(picked.get(), true);
        Q_EMIT regionChanged();
    } else if (result == 0) {
        // A fresh selector shows the region as it was.
        const std::shared_ptr<GeometryBuffer> kept = m_region;
        setRegion(kept.get(), false);
    }
    Q_EMIT finishedInteractiveSelection(result == 2);
}

void CityExtentWidget::editRegion()
{
    Q_EMIT startingInteractiveSelection();
    const QAction* chosen = m_tbInScene->defaultAction();
    const int shape = chosen == m_bboxAction ? 8 : chosen == m_rectangleAction ? 2 : 1;
    if (m_regionSelector)
        m_regionSelector->Hide();
    int result = 0;
    {
        GeometryEditor editor(m_region.get(), shape, true, nullptr);
        result = editor.exec();
        if (result == 1) {
            const std::shared_ptr<GeometryBuffer> edited = editor.geometry();
            setRegion(edited.get(), true);
            Q_EMIT regionChanged();
        }
    }
    if (result != 2 && m_regionSelector)
        m_regionSelector->Show();
    Q_EMIT finishedInteractiveSelection(result == 2);
}

} // namespace kvon
