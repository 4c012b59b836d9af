#include <UIPlatform/API/Qt/LinkImageQWidget.h>

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kvon {

namespace {

template <typename Layout>
Layout* linkImageLayout(QWidget* parent, const char* name)
{
    auto* layout = parent ? new Layout(parent) : new Layout();
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QPushButton* linkImageFlatButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    return button;
}

} // namespace

LinkImageQWidget::LinkImageQWidget(void*)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LinkImageQWidget"));
    resize(400, 100);
    setWindowTitle(QCoreApplication::translate("LinkImageQWidget", "Form"));
    auto* main = linkImageLayout<QHBoxLayout>(this, "horizontalLayout0");

    auto* areaOne = new QWidget(this);
    areaOne->setObjectName(QStringLiteral("m_AreaOne"));
    main->addWidget(areaOne);
    auto* areaOneLayout = linkImageLayout<QHBoxLayout>(areaOne, "m_AreaOne_HL");
    auto* frameOne = new QFrame(areaOne);
    frameOne->setObjectName(QStringLiteral("m_area1Frame"));
    frameOne->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    areaOneLayout->addWidget(frameOne, 0, Qt::AlignVCenter);
    auto* frameOneLayout = linkImageLayout<QVBoxLayout>(frameOne, "m_area1Frame_VerticalLayout");
    m_info = new uiplatform::qt::QElideLabel(frameOne);
    m_info->setObjectName(QStringLiteral("m_infoLeftButton"));
    m_info->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    frameOneLayout->addWidget(m_info, 0, Qt::AlignLeft);
    m_link = new uiplatform::qt::QElidePushButton(frameOne);
    m_link->setObjectName(QStringLiteral("m_pushButtonLeft"));
    m_link->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setFlat(true);
    frameOneLayout->addWidget(m_link, 0, Qt::AlignLeft);
    areaOneLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto* areaTwo = new QWidget(this);
    areaTwo->setObjectName(QStringLiteral("m_AreaTwo"));
    areaTwo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    main->addWidget(areaTwo, 0, Qt::AlignRight);
    auto* areaTwoLayout = linkImageLayout<QHBoxLayout>(areaTwo, "m_AreaTwo_HL");
    areaTwoLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* frameTwo = new QFrame(areaTwo);
    frameTwo->setObjectName(QStringLiteral("m_area2Frame"));
    frameTwo->setFrameShape(QFrame::NoFrame);
    frameTwo->setFrameShadow(QFrame::Plain);
    areaTwoLayout->addWidget(frameTwo, 0, Qt::AlignVCenter);
    auto* frameTwoLayout = linkImageLayout<QVBoxLayout>(frameTwo, "m_area2Frame_VerticalLayout");
    m_image = linkImageFlatButton(frameTwo, "m_pushButtonRight");
    m_image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    frameTwoLayout->addWidget(m_image);
    auto* actions = linkImageLayout<QHBoxLayout>(nullptr, "horizontalLayout1");
    frameTwoLayout->addLayout(actions);
    m_actionOne = linkImageFlatButton(frameTwo, "m_actionOneButton");
    actions->addWidget(m_actionOne);
    m_actionTwo = linkImageFlatButton(frameTwo, "m_actionTwoButton");
    actions->addWidget(m_actionTwo);

    m_info->setText(QCoreApplication::translate("LinkImageQWidget", "m_infoLeftButton"));
    m_link->setText(QCoreApplication::translate("LinkImageQWidget", "m_pushButtonLeft"));

    QObject::connect(m_actionOne, &QAbstractButton::clicked, this, [this] { actionOneClicked.emit(true); });
    QObject::connect(m_actionTwo, &QAbstractButton::clicked, this, [this] { actionTwoClicked.emit(true); });
    QObject::connect(m_link, &QAbstractButton::clicked, this, [this] { linkClicked.emit(true); });
    QObject::connect(m_image, &QAbstractButton::clicked, this, [this] { imageClicked.emit(true); });
}

LinkImageQWidget::~LinkImageQWidget()
{
    actionOneClicked.disconnect_all(false);
    actionTwoClicked.disconnect_all(false);
    linkClicked.disconnect_all(false);
    imageClicked.disconnect_all(false);
}

} // namespace kvon
