#pragma once

// The account button of the utility bar: the user's picture in a circle
// with an invisible open button laid over it, and the user's name. A click
// anywhere on it, name included, acts as a click of the open button.
//
// Main thread only.

#include <Oriv_Platform/Math/BBox.h>

#include <QPixmap>
#include <QWidget>

#include <string>

class QFrame;
class QLabel;
class QPushButton;

namespace kvon::uiplatform {

class UtilityBarProfileButtonQWidget : public QWidget {
    Q_OBJECT

public:
    explicit UtilityBarProfileButtonQWidget(QWidget* parent = nullptr);
    ~UtilityBarProfileButtonQWidget() override;

    // The open button ("profileOpenBtn").
    QPushButton* clickObject() const { return m_profileOpenBtn; }
    // The name always; the picture only when it is not null.
    void setActiveUser(QPixmap picture, const std::string& name);
    // Horizontal centre of the open button within the picture frame.
    int getAnchorOffset() const;
    BBox<2, int> getClickObjectBounds() const;
    void updateStyleSheetState(const char* name, bool value);

    // The picture drawn into the ellipse inscribed in `size`.
    static QPixmap generateRoundImage(const QPixmap& picture, const QSize& size);

Q_SIGNALS:
    void clicked(bool checked = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_pressed = false;
    QFrame* m_imageFrame = nullptr;
    QPushButton* m_profileImage = nullptr;
    QPushButton* m_imageOverlap = nullptr;
    QPushButton* m_profileOpenBtn = nullptr;
    QLabel* m_profileName = nullptr;
};

} // namespace kvon::uiplatform
