#include "ExpressionLineEdit.h"

#include <Framework/ExpressionEditor/KVONExpressionEditor.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/Utils/SchemaTranslator.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/LandArea.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/DbPool.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>

#include <QAbstractListModel>
#include <QAction>
#include <QPointer>

#include <algorithm>
#include <cwctype>

namespace kvon {

namespace {

// Case-blind, character by character; a prefix sorts first.
bool attributeNameLess(const std::wstring& a, const std::wstring& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const wint_t ca = std::towlower(static_cast<wint_t>(a[i]));
        const wint_t cb = std::towlower(static_cast<wint_t>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

bool isLargeOrOpaqueType(int type)
{
    return type == -1 || type == -2 || type == fdo::DataType_Byte || type == fdo::DataType_BLOB
        || type == fdo::DataType_CLOB;
}

// Suggestions first, then the attribute names sorted.
class ExpressionAttributeListModel : public QAbstractListModel {
public:
    ExpressionAttributeListModel(const fdo::TableDef* table, bool textOnly, std::vector<std::wstring> suggestions,
                                 QObject* parent)
        : QAbstractListModel(parent)
        , m_table(table)
        , m_textOnly(textOnly)
        , m_suggestions(std::move(suggestions))
    {
        for (const fdo::ColumnDef& column : m_table->Columns())
            if (!m_textOnly || !isLargeOrOpaqueType(column.Type))
                m_names.push_back(column.Name);
        std::sort(m_names.begin(), m_names.end(), attributeNameLess);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_suggestions.size() + m_names.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
            return QVariant();
        const size_t row = static_cast<size_t>(index.row());
        if (row < m_suggestions.size()) {
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return QString::fromStdWString(m_suggestions[row]);
            return QVariant();
        }
        const std::wstring& name = m_names[row - m_suggestions.size()];
        if (role == Qt::DisplayRole)
            return QString::fromStdWString(name);
        if (role == Qt::EditRole)
            return QString::fromStdString(fdo::Expression::QuoteIdentifier(name));
        return QVariant();
    }

private:
    const fdo::TableDef* m_table;
    bool m_textOnly;
    std::vector<std::wstring> m_suggestions;
    std::vector<std::wstring> m_names;
};

bool isStyleClassType(ClassType c)
{
    if (c >= 2000)
        return c == 2001 || c == 2004;
    return (c >= 201 && c <= 210) || c == 213 || c == 214 || c == 216 || c >= 218;
}

} // namespace

ExpressionLineEdit::ExpressionLineEdit(QWidget* parent, const wchar_t* attribute, UnitType unitType, bool isFilter,
                                       bool textPropertyOnly)
    : UnitComboBox(parent, unitType, true)
    , m_isFilter(isFilter)
    , m_textPropertyOnly(textPropertyOnly)
{
    m_expressionAction =
        new QAction(QIcon(QStringLiteral(":/Icons/Common/datamapping.png")), tr("Expression Editor..."), this);
    m_styleAction = new QAction(QIcon(QStringLiteral(":/Icons/Common/edit_32.png")), tr("Style Chooser..."), this);
    setAttribute(attribute);
    extendedLineEdit()->registerButton(m_expressionAction);
    extendedLineEdit()->registerButton(m_styleAction);
    connect(m_expressionAction, SIGNAL(triggered(bool)), this, SLOT(onMenuAction()));
    connect(m_styleAction, SIGNAL(triggered(bool)), this, SLOT(onMenuAction()));
    updateButtons();
}

ExpressionLineEdit::~ExpressionLineEdit() = default;

void ExpressionLineEdit::set(const fdo::TableDef& table, ClassType classType, fdo::Database* database)
{
    const QSignalBlocker block(this);
    m_database.reset(database ? fdo::DbPool::GetConnection(database->Path(), nullptr, nullptr, false) : nullptr);
    m_classType = classType;
    m_table.CopyFrom(table);
    updateButtons();
    installModel();
}

void ExpressionLineEdit::setAttribute(const wchar_t* attribute)
{
    m_attribute = attribute;
    const std::wstring styleNames[] = {Building::_RoofMaterial(),         LandArea::_RuleGradingBehavior(),
                                       LandArea::_ManualGradingBehavior(), CityFeature::_RuleStyle(),
                                       CityFeature::_ManualStyle(),        Road::_AssemblyStyle()};
    m_styleAttribute = attribute
        && std::find(std::begin(styleNames), std::end(styleNames), std::wstring(attribute)) != std::end(styleNames);
}

void ExpressionLineEdit::setIsFilter(bool isFilter)
{
    m_isFilter = isFilter;
}

void ExpressionLineEdit::setSuggestions(const std::vector<std::wstring>& suggestions)
{
    m_suggestions = suggestions;
    installModel();
}

void ExpressionLineEdit::setTextPropertyOnly(bool textOnly)
{
    m_textPropertyOnly = textOnly;
    installModel();
}

bool ExpressionLineEdit::isStyleButtonVisible() const
{
    return extendedLineEdit()->hasButton(m_styleAction);
}

void ExpressionLineEdit::installModel()
{
    const QSignalBlocker block(this);
    // A new list must not replace the text with its first row.
    const QString text = currentText();
    setModel(new ExpressionAttributeListModel(&m_table, m_textPropertyOnly, m_suggestions, this));
    setCurrentIndex(-1);
    setEditText(text);
}

void ExpressionLineEdit::updateButtons()
{
    const QSignalBlocker block(this);
    // The field's buttons show the registered actions; hiding one unregisters it.
    if (m_styleAttribute && isStyleClassType(m_classType))
        extendedLineEdit()->registerButton(m_styleAction);
    else
        extendedLineEdit()->unregisterButton(m_styleAction);
}

void ExpressionLineEdit::onMenuAction(QAction* action)
{
    if (!action)
        action = qobject_cast<QAction*>(sender());
    KvonApplication* app = KvonApplication::Instance();
    if (action == m_expressionAction) {
        Analytics::LogUsage(44);
        KVONExpressionEditor::Config config;
        config.expressionMode = !m_isFilter;
        config.spatialFunctions = false;
        config.expression = currentText();
        const bool empty = config.expression.isEmpty();
        if (m_isFilter)
            config.title = empty ? tr("Create Filter") : tr("Edit Filter");
        else
            config.title = empty ? tr("Create Expression") : tr("Edit Expression");
        if (m_attribute) {
            Database* model = app ? app->GetActiveModelDb() : nullptr;
            const SchemaInfo* schema = model ? model->GetSchemaInfo() : nullptr;
            const std::wstring name = schema ? schema->displayName(m_attribute) : std::wstring(m_attribute);
            config.title = SchemaTranslator::Translate(name.c_str());
        }
        // The dialog is this field's child: an item view that shows the field
        // as a cell editor keeps it open while focus is inside it, where a
        // dialog of the window would close (delete) the cell under the dialog.
        // Should its owner delete the field all the same, the dialog goes
        // with it and its text is not written.
        const QPointer<ExpressionLineEdit> self(this);
        const QPointer<KVONExpressionEditor> editor(
            new KVONExpressionEditor(this, config, m_database.get(), m_table));
        const int result = editor->exec();
        if (!self || !editor)
            return;
        const QString text = editor->expression();
        delete editor.data();
        if (result == QDialog::Accepted)
            setEditText(text);
    } else if (action == m_styleAction) {
        KvonDocument* document = app ? app->ActiveDocument() : nullptr;
        if (!document)
            return;
        const QString text = currentText();
        const QString current = text.size() >= 2 ? text.mid(1, text.size() - 2) : QString();
        const QString chosen = document->GetStylesWrapper().chooseStyle(
            m_classType, m_attribute ? QString::fromWCharArray(m_attribute) : QString(), current, this);
        if (!chosen.isEmpty())
            setEditText(QStringLiteral("'%1'").arg(chosen));
    }
}

} // namespace kvon
