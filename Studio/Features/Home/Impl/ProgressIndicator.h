#pragma once

// The small animation that takes the refresh button's place on the home
// screen while the user's model list is being reset. The style sheet picks
// the animation through the Qt property "progressIconName".

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QMovie;

namespace kvon {

class ProgressIndicatorQWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString progressIconName READ progressIconName WRITE setProgressIconName)

public:
    explicit ProgressIndicatorQWidget(QWidget* parent = nullptr);
    ~ProgressIndicatorQWidget() override;

    // The full path built by the last write, not the name written.
    QString progressIconName() const { return m_progressIconName; }
    // Plays "ui/images/<name>" of the UI resource folder on the label.
    void setProgressIconName(const QString& name);

    QLabel* imageLabel() const { return m_image; }
    QMovie* movie() const { return m_movie.get(); }

private:
    QLabel* m_image = nullptr;
    std::unique_ptr<QMovie> m_movie;
    QString m_progressIconName;
};

class ProgressIndicator : public uiplatform::qt::QtHostWidget {
public:
    explicit ProgressIndicator(const std::wstring& styleSheet = L"home/ProgressIndicator.qss");
    ~ProgressIndicator() override;

    void show();
    void hide();

    std::string getType() const override;
};

} // namespace kvon
