#include "deflating_output_stream.h"

#include <cassert>
#include <vector>
#include <zlib.h>

namespace kvon {

struct deflating_output_stream::State {
    z_stream z {};
    std::vector<unsigned char> buffer = std::vector<unsigned char>(65536);
    bool finished = false;
};

deflating_output_stream::~deflating_output_stream()
{
    if (!m_state)
        return;
    finish();
    deflateEnd(&m_state->z);
}

bool deflating_output_stream::start(sff_output_stream* target, int level)
{
    assert((-1 <= level) && (level <= 9) && "(-1 <= compression) && (compression <= 9)");
    if (m_state || !target)
        return false;
    auto state = std::make_unique<State>();
    if (deflateInit(&state->z, level) != Z_OK)
        return false;
    m_target = target;
    m_state = std::move(state);
    return true;
}

bool deflating_output_stream::deflate_into_target(const void* data, uint32_t count, int flush)
{
    if (!m_state || m_state->finished || m_failed)
        return false;
    z_stream& z = m_state->z;
    z.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    z.avail_in = count;
    const uInt size = uInt(m_state->buffer.size());
    do {
        z.next_out = m_state->buffer.data();
        z.avail_out = size;
        if (deflate(&z, flush) == Z_STREAM_ERROR) {
            m_failed = true;
            return false;
        }
        const uInt produced = size - z.avail_out;
        // A target that refuses bytes would leave a cut zlib stream behind.
        if (produced && !m_target->write(m_state->buffer.data(), produced)) {
            m_failed = true;
            return false;
        }
    } while (z.avail_out == 0);
    return true;
}

bool deflating_output_stream::write(const void* data, uint32_t count)
{
    return deflate_into_target(data, count, Z_NO_FLUSH);
}

bool deflating_output_stream::finish()
{
    if (!m_state)
        return false;
    if (m_state->finished)
        return !m_failed;
    const bool ok = deflate_into_target(nullptr, 0, Z_FINISH);
    m_state->finished = true;
    return ok;
}

} // namespace kvon
