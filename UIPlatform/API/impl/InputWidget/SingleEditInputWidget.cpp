#include <UIPlatform/API/impl/InputWidget/SingleEditInputWidget.h>

#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/Qt/QElideLineEdit.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetField.h>

#include <QWidget>

namespace kvon::uiplatform::inputwidget {

namespace {
constexpr int kSingleEditErrorsMarker = 4;
} // namespace

SingleEditInputWidget::SingleEditInputWidget(widget::UIContext* context, const std::string& title,
                                             const std::string& value, const std::string& name,
                                             const std::wstring& styleSheet)
    : InputWidget(context, name, styleSheet)
{
    SingleEditInputWidget::setupUi(title, value, name);
}

SingleEditInputWidget::SingleEditInputWidget(widget::UIContext* context, const std::string& value,
                                             const std::string& name, const std::wstring& styleSheet)
    : InputWidget(context, name, styleSheet)
{
    SingleEditInputWidget::setupUi(std::string(), value, name);
}

SingleEditInputWidget::~SingleEditInputWidget()
{
    m_selectAllConnection.disconnect(true);
    signals::disconnect_all(m_connections, true);
}

void SingleEditInputWidget::setupUi(const std::string& title, const std::string& value, const std::string& name)
{
    m_editor = std::make_shared<controls::LabeledEditableText>(std::string(), value, true, name,
                                                                L"inputwidget/LabeledEditableText.qss");
    m_editor->setEnableEditIndicator(true);
    m_editor->setStyleSheetProperty("noTitle", title.empty(), true);
    m_field = addWidget(m_editor);
    m_connections += m_editor->textEdited.connect([this](const std::string& text) { onTextEdited(text); });
    m_connections += m_editor->textChanged.connect([this](const std::string& text) { onTextChanged(text); });
    m_connections += m_field->returnPressed.connect([this](bool& handled) {
        if (onReturnPressed())
            handled = true;
    });
    const std::shared_ptr<Property> editorValue = m_editor->value();
    m_connections += editorValue->valueChanged.connect(
        [this](const Property*, const kvon::Dom&) { evaluateAllMarkers(false); });
    m_connections += editorValue->valueChangedByBinding.connect(
        [this](const Property*, const kvon::Dom&) { m_pendingCommit = false; });
}

std::shared_ptr<SingleEditInputWidget::Property> SingleEditInputWidget::value() const
{
    return m_editor ? m_editor->value() : nullptr;
}

void SingleEditInputWidget::onTextEdited(const std::string&)
{
    if (getLockable() && getLocked())
        setLocked(false);
}

void SingleEditInputWidget::onTextChanged(const std::string&)
{
    m_pendingCommit = true;
    m_consumeReturn = getLockable() && !getLocked();
}

bool SingleEditInputWidget::onReturnPressed()
{
    if (m_pendingCommit) {
        m_pendingCommit = false;
        if (getLockable() && !getLocked() && m_field->getMarker() != kSingleEditErrorsMarker)
            setLocked(true);
    }
    if (m_consumeReturn) {
        m_consumeReturn = false;
        return true;
    }
    return false;
}

std::string SingleEditInputWidget::getValue() const
{
    return m_editor->getValue();
}

bool SingleEditInputWidget::setValue(const std::string& value)
{
    return m_editor->setValue(value);
}

std::shared_ptr<SingleEditInputWidget::Property> SingleEditInputWidget::displayValue() const
{
    return m_editor->displayValue();
}

std::string SingleEditInputWidget::getDisplayValue() const
{
    return m_editor->getDisplayValue();
}

bool SingleEditInputWidget::setDisplayValue(const std::string& value)
{
    return m_editor->setDisplayValue(value);
}

std::shared_ptr<SingleEditInputWidget::Property> SingleEditInputWidget::postfix() const
{
    return m_editor->postfix();
}

std::string SingleEditInputWidget::getPostfix() const
{
    return m_editor->getPostfix();
}

bool SingleEditInputWidget::setPostfix(const std::string& postfix)
{
    return m_editor->setPostfix(postfix);
}

void SingleEditInputWidget::setQValidator(const QValidator* validator)
{
    m_editor->setQValidator(validator);
}

std::shared_ptr<SingleEditInputWidget::Property> SingleEditInputWidget::lockable() const
{
    return m_field->lockable();
}

bool SingleEditInputWidget::getLockable() const
{
    return m_field->getLockable();
}

bool SingleEditInputWidget::setLockable(bool lockable)
{
    return m_field->setLockable(lockable);
}

std::shared_ptr<SingleEditInputWidget::Property> SingleEditInputWidget::locked() const
{
    return m_field->locked();
}

bool SingleEditInputWidget::getLocked() const
{
    return m_field->getLocked();
}

bool SingleEditInputWidget::setLocked(bool locked)
{
    return m_field->setLocked(locked);
}

void SingleEditInputWidget::setAutoSelectAllText(bool enable)
{
    m_selectAllConnection.disconnect(false);
    m_selectAllConnection = signals::connection();
    if (enable)
        m_selectAllConnection =
            m_editor->value()->valueChanged.connect([this](const Property*, const kvon::Dom&) { selectAllText(); });
}

void SingleEditInputWidget::selectAllText() const
{
    QWidget* root = m_editor ? m_editor->getQWidget() : nullptr;
    auto* edit = root ? root->findChild<qt::QElideLineEdit*>() : nullptr;
    if (!edit)
        return;
    if (edit->hasFocus())
        edit->selectAll();
    else
        edit->setFocus(Qt::TabFocusReason);
}

} // namespace kvon::uiplatform::inputwidget
