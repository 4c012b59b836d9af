#pragma once

// zlib-compressing sff_output_stream: the bytes written go into one zlib
// stream on a target stream that it does not own. The stream is finished by
// finish() or, at the latest, by the destructor.

#include "sff_write.h"

#include <memory>

namespace kvon {

class deflating_output_stream : public sff_output_stream {
public:
    deflating_output_stream() = default;
    deflating_output_stream(const deflating_output_stream&) = delete;
    deflating_output_stream& operator=(const deflating_output_stream&) = delete;
    ~deflating_output_stream() override;

    // Level -1 (zlib's default) to 9; false when zlib refuses.
    bool start(sff_output_stream* target, int level);
    bool write(const void* data, uint32_t count) override;
    // Writes the zlib trailer; false when that or any earlier target write failed.
    bool finish();

private:
    bool deflate_into_target(const void* data, uint32_t count, int flush);

    struct State;
    sff_output_stream* m_target = nullptr;
    std::unique_ptr<State> m_state;
    bool m_failed = false;
};

} // namespace kvon
