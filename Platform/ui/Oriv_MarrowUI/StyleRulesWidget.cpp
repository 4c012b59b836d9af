#include "StyleRulesWidget.h"

#include "MarrowUIWrapper.h"
#include "StyleModel.h"

#include <Oriv_Platform/Files/SideFile.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvon {

namespace {

using RuleIO = ModelUpgrade::Version_15_0::StyleRuleIO;

enum RuleColumn { RuleColumnName, RuleColumnLayer, RuleColumnExpression, RuleColumnStyle };

} // namespace

StyleRuleDialog::StyleRuleDialog(const MarrowUIWrapper& wrapper, const StyleRule& rule, QWidget* parent)
    : QDialog(parent), m_wrapper(wrapper), m_name(new QLineEdit(this)), m_layer(new QComboBox(this)),
      m_expression(new QLineEdit(this)), m_style(new QComboBox(this)), m_enabled(new QCheckBox(tr("Enabled"), this)),
      m_problem(new QLabel(this))
{
    setObjectName(QStringLiteral("StyleRuleDialog"));
    setWindowTitle(tr("Style Rule"));
    m_name->setObjectName(QStringLiteral("ruleName"));
    m_layer->setObjectName(QStringLiteral("ruleLayer"));
    m_expression->setObjectName(QStringLiteral("ruleExpression"));
    m_expression->setPlaceholderText(tr("Every feature of the layer"));
    m_style->setObjectName(QStringLiteral("ruleStyle"));
    m_style->setEditable(true);
    m_enabled->setObjectName(QStringLiteral("ruleEnabled"));
    m_problem->setObjectName(QStringLiteral("ruleProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #c03030"));

    const MarrowUIWrapper::StyleQueries& queries = wrapper.styleQueries();
    m_layer->addItem(tr("All layers"), QString());
    if (queries.ruleLayers)
        for (const std::wstring& layer : queries.ruleLayers())
            m_layer->addItem(QString::fromStdWString(layer), QString::fromStdWString(layer));
    if (queries.stylesOfType)
        for (const std::wstring& id : queries.stylesOfType(StyleType(0)))
            m_style->addItem(QString::fromStdWString(id));

    m_name->setText(QString::fromStdWString(rule.name));
    const QString layer = QString::fromStdWString(rule.layer);
    if (m_layer->findData(layer) < 0)
        m_layer->addItem(layer, layer); // a layer the model no longer has stays visible
    m_layer->setCurrentIndex(m_layer->findData(layer));
    m_expression->setText(QString::fromStdWString(rule.expression));
    m_style->setCurrentText(QString::fromStdWString(rule.styleId));
    m_enabled->setChecked(rule.enabled);

    auto* form = new QFormLayout;
    form->addRow(tr("Name"), m_name);
    form->addRow(tr("Layer"), m_layer);
    form->addRow(tr("Where"), m_expression);
    form->addRow(tr("Style"), m_style);
    form->addRow(QString(), m_enabled);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    m_problem->hide();
}

StyleRule StyleRuleDialog::rule() const
{
    StyleRule rule;
    rule.name = m_name->text().trimmed().toStdWString();
    rule.layer = m_layer->currentData().toString().toStdWString();
    rule.expression = m_expression->text().trimmed().toStdWString();
    rule.styleId = m_style->currentText().trimmed().toStdWString();
    rule.enabled = m_enabled->isChecked();
    return rule;
}

QString StyleRuleDialog::problem() const
{
    const StyleRule typed = rule();
    if (typed.name.empty())
        return tr("The rule needs a name.");
    if (typed.styleId.empty())
        return tr("The rule needs a style.");
    const auto& check = m_wrapper.styleQueries().checkRule;
    return check ? QString::fromStdWString(check(typed)) : QString();
}

void StyleRuleDialog::accept()
{
    const QString why = problem();
    m_problem->setText(why);
    m_problem->setVisible(!why.isEmpty());
    if (why.isEmpty())
        QDialog::accept();
}

StyleRulesWidget::StyleRulesWidget(MarrowUIWrapper& wrapper, QWidget* parent)
    : QWidget(parent), m_wrapper(wrapper), m_list(new QTreeWidget(this)), m_add(new QPushButton(tr("Add..."), this)),
      m_edit(new QPushButton(tr("Edit..."), this)), m_remove(new QPushButton(tr("Remove"), this)),
      m_apply(new QPushButton(tr("Apply Rules"), this)), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("StyleRulesWidget"));
    m_list->setObjectName(QStringLiteral("StyleRulesList"));
    m_list->setHeaderLabels({tr("Rule"), tr("Layer"), tr("Where"), tr("Style")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(true);
    m_list->setMinimumHeight(160);
    m_add->setObjectName(QStringLiteral("StyleRulesAdd"));
    m_edit->setObjectName(QStringLiteral("StyleRulesEdit"));
    m_remove->setObjectName(QStringLiteral("StyleRulesRemove"));
    m_apply->setObjectName(QStringLiteral("StyleRulesApply"));
    m_status->setObjectName(QStringLiteral("StyleRulesStatus"));
    m_status->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_edit, m_remove, m_apply})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_status);

    connect(m_add, &QPushButton::clicked, this, [this] {
        StyleRule blank;
        StyleRuleDialog dialog(m_wrapper, blank, this);
        if (dialog.exec() == QDialog::Accepted)
            addRule(dialog.rule());
    });
    connect(m_edit, &QPushButton::clicked, this, [this] { editRow(m_list->indexOfTopLevelItem(m_list->currentItem())); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { editRow(m_list->indexOfTopLevelItem(item)); });
    connect(m_remove, &QPushButton::clicked, this,
            [this] { removeRule(m_list->indexOfTopLevelItem(m_list->currentItem())); });
    connect(m_apply, &QPushButton::clicked, this, [this] { applyRules(); });
    // The check box of a row switches the rule on or off.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        const int row = m_list->indexOfTopLevelItem(item);
        if (column != RuleColumnName || row < 0 || row >= int(m_rules.size()))
            return;
        StyleRule rule = m_rules[size_t(row)];
        rule.enabled = item->checkState(RuleColumnName) == Qt::Checked;
        if (rule.enabled != m_rules[size_t(row)].enabled)
            replaceRule(row, rule);
    });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        const bool one = m_list->currentItem() != nullptr;
        m_edit->setEnabled(one);
        m_remove->setEnabled(one);
    });
    connect(wrapper.getStyleModel().get(), &StyleModel::rulesRefreshed, this, &StyleRulesWidget::reload);
    reload();
}

