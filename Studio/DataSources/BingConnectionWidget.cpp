#include "BingConnectionWidget.h"

#include "ui_BingConnectionWidget.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/RasterDataImportConfig.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>

#include <QCoreApplication>

namespace kvon {

namespace {

// The level of Web Mercator 256-pixel tiles whose pixel the user sees first.
constexpr int kBingDefaultTileLevel = 17;

// The table of the imagery's terrain textures: the model's first texture class.
std::wstring bingTextureTable(const api::CoreModel* model)
{
    const Database* db = model ? model->Db() : nullptr;
    if (!db)
        return std::wstring();
    const std::vector<ClassID> classes = db->GetClassIDs(ClassType_TerrainTexture);
    return classes.empty() ? std::wstring() : db->GetDBClassName(classes.front());
}

} // namespace

BingConnectionWidget::BingConnectionWidget(const QString& name, api::CoreModel* model, QWidget* parent)
    : ConnectionWidget(name, model, parent)
    , m_ui(std::make_shared<Ui::BingConnectionWidget>())
{
    m_ui->setupUi(this);
    // The form's own combo box is editable by construction; this one picks only.
    m_ui->boxTileLevel->setEditable(false);
    std::wstring initial = tr("imagery").toStdWString();
    if (model)
        model->MakeDataSourceNamesUnique(initial);
    m_ui->lineEditName->setText(QString::fromStdWString(initial));
    connect(m_ui->lineEditName, &QLineEdit::textChanged, this, &BingConnectionWidget::onNameChanged);
    QMap<int, QString> levels;
    fillTileLevels(levels);
    for (auto it = levels.cbegin(); it != levels.cend(); ++it)
        m_ui->boxTileLevel->addItem(it.value(), it.key());
    m_ui->boxTileLevel->setCurrentIndex(m_ui->boxTileLevel->findData(kBingDefaultTileLevel));
    m_ui->boxTileLevel->setMaxVisibleItems(m_ui->boxTileLevel->count());
}

BingConnectionWidget::~BingConnectionWidget() = default;

bool BingConnectionWidget::isReadyForConnect() const
{
    return !m_ui->lineEditName->text().trimmed().isEmpty();
}

bool BingConnectionWidget::connectToSource(const Sink& sink)
{
    auto config = std::make_shared<api::RasterDataImportConfig>(model());
    config->name = m_ui->lineEditName->text().trimmed().toStdWString();
    config->targetClassName = bingTextureTable(model());
    config->srcCS = SRSCoordSys::Create(L"EPSG:3857");
    config->connectionString = api::RasterDataImportConfig::BingConnectionString();
    config->colorChannels = 3;
    config->tileLevel = m_ui->boxTileLevel->currentData(Qt::UserRole).toInt();
    if (sink)
        sink(config);
    return true;
}

QString BingConnectionWidget::sourceName() const
{
    return tr("Bing Raster");
}

void BingConnectionWidget::fillTileLevels(QMap<int, QString>& levels)
{
    // Fixed texts, so that translations see them whole.
    static const char* const texts[19] = {
        QT_TRANSLATE_NOOP("StudioApp", "1 @ ground resolution of 78,271.5170 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "2 @ ground resolution of 39,135.7585 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "3 @ ground resolution of 19,567.8792 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "4 @ ground resolution of 9,783.9396 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "5 @ ground resolution of 4,891.9698 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "6 @ ground resolution of 2,445.9849 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "7 @ ground resolution of 1,222.9925 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "8 @ ground resolution of 611.4962 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "9 @ ground resolution of 305.7481 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "10 @ ground resolution of 152.8741 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "11 @ ground resolution of 76.4370 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "12 @ ground resolution of 38.2185 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "13 @ ground resolution of 19.1093 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "14 @ ground resolution of 9.5546 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "15 @ ground resolution of 4.7773 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "16 @ ground resolution of 2.3887 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "17 @ ground resolution of 1.1943 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "18 @ ground resolution of 0.5972 m/pxl"),
        QT_TRANSLATE_NOOP("StudioApp", "19 @ ground resolution of 0.2986 m/pxl"),
    };
    for (int level = 1; level <= 19; ++level)
        levels.insert(level, QCoreApplication::translate("StudioApp", texts[level - 1]));
}

void BingConnectionWidget::onNameChanged(const QString&)
{
    Q_EMIT readyForConnectChanged();
}

} // namespace kvon
