#include <Studio/Visibility/VerticalMoveBar.h>

#include "ui_VerticalMoveBar.h"

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>

namespace kvon {

VerticalMoveBar::VerticalMoveBar(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , ui(std::make_shared<Ui::VerticalMoveBar>())
{
    ui->setupUi(this);

    // Decided once: a bar made for a read-only model never comes back.
    if (IFeatureOpCheckSingleton<ModelCanBeEditedByUser, FeatureOpCheckSequence>::IsFalse()) {
        setEnabled(false);
        setVisible(false);
        return;
    }
    setButtonsEnabled(true, true, true, true);
    connect(ui->btnBegin, &QPushButton::clicked, this, &VerticalMoveBar::moveBegin);
    connect(ui->btnUp, &QPushButton::clicked, this, &VerticalMoveBar::moveUp);
    connect(ui->btnDown, &QPushButton::clicked, this, &VerticalMoveBar::moveDown);
    connect(ui->btnEnd, &QPushButton::clicked, this, &VerticalMoveBar::moveEnd);
}

VerticalMoveBar::~VerticalMoveBar() = default;

void VerticalMoveBar::setButtonsEnabled(bool begin, bool up, bool down, bool end)
{
    ui->btnBegin->setEnabled(begin);
    ui->btnUp->setEnabled(up);
    ui->btnDown->setEnabled(down);
    ui->btnEnd->setEnabled(end);
}

} // namespace kvon
