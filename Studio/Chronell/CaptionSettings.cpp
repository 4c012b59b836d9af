#include "CaptionSettings.h"

#include <Oriv_Chronell/CaptionAnimation.h>
#include <Oriv_Chronell/StoryboardItem.h>
#include <Oriv_UiComponents/WatermarkInfoStrings.h>

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QIcon>
#include <QFormLayout>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

QDoubleSpinBox* captionPercent(QWidget* parent, const char* name)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(-100.0, 100.0);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" %"));
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

CaptionSettings::CaptionSettings(TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : CaptionSettings(StoryboardItem::Caption, view, parent, flags)
{
}

CaptionSettings::CaptionSettings(int itemType, TimelineView* view, QWidget* parent, Qt::WindowFlags flags)
    : StoryboardItemSettings(itemType, view, parent, flags), m_text(new QPlainTextEdit(this)),
      m_anchor(new QComboBox(this)), m_offsetX(captionPercent(this, "sbCaptionOffsetX")),
      m_offsetY(captionPercent(this, "sbCaptionOffsetY")), m_fontSize(new QSpinBox(this)),
      m_colorButton(new QToolButton(this)), m_fade(new QDoubleSpinBox(this))
{
    m_text->setObjectName(QStringLiteral("teCaptionText"));
    m_text->setTabChangesFocus(true);
    m_text->installEventFilter(this);
    m_anchor->setObjectName(QStringLiteral("cbCaptionAnchor"));
    for (int anchor = 0; anchor <= 8; ++anchor)
        m_anchor->addItem(WatermarkInfoStrings::Translate(anchor), anchor);
    m_fontSize->setObjectName(QStringLiteral("sbCaptionFontSize"));
    m_fontSize->setRange(1, 1000);
    m_fontSize->setSuffix(tr(" px"));
    m_fontSize->setToolTip(tr("Font size on a view 1080 pixels high; scaled with the view"));
    m_fontSize->setKeyboardTracking(false);
    m_colorButton->setObjectName(QStringLiteral("tbCaptionColor"));
    m_colorButton->setToolTip(tr("Caption colour"));
    m_fade->setObjectName(QStringLiteral("sbCaptionFade"));
    m_fade->setRange(0.0, 3600.0);
    m_fade->setDecimals(2);
    m_fade->setSuffix(tr(" s"));
    m_fade->setKeyboardTracking(false);

    QFormLayout* form = formLayout();
    form->addRow(tr("Text"), m_text);
    form->addRow(tr("Position"), m_anchor);
    form->addRow(tr("Horizontal offset"), m_offsetX);
    form->addRow(tr("Vertical offset"), m_offsetY);
    form->addRow(tr("Font size"), m_fontSize);
    form->addRow(tr("Colour"), m_colorButton);
    form->addRow(tr("Fade in and out"), m_fade);
    addTimingRows();

    connect(m_text, &QPlainTextEdit::textChanged, this, &CaptionSettings::onTextEdited);
    connect(m_anchor, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onLookEdited(true); });
    for (QDoubleSpinBox* box : {m_offsetX, m_offsetY, m_fade}) {
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] { onLookEdited(false); });
        connect(box, &QDoubleSpinBox::editingFinished, this, &CaptionSettings::finishEdit);
    }
    connect(m_fontSize, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { onLookEdited(false); });
    connect(m_fontSize, &QSpinBox::editingFinished, this, &CaptionSettings::finishEdit);
    connect(m_colorButton, &QToolButton::clicked, this, &CaptionSettings::chooseColor);
    showCurrentItem();
}

CaptionSettings::~CaptionSettings() = default;

CaptionAnimation* CaptionSettings::caption() const
{
    return dynamic_cast<CaptionAnimation*>(currentItem());
}

void CaptionSettings::showItem(StoryboardItem* item)
{
    StoryboardItemSettings::showItem(item);
    auto* shown = dynamic_cast<CaptionAnimation*>(item);
    const TextContent content = shown ? shown->getContent() : TextContent();
    const QString text = QString::fromStdString(content.text);
    // Typing is not interrupted by its own echo.
    if (m_text->toPlainText() != text)
        m_text->setPlainText(text);
    m_anchor->setCurrentIndex(std::clamp(content.anchor, 0, 8));
    m_offsetX->setValue(content.position[0] * 100.0);
    m_offsetY->setValue(content.position[1] * 100.0);
    m_fontSize->setValue(content.fontPixels);
    m_color = QColor::fromRgbF(content.color[0], content.color[1], content.color[2]);
    m_fade->setValue(shown ? shown->getFadeDuration() : 0.0);
    showColor();
}

bool CaptionSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::FocusOut)
        finishEdit();
    return StoryboardItemSettings::eventFilter(watched, event);
}

void CaptionSettings::onTextEdited()
{
    CaptionAnimation* item = isShowing() ? nullptr : caption();
    if (!item)
        return;
    item->setText(m_text->toPlainText().toStdString());
    itemEdited(false);
}

void CaptionSettings::onLookEdited(bool finished)
{
    CaptionAnimation* item = isShowing() ? nullptr : caption();
    if (!item)
        return;
    const float rgb[3] = {float(m_color.redF()), float(m_color.greenF()), float(m_color.blueF())};
    item->setLook(m_anchor->currentData().toInt(), m_offsetX->value() / 100.0, m_offsetY->value() / 100.0,
                  m_fontSize->value(), rgb);
    item->setFadeDuration(m_fade->value());
    itemEdited(finished);
}

void CaptionSettings::setCaptionColor(const QColor& color)
{
    if (!color.isValid() || !caption())
        return;
    m_color = color;
    showColor();
    onLookEdited(true);
}

void CaptionSettings::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(m_color, this, tr("Caption Colour"));
    if (chosen.isValid())
        setCaptionColor(chosen);
}

void CaptionSettings::showColor()
{
    QPixmap swatch(16, 16);
    swatch.fill(m_color);
    m_colorButton->setIcon(QIcon(swatch));
}

} // namespace kvon
