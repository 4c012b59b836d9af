#pragma once

// The rule explorer of one model: its style rules (which style the features
// of a layer take when they match an expression) listed, added, edited,
// removed and applied. The rules live in the wrapper's rules file, written
// whole on every change; applying goes through the wrapper's rule applier
// (one undo step).
//
// Main thread only.

#include <Oriv_ModelUpgrade/StyleRuleIO.h>

#include <QDialog>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kvon {

class MarrowUIWrapper;

using StyleRule = ModelUpgrade::Version_15_0::StyleRule;

// Edits one rule. OK is refused, with the reason shown, for a rule without
// name or style, and for one the wrapper's check refuses.
class StyleRuleDialog : public QDialog {
    Q_OBJECT

public:
    StyleRuleDialog(const MarrowUIWrapper& wrapper, const StyleRule& rule, QWidget* parent = nullptr);

    StyleRule rule() const;
    // Why the rule as typed cannot be kept; empty when it can.
    QString problem() const;
    void accept() override;

private:
    const MarrowUIWrapper& m_wrapper;
    QLineEdit* m_name;
    QComboBox* m_layer;
    QLineEdit* m_expression;
    QComboBox* m_style;
    QCheckBox* m_enabled;
    QLabel* m_problem;
};

class StyleRulesWidget : public QWidget {
    Q_OBJECT

public:
    explicit StyleRulesWidget(MarrowUIWrapper& wrapper, QWidget* parent = nullptr);
    ~StyleRulesWidget() override;

    const std::vector<StyleRule>& rules() const { return m_rules; }
    // Each change is written to the rules file at once; false, with the
    // reason shown, when it could not be (the change is then not kept).
    bool addRule(const StyleRule& rule);
    bool replaceRule(int row, const StyleRule& rule);
    bool removeRule(int row);
    // Applies the enabled rules; the number of features changed, -1 when
    // they could not be applied (the reason is shown).
    int applyRules();
    // Reads the rules file again.
    void reload();
    QString statusText() const;

private:
    bool store(const std::vector<StyleRule>& rules);
    void fill();
    void editRow(int row);
    void setStatus(const QString& text);

    MarrowUIWrapper& m_wrapper;
    std::vector<StyleRule> m_rules;
    QTreeWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_remove;
    QPushButton* m_apply;
    QLabel* m_status;
};

} // namespace kvon
