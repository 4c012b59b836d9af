/*
 * Fills a chain of combos in which each choice decides the next: class or subset, then property,
 * then distribution. The first two handlers refill the combo after them with signals blocked and
 * then call the next handler directly. The last one queries the distinct values, shows their
 * range, proposes a rule count and enables the controls. Class name, filter and unit type stay in
 * members between the steps. setConfig selects along the same chain from stored settings;
 * getConfig reads the combos back.
 */
#include "ThemePropertiesDlg.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Utils/FdoQtMapper.h>
#include <Framework/Utils/SchemaTranslator.h>
#include <Framework/Widgets/LineEditWithHideableUnit.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>

#include <Oriv_CoreAPI/ThemingItem.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace kvon {

namespace {

constexpr int kThemeDlgClassNameRole = Qt::UserRole + 1;

QString themeDlgSortText(const QModelIndex& index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    return text.isEmpty() ? index.data(kThemeDlgClassNameRole).toString() : text;
}

// Ascending by shown text; equal texts keep the order they were found in.
void themeDlgInsertSorted(QList<QModelIndex>& list, const QModelIndex& index)
{
    const QString text = themeDlgSortText(index);
    // The first strictly greater entry marks the place: Pipe goes to position 2 of Duct, Pipe,
    // Wall. QString compares by character code here, so upper case sorts before lower case.
    auto at = std::find_if(list.begin(), list.end(), [&](const QModelIndex& i) { return text < themeDlgSortText(i); });
    list.insert(at, index);
}

bool themeDlgIsNumeric(fdo::DataType type)
{
    // Relies on the enum order: whatever is declared from Decimal to Single counts as a number.
    return type >= fdo::DataType_Decimal && type <= fdo::DataType_Single;
}

const SubTypeItem* themeDlgSubset(const ModelExplorerModel* explorer, const QModelIndex& index)
{
    return explorer ? dynamic_cast<const SubTypeItem*>(explorer->itemFromIndex(index)) : nullptr;
}

} // namespace

ThemePropertiesDlg::ThemePropertiesDlg(KvonDocument* document, AThemingModel* model, ModelExplorerModel* explorer,
                                       QWidget* parent, Qt::WindowFlags flags)
    : NewThemeDlg(document, model, parent, flags), m_explorer(explorer)
{
    KvonApplication* app = KvonApplication::Instance();
    m_db = document && document->Model() ? document->Model()->Db() : (app ? app->GetActiveModelDb() : nullptr);

    QList<QModelIndex> types;
    if (m_explorer && m_db)
        for (int top = 0; top < m_explorer->rowCount(); ++top) {
            const QModelIndex category = m_explorer->index(top, 0);
            for (int row = 0; row < m_explorer->rowCount(category); ++row) {
                const QModelIndex type = m_explorer->index(row, 0, category);
                if (hasFeatures(type.data(kThemeDlgClassNameRole).toString(), QString()))
                    themeDlgInsertSorted(types, type);
            }
        }
    QList<QPair<QString, QModelIndex>> entries;
    for (const QModelIndex& type : types) {
        entries.append({themeDlgSortText(type), type});
        if (m_explorer->rowCount(type) > 0)
            addSubsetEntries(type, 0, entries);
    }
    {
        // Adding the first item makes it current and would signal; the handler is run once below
        // instead, when the list is complete. Persistent indexes keep following their rows when
        // the explorer's tree changes.
        const QSignalBlocker block(featureClassCombo);
        for (const auto& entry : entries)
            featureClassCombo->addItem(entry.first, QVariant::fromValue(QPersistentModelIndex(entry.second)));
    }
    if (!entries.isEmpty())
        onFeatureClassChanged(0);
    else {
        // Nothing to colour: the dialog can only be cancelled.
        hasData = false;
        if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
            ok->setEnabled(false);
        updatePreview();
    }
}

ThemePropertiesDlg::~ThemePropertiesDlg() = default;

