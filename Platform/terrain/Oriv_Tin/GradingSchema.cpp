/*
 * Turns the stored JSON into levels of shared grading components and back, and gives checked
 * access to single faces. Reading is all or nothing, while the material calls go through face()
 * and then through the per-kind helpers, so they need no range checks of their own.
 */
#include <Oriv_Tin/GradingSchema.h>

#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/GradingMaterial.h>

namespace kvon {

bool GradingSchema::fromJson(const std::string& json)
{
    m_levels.clear();
    const Dom body = Dom::FromJson(json);
    if (!body.isObject() || !body["levels"].isArray())
        return false;
    // Built aside and moved in at the end, so a bad face in a late level can't leave earlier
    // levels behind.
    std::vector<std::vector<std::shared_ptr<GradingComponent>>> levels;
    for (const Dom& level : body["levels"].array()) {
        if (!level.isObject() || !level["faces"].isArray())
            return false;
        std::vector<std::shared_ptr<GradingComponent>> faces;
        for (const Dom& face : level["faces"].array()) {
            auto component = GradingComponent::Create(face);
            if (!component)
                return false;
            faces.push_back(std::move(component));
        }
        levels.push_back(std::move(faces));
    }
    m_levels = std::move(levels);
    return true;
}

std::string GradingSchema::toJson() const
{
    Dom body = Dom::Object();
    Dom& levels = body["levels"];
    levels = Dom::Array();
    for (const auto& faces : m_levels) {
        Dom level = Dom::Object();
        Dom& list = level["faces"];
        list = Dom::Array();
        for (const auto& face : faces) {
            Dom item = Dom::Object();
            face->toDom(item);
            list.append(item);
        }
        levels.append(level);
    }
    return body.ToJson("\t", "\r\n");
}

std::shared_ptr<GradingComponent> GradingSchema::face(size_t level, size_t index) const
{
    // faceCount is 0 for a level out of range, so this one test guards both subscripts.
    return index < faceCount(level) ? m_levels[level][index] : nullptr;
}

bool GradingSchema::setMaterial(size_t level, size_t index, const std::wstring& material)
{
    // The component is shared, not copied: whoever holds this face's pointer sees the new material
    // too.
    const auto component = face(level, index);
    return component && setGradingMaterial(*component, material);
}

std::wstring GradingSchema::material(size_t level, size_t index) const
{
    const auto component = face(level, index);
    return component ? gradingMaterial(*component) : std::wstring();
}

} // namespace kvon
