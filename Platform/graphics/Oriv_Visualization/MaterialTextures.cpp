#include "MaterialTextures.h"

#include <Oriv_Image/ImageIO.h>
#include <Oriv_Platform/Log.h>

#include <QFileInfo>
#include <QImageReader>
#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <mutex>
#include <set>

namespace kvon {

namespace {

int materialTexturesMipLevels()
{
    int levels = 1;
    for (int size = MaterialTextures::LayerSize; size > 1; size /= 2)
        ++levels;
    return levels;
}

} // namespace

bool MaterialTextures::FirstWarning(const std::wstring& file)
{
    // A view, its screenshot strips and the selection renderer meet the same files.
    static std::mutex mutex;
    static std::set<std::wstring> warned;
    std::lock_guard<std::mutex> lock(mutex);
    return warned.insert(file).second;
}

size_t MaterialTextures::LayerBytes()
{
    size_t bytes = 0;
    for (size_t size = LayerSize; size >= 1; size /= 2)
        bytes += size * size * 4;
    return bytes;
}

MaterialTextures::MaterialTextures(size_t memoryLimit) : m_limit(memoryLimit) {}

MaterialTextures::~MaterialTextures() = default;

int MaterialTextures::layerOf(const std::wstring& path)
{
    const auto known = m_known.find(path);
    if (known != m_known.end())
        return known->second;
    int& layer = m_known[path];
    layer = -1;
    const QString file = QString::fromStdWString(path);
    QString why;
    QImage image;
    if (path.empty() || !QFileInfo(file).isFile()) {
        why = QStringLiteral("is missing");
    } else {
        QImageReader reader(file);
        reader.setAutoTransform(true);
        std::wstring refused;
        image = ImageIO::ReadChecked(reader, &refused);
        if (image.isNull()) {
            why = QString::fromStdWString(refused);
        } else if (memoryUsed() + LayerBytes() > m_limit) {
            why = QStringLiteral("is over the texture memory limit of %1 MB").arg(double(m_limit) / (1 << 20), 0, 'f', 1);
            image = QImage();
        }
    }
    if (image.isNull()) {
        if (FirstWarning(path))
            KVON_LOG(Log::Warning, L"Texture \"" << path << L"\" " << why.toStdWString()
                                                 << L": drawn in its material's colour");
        return -1;
    }
    // Colours as they are: no alpha from the image (a road is not see-through).
    m_layers.push_back(image.convertToFormat(QImage::Format_RGBX8888)
                           .scaled(LayerSize, LayerSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    layer = int(m_layers.size()) - 1;
    return layer;
}

bool MaterialTextures::bind(QOpenGLFunctions_3_3_Core* gl, unsigned unit)
{
    if (m_layers.empty() || !gl)
        return false;
    gl->glActiveTexture(unit);
    if (m_uploadedLayers != int(m_layers.size())) {
        // A larger array is made whole again: layers are added seldom (a
        // new material), and GL 3.3 copies no texture into another.
        const int needed = int(m_layers.size());
        const int within = int(std::max<size_t>(1, m_limit / LayerBytes()));
        if (!m_texture || needed > m_capacity) {
            int capacity = 4;
            while (capacity < needed)
                capacity *= 2;
            capacity = std::max(needed, std::min(capacity, within));
            if (m_texture)
                gl->glDeleteTextures(1, &m_texture);
            gl->glGenTextures(1, &m_texture);
            gl->glBindTexture(GL_TEXTURE_2D_ARRAY, m_texture);
            const int levels = materialTexturesMipLevels();
            for (int level = 0, size = LayerSize; level < levels; ++level, size = std::max(1, size / 2))
                gl->glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, size, size, capacity, 0, GL_RGBA,
                                 GL_UNSIGNED_BYTE, nullptr);
            gl->glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_BASE_LEVEL, 0);
            gl->glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, levels - 1);
            gl->glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            gl->glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl->glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
            gl->glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
            m_capacity = capacity;
            m_uploadedLayers = 0;
        } else {
            gl->glBindTexture(GL_TEXTURE_2D_ARRAY, m_texture);
        }
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        for (int layer = m_uploadedLayers; layer < needed; ++layer)
            gl->glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, LayerSize, LayerSize, 1, GL_RGBA,
                                GL_UNSIGNED_BYTE, m_layers[size_t(layer)].constBits());
        gl->glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
        m_uploadedLayers = needed;
    } else {
        gl->glBindTexture(GL_TEXTURE_2D_ARRAY, m_texture);
    }
    gl->glActiveTexture(GL_TEXTURE0);
    return true;
}

void MaterialTextures::release(QOpenGLFunctions_3_3_Core* gl)
{
    if (m_texture && gl)
        gl->glDeleteTextures(1, &m_texture);
    m_texture = 0;
    m_uploadedLayers = 0;
    m_capacity = 0;
}

} // namespace kvon
