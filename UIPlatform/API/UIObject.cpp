/*
 * Keeps an object's name, parent and address in its implementation object; the address logic and
 * the order of teardown live here. Names and parent links have to be in place before buildURI()
 * runs, because it joins an ancestor's address and the object's name, then descends so that
 * children can build on the result. getURI() and evaluateURI() only take a stored address apart.
 */
#include "UIObject.h"

#include "UIObjectImpl.h"

namespace kvon::uiplatform::widget {

namespace {
const char kUiUriScheme[] = "gui://";
constexpr size_t kUiUriSchemeLength = sizeof(kUiUriScheme) - 1;
} // namespace

UIObject::UIObject()
    : UIObject(std::make_unique<kvon::UIObjectImpl>())
{
}

UIObject::UIObject(std::unique_ptr<kvon::UIObjectImpl> impl)
    : m_impl(std::move(impl))
{
    // A null impl is replaced by a plain one, so the other methods use m_impl without a check.
    if (!m_impl)
        m_impl = std::make_unique<kvon::UIObjectImpl>();
    m_impl->setOwner(*this);
}

UIObject::~UIObject()
{
    for (const auto& entry : getProperties())
        entry.second->unbindAll();
    // Subscribers run while m_impl still exists, so they can read the name and address; the
    // derived parts of the object are already gone.
    destroying.emit(true, this);
    m_impl.reset();
    destroying.disconnect_all(false);
}

std::vector<std::shared_ptr<UIObject>> UIObject::getChildObjects() const
{
    return {};
}

std::string UIObject::getName() const
{
    return m_impl->getName();
}

void UIObject::setName(const std::string& name)
{
    m_impl->setName(name);
}

UIObject* UIObject::getParent() const
{
    return m_impl->getParent();
}

void UIObject::setParent(UIObject* parent)
{
    m_impl->setParent(parent);
}

std::string UIObject::getURI(bool relative) const
{
    const std::string& uri = m_impl->getURI();
    if (!relative || uri.compare(0, kUiUriSchemeLength, kUiUriScheme) != 0)
        return uri;
    const size_t slash = uri.find('/', kUiUriSchemeLength);
    if (slash == std::string::npos)
        return uri;
    return uri.substr(slash + 1);
}

void UIObject::setURI(const std::string& uri)
{
    m_impl->setURI(uri);
}

void UIObject::buildURI()
{
    const std::string name = getName();
    if (!name.empty() && m_impl->getURI().empty()) {
        for (UIObject* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
            std::string uri = ancestor->getURI();
            if (uri.empty())
                continue;
            if (uri.back() != '/')
                uri += '/';
            m_impl->setURI(uri + name);
            break;
        }
    }
    for (const std::shared_ptr<UIObject>& child : getChildObjects())
        if (child)
            child->buildURI();
}

void UIObject::evaluateURI(std::string* path, std::string* parentPath, std::string* name) const
{
    const std::string& uri = m_impl->getURI();
    if (uri.empty() || uri.compare(0, kUiUriSchemeLength, kUiUriScheme) != 0)
        return;
    const std::string rest = uri.substr(kUiUriSchemeLength);
    const size_t split = rest.rfind('/');
    if (path)
        *path = rest;
    if (parentPath)
        *parentPath = split == std::string::npos ? rest : rest.substr(0, split);
    if (name)
        *name = split == std::string::npos ? rest : rest.substr(split + 1);
}

std::string UIObject::SanitizeIdForUri(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == '&')
            result += "and";
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            result += c;
        else
            result += '_';
    }
    return result;
}

} // namespace kvon::uiplatform::widget
