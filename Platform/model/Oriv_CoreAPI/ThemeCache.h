#pragma once

// The themes the factory made, held weakly: clearing the cache marks every
// live theme for computing again (the model's data changed under them).

#include <memory>
#include <mutex>
#include <vector>

namespace kvon::api {

class ATheme;

class ThemeCache {
public:
    void add(const std::shared_ptr<ATheme>& theme);
    void clear();
    // The live themes the cache knows.
    size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::weak_ptr<ATheme>> m_themes;
};

} // namespace kvon::api
