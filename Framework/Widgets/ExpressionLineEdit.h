#pragma once

// A field for an expression or filter over a feature table: its drop-down
// offers the caller's suggestions and the table's attribute names (picking
// one writes the quoted identifier), and its buttons open the expression
// editor on the text and, for style attributes, the style chooser.

#include <Oriv_UiComponents/UnitComboBox.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_FeatureStore/DbHandle.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <string>
#include <vector>

class QAction;

namespace fdo {
class Database;
}

namespace kvon {

class ExpressionLineEdit : public UnitComboBox {
    Q_OBJECT

public:
    ExpressionLineEdit(QWidget* parent, const wchar_t* attribute, UnitType unitType, bool isFilter,
                       bool textPropertyOnly);
    ~ExpressionLineEdit() override;

    void set(const fdo::TableDef& table, ClassType classType, fdo::Database* database);
    void setAttribute(const wchar_t* attribute);
    void setIsFilter(bool isFilter);
    void setSuggestions(const std::vector<std::wstring>& suggestions);
    const std::vector<std::wstring>& suggestions() const { return m_suggestions; }
    void setTextPropertyOnly(bool textOnly);

    QAction* expressionAction() const { return m_expressionAction; }
    QAction* styleAction() const { return m_styleAction; }
    bool isStyleButtonVisible() const;

protected Q_SLOTS:
    void onMenuAction(QAction* action = nullptr);

private:
    void updateButtons();
    void installModel();

    const wchar_t* m_attribute = nullptr;
    QAction* m_expressionAction = nullptr;
    QAction* m_styleAction = nullptr;
    fdo::DbHandle m_database;
    ClassType m_classType = 0;
    fdo::TableDef m_table;
    bool m_isFilter = false;
    bool m_styleAttribute = false;
    bool m_textPropertyOnly = false;
    std::vector<std::wstring> m_suggestions;
};

} // namespace kvon
