/*
 * Builds the row in its constructor, inside the frame shared with the single image row. The name
 * field and the line with the two buttons are stacked in a vertical layout, which is placed
 * between the frame's two spacers.
 */
#include <UIPlatform/API/Qt/RowImageImageQWidget.h>

#include <UIPlatform/API/Qt/RowImageQWidget.h>

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvon {

namespace {
// The button is a child of the given parent, which deletes it; the layouts only position it.
QPushButton* rowImageImageButton(QWidget* parent, const char* objectName)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setFlat(false);
    return button;
}
} // namespace

RowImageImageQWidget::RowImageImageQWidget(QWidget* parent)
    : BaseQWidget(parent)
{
    // Must come first: it fills m_backgroundFrame, which is the parent of the widgets created
    // below.
    QHBoxLayout* frameLayout = rowImageBuildFrame(this, "RowImageImageQWidget", &m_backgroundFrame);

    auto* verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("m_verticalLayout"));

    m_editName = new QLineEdit(m_backgroundFrame);
    m_editName->setObjectName(QStringLiteral("m_editName"));
    QFont font = m_editName->font();
    font.setBold(true);
    font.setWeight(75);
    m_editName->setFont(font);
    verticalLayout->addWidget(m_editName);

    m_childrenLayout = new QHBoxLayout();
    m_childrenLayout->setObjectName(QStringLiteral("m_ChildrenHorizontalLayout"));
    m_childrenLayout->setSizeConstraint(QLayout::SetFixedSize);

    m_pushButtonLeft = rowImageImageButton(m_backgroundFrame, "m_pushButtonLeft");
    // With an alignment given, the button keeps at most its preferred size and is centred in its
    // cell, although its size policy is expanding.
    m_childrenLayout->addWidget(m_pushButtonLeft, 0, Qt::AlignHCenter | Qt::AlignVCenter);

    auto* line = new QFrame(m_backgroundFrame);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    m_childrenLayout->addWidget(line);

    m_pushButtonRight = rowImageImageButton(m_backgroundFrame, "m_pushButtonRight");
    m_childrenLayout->addWidget(m_pushButtonRight, 0, Qt::AlignHCenter | Qt::AlignVCenter);

    verticalLayout->addLayout(m_childrenLayout);
    frameLayout->addLayout(verticalLayout);
    // Adds the right spacer, so it has to follow the content.
    rowImageCloseFrame(frameLayout);

    connect(m_pushButtonLeft, &QAbstractButton::clicked, this, [this] { imageClicked.emit(true, true); });
    connect(m_pushButtonRight, &QAbstractButton::clicked, this, [this] { imageClicked.emit(true, false); });
    // Finds children by object name, so it runs after they are created and named.
    QMetaObject::connectSlotsByName(this);
}

RowImageImageQWidget::~RowImageImageQWidget() = default;

QFrame* RowImageImageQWidget::getBackgroundFrame() const
{
    return m_backgroundFrame;
}

} // namespace kvon
