#include <UIPlatform/API/Qt/SearchDropdownQWidget.h>

#include <UIPlatform/API/Qt/SearchItemViewModel.h>
#include <UIPlatform/API/Qt/SearchItemViewProxyModel.h>
#include <UIPlatform/API/Qt/SearchTreeView.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kvon::uiplatform {

SearchDropdownQWidget::SearchDropdownQWidget(QWidget* parent)
    : UIPlatformShadedQWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                                          Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SearchDropdown"));
    resize(314, 203);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setWindowTitle(QCoreApplication::translate("SearchDropdown", "Form"));

    auto* verticalLayout2 = new QVBoxLayout(this);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(0);
    verticalLayout2->setContentsMargins(0, 0, 0, 0);

    auto* treeContainer = new QFrame(this);
    treeContainer->setObjectName(QStringLiteral("treeContainer"));
    treeContainer->setFrameShape(QFrame::NoFrame);
    treeContainer->setFrameShadow(QFrame::Raised);
    treeContainer->setLineWidth(0);
    treeContainer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* verticalLayout3 = new QVBoxLayout(treeContainer);
    verticalLayout3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout3->setSpacing(0);
    verticalLayout3->setContentsMargins(0, 0, 0, 0);

    m_tree = new SearchTreeView(treeContainer);
    m_model = new SearchItemViewModel(m_tree);
    m_proxy = new SearchItemViewProxyModel(m_tree);
    m_proxy->setSourceModel(m_model);
    m_tree->setModel(m_proxy);
    verticalLayout3->addWidget(m_tree);
    verticalLayout2->addWidget(treeContainer, 100);

    auto* buttonFrame = new QFrame(this);
    buttonFrame->setObjectName(QStringLiteral("m_buttonFrame"));
    buttonFrame->setLineWidth(0);
    auto* buttonLayout = new QHBoxLayout(buttonFrame);
    buttonLayout->setObjectName(QStringLiteral("buttonSectionLayout"));
    buttonLayout->setSpacing(0);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_okButton = new QPushButton(buttonFrame);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setFlat(true);
    m_okButton->setText(QCoreApplication::translate("SearchDropdown", "Apply"));
    m_okButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_okButton->setMinimumSize(0, 0);
    m_okButton->setFocusPolicy(Qt::NoFocus);
    buttonLayout->addWidget(m_okButton);
    m_cancelButton = new QPushButton(buttonFrame);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setFlat(true);
    m_cancelButton->setText(QCoreApplication::translate("SearchDropdown", "Cancel"));
    m_cancelButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_cancelButton->setMinimumSize(0, 0);
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    buttonLayout->addWidget(m_cancelButton);
    verticalLayout2->addWidget(buttonFrame);

    m_model->itemCheckChanged.connect(
        [this](const char* id, bool checked) { itemCheckChanged.emit(true, id, checked); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { applied.emit(true); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelled.emit(true); });
    hide();
}

SearchDropdownQWidget::~SearchDropdownQWidget()
{
    m_model->itemCheckChanged.disconnect_all(false);
    itemCheckChanged.disconnect_all(false);
    applied.disconnect_all(false);
    cancelled.disconnect_all(false);
}

void SearchDropdownQWidget::sortAndFit()
{
    m_tree->expandAll();
    m_proxy->sort(0, Qt::AscendingOrder);
    m_tree->updateGeometry();
}

void SearchDropdownQWidget::setItems(const kvon::Dom& items)
{
    m_model->setItems(items);
    sortAndFit();
}

void SearchDropdownQWidget::addItem(const kvon::Dom& item)
{
    m_model->addItem(item);
    sortAndFit();
}

void SearchDropdownQWidget::removeItem(const std::string& id)
{
    m_model->removeItem(id);
    m_tree->updateGeometry();
}

kvon::Dom SearchDropdownQWidget::getItems() const
{
    return m_model->getItems();
}

void SearchDropdownQWidget::setFilterText(const std::string& text)
{
    m_proxy->setFilterText(text);
    m_tree->expandAll();
}

} // namespace kvon::uiplatform