// Without a filter the whole table is asked; otherwise the filter is first parsed against the
// table's definition. An invalid table or a filter that does not parse counts as having no
// features, which keeps the entry out of the list.
bool ThemePropertiesDlg::hasFeatures(const QString& className, const QString& filter) const
{
    if (className.isEmpty() || !m_db)
        return false;
    DatabaseTable table(m_db, className.toStdWString());
    if (!table.isValid())
        return false;
    if (filter.isEmpty())
        return !table.queryIsEmpty();
    const std::shared_ptr<const fdo::TableDef> def = m_db->GetTableDef(table.getClassID());
    const fdo::Expression expression = fdo::Expression::FromFilterString(filter.toStdWString(), def.get(), nullptr);
    return expression.IsValid() && !table.queryIsEmpty(expression);
}

// Walks the subsets depth first, so each one is followed by its own children. An empty subset
// drops out with everything below it.
void ThemePropertiesDlg::addSubsetEntries(const QModelIndex& parent, int depth,
                                          QList<QPair<QString, QModelIndex>>& entries) const
{
    QList<QModelIndex> subsets;
    for (int row = 0; row < m_explorer->rowCount(parent); ++row) {
        const QModelIndex child = m_explorer->index(row, 0, parent);
        const SubTypeItem* subset = themeDlgSubset(m_explorer, child);
        if (subset && hasFeatures(child.data(kThemeDlgClassNameRole).toString(), subset->fdoExpressionPath()))
            themeDlgInsertSorted(subsets, child);
    }
    for (const QModelIndex& subset : subsets) {
        // The indent shows the nesting in a flat list: depth 0 puts one space before the dash,
        // depth 1 puts two.
        entries.append({QString(depth + 1, QLatin1Char(' ')) + QStringLiteral("- %1").arg(themeDlgSortText(subset)),
                        subset});
        if (m_explorer->rowCount(subset) > 0)
            addSubsetEntries(subset, depth + 1, entries);
    }
}

void ThemePropertiesDlg::onFeatureClassChanged(int index)
{
    if (index < 0 || index >= featureClassCombo->count() || !m_db)
        return;
    const QModelIndex item = featureClassCombo->itemData(index).value<QPersistentModelIndex>();
    m_className = item.data(kThemeDlgClassNameRole).toString().toStdWString();
    const SubTypeItem* subset = themeDlgSubset(m_explorer, item);
    m_filter = subset ? subset->fdoExpressionPath().toStdWString() : std::wstring();

    const ClassID classId = m_db->GetClassID(m_className);
    const std::shared_ptr<const fdo::TableDef> def = classId >= 0 ? m_db->GetTableDef(classId) : nullptr;
    {
        // The translated name is shown, while the raw column name is kept as item data for the
        // later lookups.
        const QSignalBlocker block(propertyCombo);
        propertyCombo->clear();
        const SchemaInfo schema(m_db);
        if (def)
            for (const fdo::ColumnDef& column : def->Columns())
                if (fdo::IsPlainValueType(column.Type))
                    propertyCombo->addItem(SchemaTranslator::Translate(schema.displayName(column.Name).c_str()),
                                           QString::fromStdWString(column.Name));
        // Listed alphabetically; the first column of the table stays chosen.
        propertyCombo->model()->sort(0, Qt::AscendingOrder);
    }
    // Read after the sort: the combo follows its current item, so the first column may now sit at
    // another row. An index of -1 clears the distributions.
    onPropertyChanged(propertyCombo->currentIndex());
}

