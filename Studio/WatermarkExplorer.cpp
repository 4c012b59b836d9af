#include <Studio/WatermarkExplorer.h>

#include "ui_WatermarkExplorer.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Model/WatermarkUi.h>
#include <Framework/Model/WatermarksUi.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_UiComponents/WatermarkInfoStrings.h>
#include <UIPlatform/Qt/ImageConversion.h>

#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// Nearest whole percent, halves up, as the panel has always shown it.
int watermarkPercent(float fraction)
{
    return static_cast<int>(std::floor(fraction * 100.0f + 0.5f));
}

} // namespace

WatermarkExplorer::WatermarkExplorer(WatermarksUi* watermarks, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), ui(std::make_shared<Ui::WatermarkExplorer>())
{
    ui->setupUi(this);
    ui->leImageLocation->setEnabled(false);
    ui->bttDelete->setEnabled(false);
    for (int anchor = 0; anchor <= 8; ++anchor)
        ui->cbAnchor->addItem(WatermarkInfoStrings::Translate(anchor), anchor);
    // Characters that cannot stand in a file name.
    ui->leName->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^/?*:;{}\\\\<>\\|\"]+")), ui->leName));

    connect(ui->slTransparency, &QSlider::valueChanged, ui->sbTransparency, &QSpinBox::setValue);
    connect(ui->sbTransparency, QOverload<int>::of(&QSpinBox::valueChanged), ui->slTransparency,
            &QSlider::setValue);

    connect(ui->bttBrowse, &QPushButton::pressed, this, &WatermarkExplorer::browseImage);
    connect(ui->bttNew, &QToolButton::pressed, this, &WatermarkExplorer::newWatermark);
    connect(ui->bttDelete, &QToolButton::pressed, this, &WatermarkExplorer::deleteWatermark);
    connect(ui->lwWatermarks, &QListWidget::itemSelectionChanged, this,
            &WatermarkExplorer::updateWatemarkPropertyWidgets);
    connect(ui->lwWatermarks, &QListWidget::itemChanged, this, &WatermarkExplorer::onListItemChanged);
    connect(ui->lwWatermarks, &QListWidget::currentItemChanged, this, &WatermarkExplorer::onCurrentItemChanged);
    connect(ui->leName, &QLineEdit::editingFinished, this, &WatermarkExplorer::onNameChange);
    connect(ui->leImageLocation, &QLineEdit::editingFinished, this, &WatermarkExplorer::onSrcImageChange);
    connect(ui->slTransparency, &QSlider::sliderReleased, this, &WatermarkExplorer::onTransparencyChange);
    connect(ui->sbTransparency, &QSpinBox::editingFinished, this, &WatermarkExplorer::onTransparencyChange);
    connect(ui->cbAnchor, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &WatermarkExplorer::onAnchorChange);
    connect(ui->sbScale, &QSpinBox::editingFinished, this, &WatermarkExplorer::onScaleChange);
    connect(ui->sbOffsetX, &QSpinBox::editingFinished, this, &WatermarkExplorer::onOffsetChange);
    connect(ui->sbOffsetY, &QSpinBox::editingFinished, this, &WatermarkExplorer::onOffsetChange);

    ui->leName->installEventFilter(this);
    connectWatermarkSignals(watermarks);
    if (KvonApplication* app = KvonApplication::Instance())
        connect(app, &KvonApplication::DocumentActivated, this, &WatermarkExplorer::onDocumentActivated);
}

WatermarkExplorer::~WatermarkExplorer() = default;

WatermarksUi* WatermarkExplorer::watermarks() const
{
    return m_watermarks;
}

WatermarkUi* WatermarkExplorer::currentWatermark() const
{
    return m_current;
}

void WatermarkExplorer::connectWatermarkSignals(WatermarksUi* watermarks)
{
    m_watermarks = watermarks;
    if (watermarks) {
        connect(watermarks, &WatermarksUi::watermarkAdded, this, &WatermarkExplorer::onWatermarkAdded,
                Qt::UniqueConnection);
        connect(watermarks, &WatermarksUi::watermarkRemoved, this, &WatermarkExplorer::onWatermarkRemoved,
                Qt::UniqueConnection);
        connect(watermarks, &WatermarksUi::watermarkRenamed, this, &WatermarkExplorer::onWatermarkRenamed,
                Qt::UniqueConnection);
        connect(watermarks, &WatermarksUi::watermarksReset, this, &WatermarkExplorer::onWatermarksReset,
                Qt::UniqueConnection);
    }
    onWatermarksReset();
}

