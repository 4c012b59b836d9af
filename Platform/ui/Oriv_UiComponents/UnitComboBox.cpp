#include "UnitComboBox.h"

#include "ExtendedLineEdit.h"

#include <Oriv_Platform/Units/UnitConverter.h>

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace kvon {

namespace {

// The units of a type that have a name; none for types without units.
std::vector<Unit> unitComboUnits(UnitType type)
{
    std::vector<Unit> units;
    if (type <= UT_Dimensionless)
        return units;
    for (int u = 0; u < UOM_Dimensionless; ++u)
        if (UnitConverter::IsValidUnit(type, Unit(u)) && UnitConverter::UnitToEnglish(Unit(u)))
            units.push_back(Unit(u));
    return units;
}

QString unitComboText(const char* text)
{
    return QCoreApplication::translate("kvon::UnitConverter", text);
}

// A line edit's trailing buttons show icons only: the unit's abbreviation is drawn as one.
QIcon unitComboIcon(const QString& text, const QFont& font, const QColor& colour)
{
    const QFontMetrics metrics(font);
    QPixmap pixmap(std::max(16, metrics.horizontalAdvance(text) + 4), std::max(16, metrics.height()));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

} // namespace

UnitComboBox::UnitComboBox(QWidget* parent, UnitType unitType, bool editable)
    : ExtendedComboBox(parent)
    , m_unitType(unitType)
{
    if (!editable)
        setEditable(false);
    const std::vector<Unit> units = unitComboUnits(unitType);
    if (units.empty() || !extendedLineEdit())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("unitMenu"));
    m_unitChoices = new QActionGroup(menu);
    const auto addChoice = [this, menu](Unit unit, const QString& text) {
        QAction* choice = menu->addAction(text);
        choice->setCheckable(true);
        choice->setData(int(unit));
        m_unitChoices->addAction(choice);
    };
    addChoice(UOM_None, tr("No Unit"));
    for (Unit unit : units)
        addChoice(unit, unitComboText(UnitConverter::UnitToEnglish(unit)));
    connect(m_unitChoices, &QActionGroup::triggered, this, [this](QAction* choice) {
        const Unit chosen = Unit(choice->data().toInt());
        m_unit = chosen;
        showUnit();
        Q_EMIT unitChanged(int(chosen));
    });
    m_unitAction = new QAction(this);
    m_unitAction->setObjectName(QStringLiteral("unitButton"));
    // The field's button of an action with a menu opens the menu at once.
    m_unitAction->setMenu(menu);
    extendedLineEdit()->registerButton(m_unitAction);
    showUnit();
}

UnitComboBox::~UnitComboBox() = default;

void UnitComboBox::setUnit(Unit unit)
{
    const std::vector<Unit> units = unitComboUnits(m_unitType);
    m_unit = std::find(units.begin(), units.end(), unit) != units.end() ? unit : UOM_None;
    showUnit();
}

void UnitComboBox::showUnit()
{
    if (!m_unitAction)
        return;
    for (QAction* choice : m_unitChoices->actions())
        choice->setChecked(Unit(choice->data().toInt()) == m_unit);
    const char* abbreviation = m_unit < UOM_Dimensionless ? UnitConverter::UnitToEnglishAbbr(m_unit) : nullptr;
    const QString shown = abbreviation && *abbreviation ? unitComboText(abbreviation) : QStringLiteral("-");
    m_unitAction->setText(shown);
    m_unitAction->setToolTip(m_unit < UOM_Dimensionless ? tr("Unit: %1").arg(unitComboText(UnitConverter::UnitToEnglish(m_unit)))
                                                        : tr("No unit: choose the unit of the values"));
    m_unitAction->setIcon(unitComboIcon(shown, font(), palette().color(QPalette::Text)));
}

} // namespace kvon
