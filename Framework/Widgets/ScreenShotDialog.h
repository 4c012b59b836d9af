#pragma once

// The "Camera Snapshot" dialog and the screenshot entry points: the view's
// scene drawn again off screen at the asked size and written with Qt's image
// writers, the format taken from the file's extension. The remembered
// choices are kept for the whole process across dialogs; every new document
// resets them.
//
// Main thread only (the off-screen drawing needs the GUI thread).

#include <UIPlatform/Qt/StylizedDialog.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace Ui {
class ScreenShotDialogClass;
}

namespace kvon {

class BrivoView;
class KvonView;

class ScreenShotDialog : public StylizedDialog {
    Q_OBJECT

public:
    explicit ScreenShotDialog(QWidget* parent = nullptr);
    ~ScreenShotDialog() override;

    QString getFileName() const;
    void setFileName(const QString& fileName);
    uint64_t getWidth() const;
    uint64_t getHeight() const;
    bool isSetResolution() const;

    // Back to the defaults: 800 x 600, set resolution, keep aspect, no
    // recent folder.
    static void ResetDefaultValues();

    static uint64_t Width();
    static uint64_t Height();
    static bool SetResolution();
    static bool KeepAspect();
    static QString RecentShotDir();
    // What an accepted dialog remembers.
    static void Remember(uint64_t width, uint64_t height, bool setResolution, bool keepAspect,
                         const QString& recentShotDir);

    // A free "snapshot.jpg" / "snapshot (n).jpg" name in the folder.
    static QString SuggestedName(const QString& folder);
    // Whether width x height pixels of four bytes stay below 2 GiB; warns
    // otherwise when `showMessage` is set.
    static bool CheckImageSize(uint64_t width, uint64_t height, bool showMessage, QWidget* parent);

    // Asks for a file and a size, then saves the picture.
    static void SaveScreenShot(BrivoView* view);
    // Draws the view at that size into the file without asking; true when
    // the file was written. Unless silent, failures are shown in a message.
    static bool SaveScreenShotNoUI(BrivoView* view, int width, int height, const QString& path, bool silent);
    // The model's "Thumbnail.png" (337 x 337) in its data folder; unless
    // `force`, an existing one stays.
    static void UpdateProjectThumbnail(KvonView* view, bool force);

protected Q_SLOTS:
    void chooseFileName();
    void fileNameChanged();
    void updateUI();
    void checkAccept();
    void widthChanged(int width);
    void heightChanged(int height);

private:
    // Into the model's own folder (`modelFolder` not empty) the file goes
    // through the side-file layer, which never writes through a link.
    static bool saveScreenShot(BrivoView* view, int width, int height, const QString& path, bool silent,
                               const QString& modelFolder);
    std::shared_ptr<Ui::ScreenShotDialogClass> m_ui;
    double m_aspectRatio = 1.0;
    bool m_nameTyped = false;

    static uint64_t s_Width;
    static uint64_t s_Heigth;
    static bool s_SetResolution;
    static bool s_KeepAspect;
    static QString s_RecentShotDir;
};

} // namespace kvon