void ThemePropertiesDlg::onPropertyChanged(int index)
{
    {
        const QSignalBlocker block(distributionCombo);
        distributionCombo->clear();
        if (index >= 0) {
            // Lengths are stored in metres: the range shows in the user's unit.
            m_unitType = m_db ? int(SchemaInfo(m_db).unitType(propertyCombo->itemData(index).toString().toStdWString()))
                              : int(UT_None);
            setUnitType(m_unitType);
            const ClassID classId = m_db ? m_db->GetClassID(m_className) : ClassID(-1);
            const std::shared_ptr<const fdo::TableDef> def = classId >= 0 ? m_db->GetTableDef(classId) : nullptr;
            const int column = def ? def->IndexOf(propertyCombo->itemData(index).toString().toStdWString()) : -1;
            if (column < 0 || (*def)[column].Type == fdo::DataType_None)
                return;
            // Codes are added in order from 0, so position and code agree: numeric columns get 0
            // to 5, others only 0 and 1.
            const int last = themeDlgIsNumeric((*def)[column].Type) ? 5 : 1;
            for (int code = 0; code <= last; ++code)
                distributionCombo->addItem(distributionName(code), code);
        }
        distributionCombo->setCurrentIndex(1);
    }
    onDistributionChanged(distributionCombo->currentIndex());
}

QString ThemePropertiesDlg::formatValue(const QVariant& value, int unitType) const
{
    const QString text = value.toString();
    if (text.isEmpty())
        return QCoreApplication::translate("QObject", "<empty>");
    // Relies on the enum order: unit types up to Dimensionless are shown as stored, without
    // conversion.
    if (unitType <= int(UT_Dimensionless))
        return text;
    double number = value.toDouble();
    if (KvonApplication* app = KvonApplication::Instance())
        number = UnitConverter::UnitToUnit(UnitConverter::GetDefaultUnit(UnitType(unitType), UnitCulture(0)),
                                           app->GetUnit(UnitType(unitType)), number);
    // Six significant digits: 1234.5678 shows as 1234.57 and 12345678 as 1.23457e+07.
    return QString::number(number, 'g', 6);
}

// Derives range, rule count and enabled controls from the distinct values of the property within
// the subset's filter. The ends of the list serve as minimum and maximum, which needs the values
// in ascending order.
void ThemePropertiesDlg::onDistributionChanged(int index)
{
    if (index < 0)
        return;
    const int code = distributionCombo->itemData(index).toInt();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<fdo::Value> values;
    api::ThemingItem::DistinctValues(m_db, m_className, propertyCombo->currentData().toString().toStdWString(),
                                     m_filter, values);
    QApplication::restoreOverrideCursor();
    const int distinct = int(std::min<size_t>(values.size(), size_t(std::numeric_limits<int>::max())));
    QVariant minimum, maximum;
    if (!values.empty()) {
        size_t first = 0;
        // A blank first value is skipped if another follows: blank, 3, 9 gives a range of 3 to 9.
        // A lone blank stays and leaves the dialog without data.
        if ((code == 0 || code == 1) && values.size() >= 2
            && FdoQtMapper::ValueToQVariant(values[0]).toString().isEmpty())
            first = 1;
        minimum = FdoQtMapper::ValueToQVariant(values[first]);
        maximum = FdoQtMapper::ValueToQVariant(values.back());
    }
    // Tested on the raw value, since the edit shows a placeholder text even for an empty one.
    hasData = !maximum.toString().isEmpty();
    minValEdit->setText(formatValue(minimum, m_unitType));
    maxValEdit->setText(formatValue(maximum, m_unitType));

    // Code 0 takes one rule per distinct value; the others start with at most six: 4 values give 4
    // rules, 250 give 6.
    int rules = distinct;
    if (code != 0)
        rules = std::min(rules, 6);
    {
        const QSignalBlocker block(numRulesSpinBox);
        // Maximum before value: the spin box clamps to its current maximum, so a proposed 6 would
        // be cut to 4 after a property with 4 values.
        numRulesSpinBox->setMaximum(distinct);
        numRulesSpinBox->setValue(rules);
    }
    numRulesSpinBox->setEnabled(code != 0);
    if (code == 0 && config.progressionType == api::ThemingConfig::Progression_UserDefined
        && distinct > int(MaxUserDefinedRules)) {
        if (dialogsAllowed())
            QMessageBox::warning(this, tr("Edit Theme"),
                                 tr("There are too many individual values.\nUser-defined colors are supported for up "
                                    "to %1 rules only.")
                                     .arg(MaxUserDefinedRules));
        // config.distribution is written only further down, so it still names the last
        // distribution taken, and the combo goes back to that.
        selectItemByData(distributionCombo, int(config.distribution));
        return;
    }
    distributionCombo->setEnabled(hasData);
    startColorBtn->setEnabled(hasData);
    endColorBtn->setEnabled(hasData);
    transparencySlider->setEnabled(hasData);
    cbPaletteType->setEnabled(hasData);
    if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(hasData && !themeNameEdit->text().trimmed().isEmpty());
    numRulesSpinBox->setEnabled(hasData && code != 0);
    bttConfigureUserColors->setEnabled(bttConfigureUserColors->isEnabled() && hasData);
    // Stored before the rule count is passed on, so that config already holds the matching
    // distribution. The call is direct because the spin box was set with its signals blocked.
    config.distribution = uint32_t(code);
    onNumRulesChanged(rules);
    // The palette decides which colour buttons apply.
    onColorTableTypeChanged(cbPaletteType->currentIndex());
}

