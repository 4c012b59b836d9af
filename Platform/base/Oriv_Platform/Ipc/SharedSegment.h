#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QSharedMemory;
QT_END_NAMESPACE

namespace kvon {

// Named shared memory that survives a crash of the process that made it.
// Qt's segments are System V segments: one whose process ended without
// detaching stays in the kernel, and its key (a key file's inode cut to 16
// bits) may later answer to a new key file of ours.
namespace SharedSegment {

// Creates `segment` (its key set) with `size` bytes, read-write, and attaches
// it. A segment left under the key with nobody attached (whatever its size or
// content) is destroyed first and made anew, with an information line. One
// that a live process holds is never touched: false, with the segment's
// error AlreadyExists. Any other failure: false with Qt's error.
bool Create(QSharedMemory& segment, int size);

// Detaches `segment` and sees that the segment goes with its last holder.
// Qt destroys a segment only when the process that detaches last does so
// through Qt; a process that ends still attached (a crash, or the child of
// a fork that has not reached its exec yet) leaves it in the kernel for
// good. So while another process holds it, this waits up to `waitMs` for it
// to let go and then destroys it. A holder still there after that keeps it.
void Release(QSharedMemory& segment, int waitMs);

// Segments made by Create, with their lock semaphores, are noted in a folder
// of this user's that no environment moves ("/tmp/.terrovan-ipc-<uid>"):
// Qt keys them by files in the temporary folder, so a process that ends
// without detaching (killed, crashed, a death test's child) while its
// temporary folder is private leaves objects that no key finds again. The
// first Create of a process removes those of ended processes that nobody
// holds; Release forgets its segment. Returns how many objects it removed.
int RemoveLeftOvers();

} // namespace SharedSegment
} // namespace kvon
