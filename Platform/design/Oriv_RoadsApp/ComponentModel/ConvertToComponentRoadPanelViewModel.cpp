#include "ConvertToComponentRoadPanelViewModel.h"

#include <QString>

namespace kvon::ComponentModel {

const char* const ConvertToComponentRoadPanelViewModel::STREETSTYLEDROPDOWN_PROPNAME = "streetStyleDropdown";
const char* const ConvertToComponentRoadPanelViewModel::STYLELINK_PROPNAME = "styleLink";
const char* const ConvertToComponentRoadPanelViewModel::ASSEMBLYCARPETTOGGLE_PROPNAME = "assemblyCarpetToggle";
const char* const ConvertToComponentRoadPanelViewModel::CONVERTROAD_PROPNAME = "convertRoad";
const char* const ConvertToComponentRoadPanelViewModel::CANCELACTION_PROPNAME = "cancelAction";
const char* const ConvertToComponentRoadPanelViewModel::WINDOWCLOSING_PROPNAME = "windowClosing";
const wchar_t* const ConvertToComponentRoadPanelViewModel::CONVERTTOCOMPONENTROADTOOL_UNDOSTR_KEY =
    L"CONVERTTOCOMPONENTROADTOOL_UNDOSTR_KEY";
const wchar_t* const ConvertToComponentRoadPanelViewModel::CONVERTTOCOMPONENTROADTOOL_VARIEDASSEMBLIES_KEY =
    L"CONVERTTOCOMPONENTROADTOOL_VARIEDASSEMBLIES_KEY";

namespace {

std::string cvmUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

} // namespace

ConvertToComponentRoadPanelViewModel::ConvertToComponentRoadPanelViewModel(std::shared_ptr<ConvertModel> model)
    : m_model(std::move(model))
{
    using Platform::Properties::Property;
    addProperty(STREETSTYLEDROPDOWN_PROPNAME, Dom(""), Property::ReadWrite)
        ->bindChanged(this, [this](const Property*, const Dom& value) {
            // A key the road does not have puts the model's selection back.
            if (!m_refreshing && m_model && !m_model->selectStyle(QString::fromStdString(value.asString()).toStdWString()))
                refresh();
        });
    addProperty(STYLELINK_PROPNAME, Dom(""), Property::ReadWrite);
    addProperty(ASSEMBLYCARPETTOGGLE_PROPNAME, Dom(false), Property::ReadWrite)
        ->bindChanged(this, [this](const Property*, const Dom& value) {
            if (!m_refreshing && m_model)
                m_model->setPreview(value.asBool());
        });
    // Events: each set is one request.
    addProperty(CONVERTROAD_PROPNAME, Property::Write)->bindChanged(this, [this](const Property*, const Dom& value) {
        if (value.asBool() && m_model && m_model->convert)
            m_model->convert();
    });
    const auto cancel = [this](const Property*, const Dom& value) {
        if (value.asBool() && m_model && m_model->cancel)
            m_model->cancel();
    };
    addProperty(CANCELACTION_PROPNAME, Property::Write)->bindChanged(this, cancel);
    addProperty(WINDOWCLOSING_PROPNAME, Property::Write)->bindChanged(this, cancel);
    if (m_model)
        m_model->changed = [this] { refresh(); };
    refresh();
}

ConvertToComponentRoadPanelViewModel::~ConvertToComponentRoadPanelViewModel()
{
    if (m_model)
        m_model->changed = nullptr;
}

bool ConvertToComponentRoadPanelViewModel::getStreetStyleIds(std::vector<std::pair<std::string, std::string>>& items) const
{
    items.clear();
    if (!m_model || m_model->streetStyles().empty())
        return false;
    items.emplace_back(cvmUtf8(ConvertModel::AllStyles), text(ConvertModel::AllStyles, "All styles"));
    for (const std::wstring& style : m_model->streetStyles())
        items.emplace_back(cvmUtf8(style), cvmUtf8(style));
    return true;
}

std::string ConvertToComponentRoadPanelViewModel::text(const std::wstring& key, const char* fallback) const
{
    const std::wstring found = m_model && m_model->text ? m_model->text(key) : std::wstring();
    return found.empty() ? std::string(fallback) : cvmUtf8(found);
}

std::string ConvertToComponentRoadPanelViewModel::linkText() const
{
    if (!m_model)
        return {};
    if (m_model->variedAssemblies())
        return text(CONVERTTOCOMPONENTROADTOOL_VARIEDASSEMBLIES_KEY, "Varied assemblies");
    const std::wstring assembly = m_model->selectedAssembly();
    if (assembly.empty())
        return "Choose an assembly";
    // The style's own name, without its type folder.
    const size_t slash = assembly.rfind(L'/');
    return cvmUtf8(slash == std::wstring::npos ? assembly : assembly.substr(slash + 1));
}

void ConvertToComponentRoadPanelViewModel::refresh()
{
    if (!m_model)
        return;
    m_refreshing = true;
    setPropertyValue(STREETSTYLEDROPDOWN_PROPNAME, Dom(cvmUtf8(m_model->selectedStyle())));
    setPropertyValue(STYLELINK_PROPNAME, Dom(linkText()));
    setPropertyValue(ASSEMBLYCARPETTOGGLE_PROPNAME, Dom(m_model->preview()));
    m_refreshing = false;
}

} // namespace kvon::ComponentModel
