#pragma once

// The watermark panel: lists the watermarks of the active view and edits the
// selected one. It keeps no watermark data: every edit goes to the view's
// WatermarksUi or WatermarkUi, which write the files and add the undo steps,
// and the panel follows their signals. It rebinds itself on each document
// activation.
//
// Main thread only.

#include <QPointer>
#include <QWidget>

#include <memory>

class QListWidgetItem;

namespace Ui {
class WatermarkExplorer;
}

namespace kvon {

class KvonView;
class WatermarksUi;
class WatermarkUi;

class WatermarkExplorer : public QWidget {
    Q_OBJECT

public:
    explicit WatermarkExplorer(WatermarksUi* watermarks, QWidget* parent = nullptr,
                               Qt::WindowFlags flags = Qt::WindowFlags());
    ~WatermarkExplorer() override;

    // Binds to `watermarks` (null: none) and lists them.
    void connectWatermarkSignals(WatermarksUi* watermarks);

    WatermarksUi* watermarks() const;
    WatermarkUi* currentWatermark() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void onNameChange();
    void onTransparencyChange();
    void onAnchorChange();
    void onScaleChange();
    void onOffsetChange();
    void onSrcImageChange();
    void browseImage();
    void newWatermark();
    void deleteWatermark();
    void updateWatemarkPropertyWidgets();
    void onListItemChanged(QListWidgetItem* item);
    void onCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void onWatermarkAdded(const QString& name);
    void onWatermarkRemoved(const QString& name);
    void onWatermarkRenamed(const QString& newName, const QString& oldName);
    void onWatermarkChanged(const QString& name);
    void onWatermarksReset();
    void onDocumentActivated(kvon::KvonView* view);

private:
    // Blocks or unblocks the signals of the list and the property widgets.
    void blockWidgetSignals(bool block);
    void fillPropertyWidgets();
    void clearPropertyWidgets();
    void updatePreview();
    // Runs the picture chooser; true when a file was chosen (it is then in
    // the image location field).
    bool chooseImageFile();
    void setCurrentWatermark(WatermarkUi* watermark);
    QListWidgetItem* findItem(const QString& name) const;

    std::shared_ptr<Ui::WatermarkExplorer> ui;
    QPointer<WatermarksUi> m_watermarks;
    QPointer<WatermarkUi> m_current;
};

} // namespace kvon
