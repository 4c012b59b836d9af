#pragma once

// The sun and sky of one storyboard, shown in the storyboard dock's details.

#include <Oriv_Chronell/StoryboardQt.h>

#include <QPointer>
#include <QWidget>

class QLabel;

namespace kvon {

class StoryboardQt;

class StoryboardSunSkySettings : public QWidget {
    Q_OBJECT

public:
    explicit StoryboardSunSkySettings(QWidget* parent = nullptr);
    ~StoryboardSunSkySettings() override;

    void setStoryboard(StoryboardQt* storyboard);
    StoryboardQt* storyboard() const;

private:
    QPointer<StoryboardQt> m_storyboard;
    QLabel* m_title;
};

} // namespace kvon
