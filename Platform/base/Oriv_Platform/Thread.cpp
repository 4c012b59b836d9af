#include "Thread.h"

#include <pthread.h>

namespace kvon {
namespace {
thread_local std::string t_name;
}

void Thread::SetCurrentName(const std::string& utf8Name)
{
    t_name = utf8Name;
    // The kernel keeps 15 bytes for debuggers and `top`; cut at a whole UTF-8 character.
    size_t end = 0;
    for (size_t i = 0; i < utf8Name.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8Name[i]);
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > 15)
            break;
        i += len;
        end = i;
    }
    const std::string shortName = utf8Name.substr(0, end);
    pthread_setname_np(pthread_self(), shortName.c_str());
}

std::string Thread::CurrentName()
{
    return t_name;
}

} // namespace kvon