StyleRulesWidget::~StyleRulesWidget() = default;

void StyleRulesWidget::reload()
{
    m_rules.clear();
    const std::wstring path = m_wrapper.styleRulesFile();
    // A model without rules has no file yet.
    if (!path.empty() && SideFile::IsFile(path)) {
        std::wstring error;
        if (!RuleIO::ReadStyleRules(path, m_rules, error))
            setStatus(tr("The style rules could not be read: %1").arg(QString::fromStdWString(error)));
    }
    fill();
}

void StyleRulesWidget::fill()
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const StyleRule& rule : m_rules) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(RuleColumnName, QString::fromStdWString(rule.name));
        item->setText(RuleColumnLayer, rule.layer.empty() ? tr("All layers") : QString::fromStdWString(rule.layer));
        item->setText(RuleColumnExpression, QString::fromStdWString(rule.expression));
        item->setText(RuleColumnStyle, QString::fromStdWString(rule.styleId));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(RuleColumnName, rule.enabled ? Qt::Checked : Qt::Unchecked);
    }
    m_edit->setEnabled(false);
    m_remove->setEnabled(false);
    m_add->setEnabled(!m_wrapper.styleRulesFile().empty());
    m_apply->setEnabled(!m_rules.empty() && bool(m_wrapper.ruleApplier()));
}

bool StyleRulesWidget::store(const std::vector<StyleRule>& rules)
{
    const std::wstring path = m_wrapper.styleRulesFile();
    if (path.empty() || !RuleIO::WriteStyleRules(path, rules)) {
        setStatus(tr("The style rules could not be saved."));
        return false;
    }
    m_rules = rules;
    fill();
    // Each edit of the rules is a step of its own, not part of the next one.
    m_wrapper.undoCheckpoint(tr("Edit style rules"));
    return true;
}

bool StyleRulesWidget::addRule(const StyleRule& rule)
{
    std::vector<StyleRule> rules = m_rules;
    rules.push_back(rule);
    if (!store(rules))
        return false;
    setStatus(tr("Rule \"%1\" added.").arg(QString::fromStdWString(rule.name)));
    return true;
}

bool StyleRulesWidget::replaceRule(int row, const StyleRule& rule)
{
    if (row < 0 || row >= int(m_rules.size()))
        return false;
    std::vector<StyleRule> rules = m_rules;
    rules[size_t(row)] = rule;
    if (!store(rules)) {
        fill(); // the check box shows what is kept
        return false;
    }
    return true;
}

bool StyleRulesWidget::removeRule(int row)
{
    if (row < 0 || row >= int(m_rules.size()))
        return false;
    std::vector<StyleRule> rules = m_rules;
    rules.erase(rules.begin() + row);
    return store(rules);
}

void StyleRulesWidget::editRow(int row)
{
    if (row < 0 || row >= int(m_rules.size()))
        return;
    StyleRuleDialog dialog(m_wrapper, m_rules[size_t(row)], this);
    if (dialog.exec() == QDialog::Accepted)
        replaceRule(row, dialog.rule());
}

int StyleRulesWidget::applyRules()
{
    const MarrowUIWrapper::RuleApplier& apply = m_wrapper.ruleApplier();
    if (!apply) {
        setStatus(tr("Style rules cannot be applied to this model."));
        return -1;
    }
    std::vector<StyleRule> enabled;
    for (const StyleRule& rule : m_rules)
        if (rule.enabled)
            enabled.push_back(rule);
    if (enabled.empty()) {
        setStatus(tr("No rule is enabled."));
        return 0;
    }
    std::wstring message;
    const int changed = apply(enabled, message);
    if (changed < 0)
        setStatus(tr("The style rules were not applied: %1").arg(QString::fromStdWString(message)));
    else
        setStatus(tr("Style rules applied: %n feature(s) changed.", nullptr, changed));
    return changed;
}

QString StyleRulesWidget::statusText() const
{
    return m_status->text();
}

void StyleRulesWidget::setStatus(const QString& text)
{
    m_status->setText(text);
}

} // namespace kvon
