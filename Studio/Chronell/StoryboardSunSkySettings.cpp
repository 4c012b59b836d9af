#include "StoryboardSunSkySettings.h"

#include <Oriv_Chronell/StoryboardQt.h>

#include <QLabel>
#include <QVBoxLayout>

namespace kvon {

StoryboardSunSkySettings::StoryboardSunSkySettings(QWidget* parent) : QWidget(parent), m_title(new QLabel(this))
{
    setObjectName(QStringLiteral("StoryboardSunSkySettings"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addStretch(1);
    setStoryboard(nullptr);
}

StoryboardSunSkySettings::~StoryboardSunSkySettings() = default;

void StoryboardSunSkySettings::setStoryboard(StoryboardQt* storyboard)
{
    m_storyboard = storyboard;
    m_title->setText(storyboard ? tr("Sun && Sky of %1").arg(QString::fromStdString(storyboard->name))
                                : tr("No storyboard"));
}

StoryboardQt* StoryboardSunSkySettings::storyboard() const
{
    return m_storyboard;
}

} // namespace kvon