void ThemePropertiesDlg::getConfig(api::ThemingConfig& out) const
{
    NewThemeDlg::getConfig(out);
    const QModelIndex item = featureClassCombo->currentData().value<QPersistentModelIndex>();
    out.className = item.data(kThemeDlgClassNameRole).toString().toStdWString();
    if (const SubTypeItem* subset = themeDlgSubset(m_explorer, item)) {
        out.subsetPath = subset->subsetPath().toStdWString();
        out.subsetName = subset->text().toStdWString();
        out.subsetFilter = subset->fdoExpressionPath().toStdWString();
    } else {
        // Cleared because the caller's structure may still hold the subset of another theme.
        out.subsetPath.clear();
        out.subsetName.clear();
        out.subsetFilter.clear();
    }
    out.propertyName = propertyCombo->currentData().toString().toStdWString();
}

// Choosing a class refills the properties, so the property must be selected after it; the base
// class applies the settings last. If the class or property is not found, the result is false and
// the base has not been given cfg, though config already holds it.
bool ThemePropertiesDlg::setConfig(const api::ThemingConfig& cfg)
{
    // Set first because selectItem takes the class name from it and the distribution handler the
    // progression type.
    config = cfg;
    auto selectItem = [this](const QString& subsetPath) {
        if (!m_explorer)
            return false;
        const QModelIndex index =
            m_explorer->getModelExplorerItemIndex(QString::fromStdWString(config.className), subsetPath);
        return index.isValid() && selectItemByData(featureClassCombo, QVariant::fromValue(QPersistentModelIndex(index)));
    };
    // An empty path stands for the class itself, so a failure there is final. A missing subset
    // falls back to the class entry, with the class combo locked.
    if (!selectItem(QString::fromStdWString(cfg.subsetPath))) {
        if (cfg.subsetPath.empty()) {
            KVON_LOG(Log::Debug, L"error during init from class: " << cfg.className);
            return false;
        }
        if (!selectItem(QString()))
            return false;
        featureClassCombo->setEnabled(false);
        if (dialogsAllowed())
            QMessageBox::warning(this, tr("Edit Theme"),
                                 tr("The underlying subset no longer exists, but you can still use it."));
    }
    if (!selectItemByData(propertyCombo, QString::fromStdWString(cfg.propertyName))) {
        KVON_LOG(Log::Error, L"error during init from property name: " << cfg.propertyName);
        return false;
    }
    // Passes cfg rather than config, whose distribution the handlers may have replaced while the
    // combos were being set.
    return NewThemeDlg::setConfig(cfg);
}

} // namespace kvon
