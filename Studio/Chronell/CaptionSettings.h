#pragma once

// The details of a caption: its text, where it stands, its font size and
// colour, how long it fades in and out, and when it shows.

#include "StoryboardItemSettings.h"

#include <QColor>

class QComboBox;
class QDoubleSpinBox;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace kvon {

class CaptionAnimation;

class CaptionSettings : public StoryboardItemSettings {
    Q_OBJECT

public:
    explicit CaptionSettings(TimelineView* view, QWidget* parent = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags());
    ~CaptionSettings() override;

    QColor captionColor() const { return m_color; }

public Q_SLOTS:
    // The colour button's choice, as one edit.
    void setCaptionColor(const QColor& color);

protected:
    // For the title's editor, which edits items of its own type.
    CaptionSettings(int itemType, TimelineView* view, QWidget* parent, Qt::WindowFlags flags);
    void showItem(StoryboardItem* item) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CaptionAnimation* caption() const;
    void onTextEdited();
    void onLookEdited(bool finished);
    void chooseColor();
    void showColor();

    QPlainTextEdit* m_text;
    QComboBox* m_anchor;
    QDoubleSpinBox* m_offsetX;
    QDoubleSpinBox* m_offsetY;
    QSpinBox* m_fontSize;
    QToolButton* m_colorButton;
    QDoubleSpinBox* m_fade;
    QColor m_color = Qt::white;
};

} // namespace kvon
