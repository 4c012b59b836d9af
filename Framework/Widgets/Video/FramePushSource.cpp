/*
 * Passes frames from a rendering thread to an encoding thread through two image slots guarded by
 * one mutex. deliverImage copies into the back slot and raises m_pending; takeFrame swaps the
 * slots, lowers the flag and wakes the producer. The first error recorded stays, and deliverImage
 * then refuses further frames.
 */
#include "FramePushSource.h"

#include <Oriv_Image/IImage.h>
#include <Oriv_Image/ImageUtil.h>

#include <algorithm>
#include <cstring>
#include <iostream>

namespace kvon {

// A duration of zero or less becomes 1, because takeFrame divides by it.
FramePushSource::FramePushSource(int64_t frameDuration100ns, bool doNotBlock)
    : m_frameDuration100ns(frameDuration100ns > 0 ? frameDuration100ns : 1), m_doNotBlock(doNotBlock)
{
}

FramePushSource::~FramePushSource()
{
    std::wcerr << L"video stats: received: " << m_received << L", written: " << m_written
               << L", missing: " << m_missing << L", dropped: " << m_dropped << std::endl;
}

VideoExporter::ErrorCode FramePushSource::getError() const
{
    return static_cast<VideoExporter::ErrorCode>(m_error.load());
}

void FramePushSource::setError(VideoExporter::ErrorCode error)
{
    // The exchange succeeds only while the value is still NoError, so a later InternalError does
    // not replace a SendTimeout.
    int expected = VideoExporter::NoError;
    m_error.compare_exchange_strong(expected, error);
}

void FramePushSource::setSize(int width, int height)
{
    std::lock_guard<std::timed_mutex> lock(m_slotMutex);
    if (m_received > 0)
        return; // frames already flow at the settled size
    m_width = width;
    m_height = height;
}

int FramePushSource::setTimeout(int seconds)
{
    const int value = std::max(seconds, 5);
    m_timeoutSeconds = value;
    return value;
}

void FramePushSource::CropOrigin(int frameWidth, int frameHeight, int width, int height, int& x, int& y)
{
    // A 1923 wide frame cut to 1920 starts at x = 1, since 3 / 2 truncates.
    x = (frameWidth - width) / 2;
    y = (frameHeight - height) / 2;
}

void FramePushSource::deliverImage(const IImage* image, int64_t timestamp)
{
    if (!image || image->format() != IImage::RGBA8 || static_cast<int>(image->width()) < m_width
        || static_cast<int>(image->height()) < m_height || !image->lineData(0)) {
        setError(VideoExporter::InternalError);
        return;
    }
    if (getError() != VideoExporter::NoError)
        return;
    // Taking the lock is bounded by the time-out too, not just the wait for the slot.
    std::unique_lock<std::timed_mutex> lock(m_slotMutex, std::defer_lock);
    if (!lock.try_lock_for(timeout())) {
        setError(VideoExporter::SendTimeout);
        return;
    }
    if (m_closed) {
        setError(VideoExporter::InternalError);
        return;
    }
    ++m_received;
    if (m_pending) {
        // In this mode the new frame is the one given up; the frame already waiting stays.
        if (m_doNotBlock) {
            ++m_dropped;
            m_framePending.notify_all();
            return;
        }
        if (!m_frameTaken.wait_for(lock, timeout(), [this] { return !m_pending || m_closed; })) {
            setError(VideoExporter::SendTimeout);
            return;
        }
    }
    // The swap returns the former front image to this slot, so the first two frames allocate one
    // image each and later ones of the same size allocate none.
    if (!m_backSlot.image || m_backSlot.image->width() != image->width()
        || m_backSlot.image->height() != image->height()) {
        m_backSlot.image = ImageUtil::CreateImage(image->width(), image->height(), IImage::RGBA8);
        if (!m_backSlot.image) {
            setError(VideoExporter::OutOfGraphicsMemory);
            return;
        }
    }
    const std::size_t rowBytes = std::size_t(image->width()) * 4;
    for (uint32_t row = 0; row < image->height(); ++row)
        std::memcpy(m_backSlot.image->lineData(row), image->lineData(row), rowBytes);
    m_backSlot.timestamp = timestamp;
    m_pending = true;
    m_framePending.notify_all();
}

void FramePushSource::endOfStream()
{
    // A marker beside the slots: a frame still waiting is taken first. The
    // lock is only ever held for a copy, so this wait is short.
    std::lock_guard<std::timed_mutex> lock(m_slotMutex);
    m_endOfStream = true;
    m_framePending.notify_all();
}

void FramePushSource::close()
{
    std::lock_guard<std::timed_mutex> lock(m_slotMutex);
    m_closed = true;
    m_frameTaken.notify_all();
}

bool FramePushSource::takeFrame(Frame& frame)
{
    std::unique_lock<std::timed_mutex> lock(m_slotMutex, std::defer_lock);
    // Doubled until the first frame has been taken.
    const auto wait = m_started ? timeout() : 2 * timeout();
    if (!lock.try_lock_for(wait)) {
        setError(VideoExporter::ReceiveTimeout);
        return false;
    }
    if (!m_framePending.wait_for(lock, wait, [this] { return m_pending || m_endOfStream; })) {
        setError(VideoExporter::ReceiveTimeout);
        return false;
    }
    // Tested before the end marker takes effect, so a last waiting frame is still handed out.
    if (!m_pending) {
        frame = Frame{nullptr, 0, true};
        return true;
    }
    // With a duration of 400000, a gap of 1200000 counts 1200000 / 400000 - 1 = 2 missing frames;
    // a gap of 500000 counts none.
    if (m_hasFront && m_backSlot.timestamp - m_frontSlot.timestamp > m_frameDuration100ns)
        m_missing += uint64_t((m_backSlot.timestamp - m_frontSlot.timestamp) / m_frameDuration100ns - 1);
    std::swap(m_frontSlot, m_backSlot);
    m_pending = false;
    m_started = true;
    m_frameTaken.notify_all();
    // The image stays owned by the front slot, which the producer does not write to.
    frame = Frame{m_frontSlot.image.get(), m_frontSlot.timestamp, false};
    m_hasFront = true;
    ++m_written;
    return true;
}

} // namespace kvon
