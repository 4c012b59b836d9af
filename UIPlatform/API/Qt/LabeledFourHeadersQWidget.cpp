/*
 * Builds the whole row in the constructor: a horizontal layout without margins takes the name
 * label, an expanding spacer and then four column labels. No text is set here, so callers fill the
 * labels through nameLabel() and column(). The labels and the layout are children of the widget,
 * so Qt deletes them with it and the destructor has nothing to free.
 */
#include <UIPlatform/API/Qt/LabeledFourHeadersQWidget.h>

#include <UIPlatform/API/Qt/QElideLabel.h>

#include <QHBoxLayout>
#include <QSpacerItem>

namespace kvon {

LabeledFourHeadersQWidget::LabeledFourHeadersQWidget()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LabeledFourHeadersQWidget"));
    // Qt paints sheet borders by itself only on plain QWidgets; the header sheet draws a rule below.
    setAttribute(Qt::WA_StyledBackground, true);
    resize(492, 127);
    setStyleSheet(QString());
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_name = new uiplatform::qt::QElideLabel(this);
    m_name->setObjectName(QStringLiteral("m_name"));
    layout->addWidget(m_name);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    const char* names[4] = {"m_OptionOne", "m_OptionTwo", "m_OptionThree", "m_OptionFour"};
    for (int i = 0; i < 4; ++i) {
        // Gaps go only between columns: i = 0 adds none, so four columns get three fixed gaps of 8
        // pixels.
        if (i > 0)
            layout->addItem(new QSpacerItem(8, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        auto* label = new uiplatform::qt::QElideLabel(this);
        label->setObjectName(QString::fromLatin1(names[i]));
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(label, 0, Qt::AlignHCenter | Qt::AlignVCenter);
        m_columns[i] = label;
    }
}

LabeledFourHeadersQWidget::~LabeledFourHeadersQWidget() = default;

} // namespace kvon
