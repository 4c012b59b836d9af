#include "UIObjectImpl.h"

#include "UIObject.h"

#include <QRegularExpression>
#include <QString>

namespace kvon {

UIObjectImpl::UIObjectImpl() = default;

UIObjectImpl::~UIObjectImpl()
{
    // UI objects live on the GUI thread: a wait could only be for a call
    // further up this thread's own stack, which would never end.
    signals::disconnect_all(m_parentSubscriptions, false);
}

bool UIObjectImpl::IsValidName(const std::string& name)
{
    static const QRegularExpression rule(QStringLiteral("\\A[a-z0-9_]+\\z"),
                                         QRegularExpression::CaseInsensitiveOption);
    return rule.match(QString::fromStdString(name)).hasMatch();
}

void UIObjectImpl::setName(const std::string& name)
{
    if (IsValidName(name))
        m_name = name;
}

void UIObjectImpl::setParent(uiplatform::widget::UIObject* parent)
{
    m_parent = parent;
    if (!parent)
        return;
    // A notification from an earlier parent must not clear the link to the
    // current one.
    m_parentSubscriptions += parent->destroying.connect([this](uiplatform::widget::UIObject* dying) {
        if (dying == m_parent) {
            m_parent = nullptr;
            onParentDeleted();
        }
    });
}

void UIObjectImpl::setURI(const std::string& uri)
{
    m_uri = uri;
}

bool UIObjectImpl::onWidgetValueChanged(const std::string& name, const kvon::Dom& value)
{
    bool answer = false;
    valueChanged.emit(true, name, value, answer);
    return answer;
}

} // namespace kvon
