#pragma once

#include <UIPlatform/Resources/IResourceRenderer.h>

#include <memory>
#include <string>

class QSvgRenderer;

namespace kvon {

// Renders the SVG icons of the application's icon folder (the resource path
// joined with "ui/icons/svg"). A name without an extension gets ".svg"; a
// name that would leave the folder is refused. Registered for "svg" by the
// UI platform service.
class SvgResourceRenderer : public IResourceRenderer {
public:
    explicit SvgResourceRenderer(const std::wstring& resourcePath);
    ~SvgResourceRenderer() override;

protected:
    std::unique_ptr<IImage> render(const std::string& rendererData, const std::string& name,
                                   const std::string& fallbackName, const Settings& settings,
                                   bool useFallback) override;

private:
    std::wstring m_iconFolder;
    // Reused for every render; the registry's lock keeps it to one thread
    // at a time.
    std::unique_ptr<QSvgRenderer> m_svg;
};

} // namespace kvon