bool WatermarkExplorer::eventFilter(QObject* watched, QEvent* event)
{
    // The validator keeps an empty text from finishing the edit.
    if (watched == ui->leName && event->type() == QEvent::FocusOut && ui->leName->text().isEmpty())
        onNameChange();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Edits of the current watermark

void WatermarkExplorer::onNameChange()
{
    if (!m_current)
        return;
    if (ui->leName->text().trimmed().isEmpty()) {
        QMessageBox::warning(this, tr("Edit Watermark"), tr("The name must not be empty."));
        const QSignalBlocker blocker(ui->leName);
        ui->leName->setText(m_current->name());
        return;
    }
    m_current->setName(ui->leName->text(), true);
}

void WatermarkExplorer::onTransparencyChange()
{
    if (m_current)
        m_current->setOpacity(static_cast<float>(1.0 - ui->sbTransparency->value() * 0.01), true);
}

void WatermarkExplorer::onAnchorChange()
{
    if (m_current)
        m_current->setImageAnchor(ui->cbAnchor->currentData().toInt(), true);
}

void WatermarkExplorer::onScaleChange()
{
    if (!m_current)
        return;
    const float scale = static_cast<float>(ui->sbScale->value() * 0.01);
    m_current->setSize(Vec2f(scale, scale), true);
}

void WatermarkExplorer::onOffsetChange()
{
    if (m_current)
        m_current->setPosition(Vec2f(static_cast<float>(ui->sbOffsetX->value() * 0.01),
                                     static_cast<float>(ui->sbOffsetY->value() * 0.01)),
                               true);
}

void WatermarkExplorer::onSrcImageChange()
{
    if (!m_current)
        return;
    const QString path = ui->leImageLocation->text();
    if (m_current->setSourceUri(path, true))
        return;
    QMessageBox::warning(this, tr("Edit Watermark"),
                         tr("The chosen file<br>'%1'<br>is not a valid image. <br>Open the log window for details.")
                             .arg(path.toHtmlEscaped()));
    if (m_current) {
        const QSignalBlocker blocker(ui->leImageLocation);
        ui->leImageLocation->setText(m_current->sourceUri());
    }
}

void WatermarkExplorer::browseImage()
{
    if (chooseImageFile())
        onSrcImageChange();
}

bool WatermarkExplorer::chooseImageFile()
{
    const std::wstring current = ui->leImageLocation->text().toStdWString();
    const QString folder = File::IsFile(current) ? QString::fromStdWString(File::AbsoluteDir(current)) : QString();
    const QString filter = tr("Image Files") + QStringLiteral(" (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.dds)")
                           + QStringLiteral(";;") + tr("All Files") + QStringLiteral(" (*.*)");
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Choose Watermark Image to Import"), folder, filter);
    if (chosen.isEmpty())
        return false;
    ui->leImageLocation->setText(chosen);
    return true;
}

// ---------------------------------------------------------------------------
// Adding and deleting

void WatermarkExplorer::newWatermark()
{
    if (!m_watermarks)
        return;
    bool chosen = false;
    {
        const QSignalBlocker blocker(ui->leImageLocation);
        chosen = chooseImageFile();
    }
    if (!chosen || !m_watermarks)
        return;
    const QString path = ui->leImageLocation->text();
    if (m_watermarks->createAndAddWatermark(path, true))
        return;
    QMessageBox::warning(this, tr("Add New Watermark"),
                         tr("The chosen file<br>'%1'<br>is not a valid image.<br>Please select a new one.")
                             .arg(path.toHtmlEscaped()));
    ui->lwWatermarks->clearSelection();
    clearPropertyWidgets();
}

void WatermarkExplorer::deleteWatermark()
{
    if (!m_watermarks)
        return;
    const QList<QListWidgetItem*> selected = ui->lwWatermarks->selectedItems();
    if (selected.isEmpty())
        return;
    QStringList names;
    for (const QListWidgetItem* item : selected)
        names << item->text();
    for (const QString& name : names) {
        if (m_current && m_current->name() == name)
            setCurrentWatermark(nullptr);
        if (m_watermarks)
            m_watermarks->deleteWatermark(name, false);
    }
    // One undo step for the whole selection.
    if (m_watermarks)
        m_watermarks->commitDelete();
}

// ---------------------------------------------------------------------------
// The list and the property widgets

void WatermarkExplorer::blockWidgetSignals(bool block)
{
    for (QObject* widget : std::initializer_list<QObject*>{
             ui->lwWatermarks, ui->leName, ui->leImageLocation, ui->sbTransparency, ui->slTransparency, ui->cbAnchor,
             ui->sbOffsetX, ui->sbOffsetY, ui->sbScale})
        widget->blockSignals(block);
}

void WatermarkExplorer::setCurrentWatermark(WatermarkUi* watermark)
{
    if (m_current)
        disconnect(m_current, &WatermarkUi::watermarkChanged, this, &WatermarkExplorer::onWatermarkChanged);
    m_current = watermark;
}

QListWidgetItem* WatermarkExplorer::findItem(const QString& name) const
{
    const QList<QListWidgetItem*> found = ui->lwWatermarks->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void WatermarkExplorer::onWatermarksReset()
{
    setCurrentWatermark(nullptr);
    {
        const QSignalBlocker blocker(ui->lwWatermarks);
        ui->lwWatermarks->clear();
    }
    setEnabled(m_watermarks != nullptr);
    if (!m_watermarks)
        return;

    blockWidgetSignals(true);
    QStringList names;
    m_watermarks->getNames(names);
    for (const QString& name : names) {
        const WatermarkUi* watermark = (*m_watermarks)[name];
        auto* item = new QListWidgetItem(name, ui->lwWatermarks);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(watermark && watermark->visible() ? Qt::Checked : Qt::Unchecked);
        if (watermark && watermark->selected()) {
            item->setSelected(true);
            ui->lwWatermarks->setCurrentItem(item);
        }
    }
    blockWidgetSignals(false);

    if (ui->lwWatermarks->selectedItems().isEmpty())
        clearPropertyWidgets();
    else
        updateWatemarkPropertyWidgets();
}

void WatermarkExplorer::onCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* /*previous*/)
{
    if (!m_watermarks)
        return;
    // Remembered by the watermarks so that a switch of documents keeps it.
    QStringList names;
    m_watermarks->getNames(names);
    for (const QString& name : names)
        if (WatermarkUi* watermark = (*m_watermarks)[name])
            watermark->setSelected(current && current->text() == name);
}

void WatermarkExplorer::updateWatemarkPropertyWidgets()
{
    const QList<QListWidgetItem*> selected = ui->lwWatermarks->selectedItems();
    setCurrentWatermark(m_watermarks && !selected.isEmpty() ? (*m_watermarks)[selected.first()->text()] : nullptr);
    ui->bttDelete->setEnabled(m_current != nullptr);
    ui->gbProperties->setEnabled(m_current != nullptr);
    fillPropertyWidgets();
    updatePreview();
}

void WatermarkExplorer::fillPropertyWidgets()
{
    if (!m_current) {
        clearPropertyWidgets();
        return;
    }
    blockWidgetSignals(true);
    ui->leName->setText(m_current->name());
    ui->leImageLocation->setText(m_current->sourceUri());
    const int transparency = 100 - watermarkPercent(m_current->opacity());
    ui->sbTransparency->setValue(transparency);
    ui->slTransparency->setValue(transparency);
    ui->cbAnchor->setCurrentIndex(m_current->imageAnchor());
    ui->sbScale->setValue(watermarkPercent(m_current->size().x));
    ui->sbOffsetX->setValue(watermarkPercent(m_current->position().x));
    ui->sbOffsetY->setValue(watermarkPercent(m_current->position().y));
    blockWidgetSignals(false);
    ui->gbProperties->setEnabled(true);
    connect(m_current, &WatermarkUi::watermarkChanged, this, &WatermarkExplorer::onWatermarkChanged,
            Qt::UniqueConnection);
}

void WatermarkExplorer::clearPropertyWidgets()
{
    blockWidgetSignals(true);
    ui->leName->clear();
    ui->leImageLocation->clear();
    ui->sbTransparency->setValue(0);
    ui->slTransparency->setValue(0);
    ui->cbAnchor->setCurrentIndex(0);
    ui->sbScale->setValue(0);
    ui->sbOffsetX->setValue(0);
    ui->sbOffsetY->setValue(0);
    blockWidgetSignals(false);
    ui->gbProperties->setEnabled(false);
}

void WatermarkExplorer::updatePreview()
{
    if (!m_current) {
        ui->lbPreviewImage->setEnabled(false);
        ui->lbPreviewImage->setPixmap(QPixmap());
        return;
    }
    ui->lbPreviewImage->setEnabled(true);
    const std::shared_ptr<const IImage> image = m_current->image();
    QPixmap pixmap = ImageConversion::ConvertToQPixmap(image.get());
    const int previewWidth = 250;
    const int previewHeight = 120;
    // The whole-number ratio of the preview box.
    if (pixmap.width() > (previewWidth / previewHeight) * pixmap.height())
        pixmap = pixmap.scaledToWidth(previewWidth, Qt::FastTransformation);
    else if (!pixmap.isNull())
        pixmap = pixmap.scaledToHeight(previewHeight, Qt::FastTransformation);
    ui->lbPreviewImage->setPixmap(pixmap);
    ui->lbPreviewImage->resize(pixmap.size());
    ui->lbPreviewImage->show();
}

void WatermarkExplorer::onListItemChanged(QListWidgetItem* item)
{
    if (!m_watermarks || !item)
        return;
    if (WatermarkUi* watermark = (*m_watermarks)[item->text()])
        watermark->setVisible(item->checkState() == Qt::Checked, true);
}

// ---------------------------------------------------------------------------
// Following the watermarks

void WatermarkExplorer::onWatermarkAdded(const QString& name)
{
    if (!m_watermarks)
        return;
    WatermarkUi* watermark = (*m_watermarks)[name];
    QListWidgetItem* item = nullptr;
    {
        const QSignalBlocker blocker(ui->lwWatermarks);
        item = new QListWidgetItem(name, ui->lwWatermarks);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    }
    // Unchanged visibility: the watermark adds no undo step.
    item->setCheckState(watermark && watermark->visible() ? Qt::Checked : Qt::Unchecked);
    ui->lwWatermarks->setCurrentItem(item);
    if (watermark)
        watermark->setSelected(true);
}

void WatermarkExplorer::onWatermarkRemoved(const QString& name)
{
    const QList<QListWidgetItem*> found = ui->lwWatermarks->findItems(name, Qt::MatchExactly);
    if (found.size() != 1)
        return;
    const int row = ui->lwWatermarks->row(found.first());
    const bool wasCurrent = row == ui->lwWatermarks->currentRow();
    if (wasCurrent)
        setCurrentWatermark(nullptr);
    delete found.first();
    if (wasCurrent && ui->lwWatermarks->count() > 0)
        ui->lwWatermarks->setCurrentRow(std::min(row, ui->lwWatermarks->count() - 1));
}

void WatermarkExplorer::onWatermarkRenamed(const QString& newName, const QString& oldName)
{
    if (m_current && m_current->name() == newName) {
        const QSignalBlocker blocker(ui->leName);
        ui->leName->setText(newName);
    }
    if (QListWidgetItem* item = findItem(oldName)) {
        const QSignalBlocker blocker(ui->lwWatermarks);
        item->setText(newName);
    }
}

void WatermarkExplorer::onWatermarkChanged(const QString& name)
{
    const QList<QListWidgetItem*> selected = ui->lwWatermarks->selectedItems();
    const WatermarkUi* watermark = m_watermarks && !selected.isEmpty() ? (*m_watermarks)[selected.first()->text()]
                                                                        : nullptr;
    if (!watermark)
        return;
    blockWidgetSignals(true);
    ui->leImageLocation->setText(watermark->sourceUri());
    ui->cbAnchor->setCurrentIndex(watermark->imageAnchor());
    ui->sbOffsetX->setValue(watermarkPercent(watermark->position().x));
    ui->sbOffsetY->setValue(watermarkPercent(watermark->position().y));
    ui->sbScale->setValue(watermarkPercent(watermark->size().x));
    const int transparency = 100 - watermarkPercent(watermark->opacity());
    ui->sbTransparency->setValue(transparency);
    ui->slTransparency->setValue(transparency);
    if (QListWidgetItem* item = findItem(name))
        if (const WatermarkUi* changed = (*m_watermarks)[name])
            item->setCheckState(changed->visible() ? Qt::Checked : Qt::Unchecked);
    blockWidgetSignals(false);
    updatePreview();
}

void WatermarkExplorer::onDocumentActivated(KvonView* view)
{
    connectWatermarkSignals(view ? view->GetWatermarks() : nullptr);
}

} // namespace kvon
