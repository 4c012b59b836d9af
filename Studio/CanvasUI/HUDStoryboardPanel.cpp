/*
 * Plays the user's side of a storyboard player: widget actions go out as commands, and the setters
 * bring the player's state back in. Times are doubles in seconds outside and whole tenths on the
 * slider, converted by hudStoryboardTicks on the way in and by a division by 10 on the way out.
 * The setters for play state, range and time block the widget's signals while they change it, so
 * an update from outside is not taken for user input.
 */
#include "HUDStoryboardPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kvon {

namespace {

// The slider counts tenths of a second.
int hudStoryboardTicks(double seconds)
{
    // NaN and infinity have no meaningful rounded value, so they count as 0.
    if (!std::isfinite(seconds))
        return 0;
    // The limits keep the rounded result within the range of int. 12.34 seconds become 123 ticks.
    return static_cast<int>(std::lround(qBound(-1.0e8, seconds * 10.0, 1.0e8)));
}

} // namespace

HUDStoryboardPanel::HUDStoryboardPanel(FlarexMovie* movie, QWidget* parent)
    : HUDPanel(movie, "StoryboardPlayer.swf", parent)
{
    setTitle(tr("Storyboard"));
    m_storyboards = new QComboBox(content());
    m_storyboards->setObjectName(QStringLiteral("Storyboards"));
    m_storyboards->setToolTip(tr("Change the current Storyboard"));
    contentLayout()->addWidget(m_storyboards);

    auto* row = new QHBoxLayout;
    m_play = new QToolButton(content());
    m_play->setObjectName(QStringLiteral("StoryboardPlay"));
    m_play->setCheckable(true);
    m_play->setText(QStringLiteral("\u25B6"));
    m_play->setToolTip(tr("Play/Pause the current Storyboard"));
    row->addWidget(m_play);
    m_time = new QSlider(Qt::Horizontal, content());
    m_time->setObjectName(QStringLiteral("StoryboardTime"));
    // Stands for 0 to 100 seconds until setRange gives the real limits.
    m_time->setRange(0, 1000);
    row->addWidget(m_time, 1);
    contentLayout()->addLayout(row);

    connect(m_storyboards, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        Dom arguments = Dom::Array();
        arguments.append(m_storyboards->itemText(index).toUtf8().toStdString());
        raiseCommand("ID_Storyboard_Change", arguments);
    });
    // The click has already flipped the checkable button, but the command carries no state.
    // setPlaying later sets the button to what the player really does.
    connect(m_play, &QToolButton::clicked, this, [this] { raiseCommand("ID_Storyboard_Play", Dom::Array()); });
    // Dragging raises nothing until the handle is let go; then 123 ticks are sent as 12.3 seconds.
    connect(m_time, &QSlider::sliderReleased, this, [this] {
        Dom arguments = Dom::Array();
        arguments.append(m_time->value() / 10.0);
        raiseCommand("ID_Storyboard_Control", arguments);
    });
}

HUDStoryboardPanel::~HUDStoryboardPanel() = default;

void HUDStoryboardPanel::setStoryboards(const Dom& names)
{
    m_storyboards->clear();
    if (!names.isArray())
        return;
    for (size_t i = 0; i < names.size(); ++i) {
        const QString name = names[i].isString() ? QString::fromStdString(names[i].asString()) : QString();
        // The current storyboard comes first and may appear again in its usual place: ["B", "A",
        // "B"] lists "B" and "A". The combo box makes the first entry added to an empty list its
        // current one, so "B" is chosen.
        if (!name.isEmpty() && m_storyboards->findText(name) < 0)
            m_storyboards->addItem(name);
    }
}

void HUDStoryboardPanel::setPlaying(bool playing)
{
    // setChecked does not emit clicked, but it does emit toggled, which the blocker holds back.
    const QSignalBlocker blocker(m_play);
    m_play->setChecked(playing);
    m_play->setText(playing ? QStringLiteral("\u275A\u275A") : QStringLiteral("\u25B6"));
}

void HUDStoryboardPanel::setRange(double minimum, double maximum, double value)
{
    const int low = hudStoryboardTicks(minimum);
    // A maximum below the minimum collapses the range to one point: 5 and 2 seconds give 50 to 50.
    const int high = qMax(low, hudStoryboardTicks(maximum));
    const QSignalBlocker blocker(m_time);
    m_time->setRange(low, high);
    // Must follow setRange, since the slider clamps a value to the range it has at that moment.
    m_time->setValue(hudStoryboardTicks(value));
}

void HUDStoryboardPanel::setTime(double time)
{
    // While the user drags the handle, playback must not pull it away; the time is taken again
    // after the release.
    if (m_time->isSliderDown())
        return;
    const QSignalBlocker blocker(m_time);
    m_time->setValue(hudStoryboardTicks(time));
}

} // namespace kvon
