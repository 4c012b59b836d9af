#include "ComponentRoadDrawTool.h"

#include <Framework/KvonApplication.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Services/ModelCoreServicesImpl.h>

#include <Oriv_CoreAPI/StylesUtils.h>
#include <Oriv_Platform/Log.h>

#include <Styles/ComponentModelStyles.h>
#include <Styles/StyleManager.h>

#include <QCoreApplication>

namespace kvon {

namespace {

constexpr unsigned int componentRoadMruCount = 10;

// The references of an instanced assembly text; null when it holds none.
Dom componentRoadReferences(const std::wstring& instanced)
{
    const auto assembly = ComponentModel::AssemblyStyle::AssemblyStyleFromInstancedStyle(instanced);
    if (!assembly)
        return Dom();
    Dom body = Dom::Object();
    assembly->to(body);
    return body["references"];
}

} // namespace

ComponentRoadDrawTool::ComponentRoadDrawTool(std::shared_ptr<DrawToolSettings> settings, QObject* parent)
    : RoadDrawToolBase(std::move(settings), parent)
{
}

ComponentRoadDrawTool::~ComponentRoadDrawTool() = default;

QString ComponentRoadDrawTool::makeDrawStyleMruKey(const QString& toolName, const QString& styleTypeName)
{
    return QStringLiteral("%1%2%3.%4")
        .arg(QStringLiteral("Mru.DrawStyles."), QStringLiteral("DrawTool."), toolName, styleTypeName);
}

QString ComponentRoadDrawTool::drawStyleMruKey() const
{
    return makeDrawStyleMruKey(QString::fromStdWString(Settings()->toolName()),
                               QString::fromStdWString(ComponentModel::AssemblyStyle::GetTypeName()));
}

std::wstring ComponentRoadDrawTool::defaultDrawStyle() const
{
    return StylesUtils::DefaultStyleOfType(ComponentModel::AssemblyStyle::GetTypeName());
}

void ComponentRoadDrawTool::SetDrawStyle(const wchar_t* style)
{
    if (!isDrawStyleEditable() || !style || !*style || drawStyle == style)
        return;
    const std::wstring id(style);
    if (StyleManager::StyleTypeFromID(id) != ComponentModel::AssemblyStyle::GetType()) {
        // The panel's customised assembly is no style: the road keeps the
        // assembly the featurizer has.
        const QString custom = QCoreApplication::translate("kvon::RoadCreationStack", "Customized Assembly");
        if (id == custom.toStdWString())
            drawStyle = id;
        return;
    }
    drawStyle = id;
    if (Settings())
        if (KvonApplication* app = KvonApplication::Instance())
            app->UpdateMRUList(drawStyleMruKey(), QString::fromStdWString(id), componentRoadMruCount, false);
    const std::wstring instanced = instantiatedDrawStyle();
    setFeaturizerOverrideStyle(instanced, componentRoadReferences(instanced));
}

std::wstring ComponentRoadDrawTool::instantiatedDrawStyle() const
{
    const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
    const std::wstring instanced =
        styles ? ComponentModel::AssemblyStyle::Instantiate(DrawStyle(), *styles, false) : std::wstring();
    return instanced.empty() ? DrawStyle() : instanced;
}

void ComponentRoadDrawTool::setup()
{
    RoadDrawToolBase::setup();
    const bool wasEditable = isDrawStyleEditable();
    setDrawStyleEditable(true);
    struct RestoreEditable {
        ComponentRoadDrawTool* tool;
        bool editable;
        ~RestoreEditable() { tool->setDrawStyleEditable(editable); }
    } restore{this, wasEditable};
    if (Settings())
        if (KvonApplication* app = KvonApplication::Instance())
            SetDrawStyle(app->GetMRUItemAsString(drawStyleMruKey()).toStdWString().c_str());
    if (drawStyle.empty())
        SetDrawStyle(defaultDrawStyle().c_str());
}

void ComponentRoadDrawTool::teardown()
{
    drawStyle.clear();
    RoadDrawToolBase::teardown();
}

} // namespace kvon
