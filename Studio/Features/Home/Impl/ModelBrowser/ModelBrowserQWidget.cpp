#include "ModelBrowserQWidget.h"

#include <UIPlatform/API/Qt/TileWidgetQView.h>

#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

namespace kvon {

ModelBrowserQWidget::ModelBrowserQWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Form>())
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ModelBrowserQWidget"));
    resize(568, 279);
    m_ui->verticalLayout = new QVBoxLayout(this);
    m_ui->verticalLayout->setObjectName(QStringLiteral("m_verticalLayout"));
    m_ui->verticalLayout->setSpacing(0);
    m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_ui->modelTilesView = new uiplatform::qt::TileWidgetQView(this, QSize(88, 88), 8,
                                                               uiplatform::qt::TileWidgetQView::SpreadSpacingEvenly);
    m_ui->modelTilesView->setObjectName(QStringLiteral("m_modelTilesView"));
    m_ui->noMatchesLabel = new QLabel(this);
    m_ui->noMatchesLabel->setObjectName(QStringLiteral("m_noMatchesLabel"));
    // The search text is the user's: never read as rich text.
    m_ui->noMatchesLabel->setTextFormat(Qt::PlainText);
    m_ui->noMatchesLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_ui->noMatchesLabel->setWordWrap(true);
    m_ui->noMatchesLabel->setContentsMargins(16, 24, 16, 24);
    m_ui->noMatchesLabel->hide();
    m_ui->verticalLayout->addWidget(m_ui->noMatchesLabel);
    m_ui->verticalLayout->addWidget(m_ui->modelTilesView);
    QMetaObject::connectSlotsByName(this);
}

ModelBrowserQWidget::~ModelBrowserQWidget() = default;

void ModelBrowserQWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resized.emit(true);
}

} // namespace kvon
