#include "DsFdoScript.h"

#include "MappingManager.h"

#include <Framework/KvonApplication.h>
#include <Framework/MultiValueEditors/MultiValueBase.h>
#include <Framework/Widgets/JSEdit.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kvon {

DsFdoScript::DsFdoScript(MappingManager* manager, MappingEditorFactory*, QWidget* parent)
    : DsFdoWidget(manager, parent)
{
    setObjectName(QStringLiteral("DsFdoScript"));
    resize(584, 368);
    const auto formText = [](const char* text) { return QCoreApplication::translate("DsFdoScript", text); };
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    m_edit = new QPushButton(formText("Edit"), this);
    m_edit->setObjectName(QStringLiteral("btnEdit"));
    m_edit->setEnabled(false);
    buttons->addWidget(m_edit);
    m_revert = new QPushButton(formText("Revert"), this);
    m_revert->setObjectName(QStringLiteral("btnRevert"));
    m_revert->setEnabled(false);
    buttons->addWidget(m_revert);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttons);
    m_script = new JSEdit(this);
    m_script->setObjectName(QStringLiteral("edtScript"));
    m_script->setEnabled(false);
    layout->addWidget(m_script);

    m_script->installEventFilter(this);
    connect(m_edit, &QPushButton::clicked, this, &DsFdoScript::onEditClicked);
    connect(m_revert, &QPushButton::clicked, this, &DsFdoScript::onRevertClicked);
    connect(m_script, &QPlainTextEdit::textChanged, this, &DsFdoScript::onScriptEdited);
}

DsFdoScript::~DsFdoScript() = default;

void DsFdoScript::loadConfigs()
{
    m_edited = false;
    const FdoConfigList& configs = mappingManager()->configs();
    if (configs.empty())
        return;
    const std::wstring targetClass = configs.front()->targetClassName;
    std::wstring reference;
    size_t generated = configs.front()->getScript(reference) ? 1 : 0;
    bool multiple = false;
    for (size_t i = 1; i < configs.size(); ++i) {
        if (configs[i]->targetClassName != targetClass) {
            setEnabled(false);
            return;
        }
        std::wstring script;
        if (configs[i]->getScript(script))
            ++generated;
        multiple = multiple || script != reference;
    }
    m_edit->setEnabled(generated > 0);
    m_revert->setEnabled(generated < configs.size());

    {
        const QSignalBlocker blocker(m_script);
        if (multiple) {
            m_script->setPlainText(MultiValueBase::MultipleValuesString());
            m_script->setEnabled(false);
        } else {
            const QString text = QString::fromStdWString(reference);
            if (m_script->toPlainText() != text)
                m_script->setPlainText(text);
            QSet<QString> ids;
            const fdo::TableDef& source = mappingManager()->sourceTable();
            for (const fdo::ColumnDef& column : source.Columns())
                ids.insert(QStringLiteral("SOURCE.%1").arg(QString::fromStdWString(column.Name)));
            KvonApplication* app = KvonApplication::Instance();
            const Database* db = app ? app->GetActiveModelDb() : nullptr;
            const ClassID classID = db ? db->GetClassID(targetClass) : -1;
            if (const std::shared_ptr<const fdo::TableDef> def = classID >= 0 ? db->GetTableDef(classID) : nullptr)
                for (const fdo::ColumnDef& column : def->Columns())
                    ids.insert(QStringLiteral("%1.%2").arg(QString::fromStdWString(targetClass),
                                                           QString::fromStdWString(column.Name)));
            m_script->setKnownIds(ids);
            m_script->setEnabled(generated == 0);
        }
    }
    m_edited = false;
}

void DsFdoScript::onEditClicked()
{
    for (const auto& config : mappingManager()->configs()) {
        std::wstring script;
        config->getScript(script);
        config->customScript = script;
    }
    Q_EMIT mappingManager()->scriptChanged();
    Q_EMIT modified();
}

void DsFdoScript::onRevertClicked()
{
    for (const auto& config : mappingManager()->configs())
        config->customScript.clear();
    Q_EMIT mappingManager()->scriptChanged();
    Q_EMIT modified();
}

void DsFdoScript::onScriptEdited()
{
    m_edited = true;
}

bool DsFdoScript::eventFilter(QObject* watched, QEvent* event)
{
    if (m_edited && watched == m_script && m_script->isEnabled() && event->type() == QEvent::FocusOut) {
        const std::wstring text = m_script->toPlainText().toStdWString();
        for (const auto& config : mappingManager()->configs())
            config->customScript = text;
    }
    return DsFdoWidget::eventFilter(watched, event);
}

} // namespace kvon
