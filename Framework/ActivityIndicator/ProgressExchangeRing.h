#pragma once

// The progress exchange ring: the one-way channel from the application (the
// writer, ExternalProgressNotifier) to the activity indicator program (the
// reader). Both sides compile this header, so the byte layout exists once.
//
// A QSharedMemory segment under the key KeyPrefix + suffix, 253,976 bytes,
// all integers little-endian:
//
//   header (24 bytes)   0: magic        u64  Magic while the ring is live; 0 ends the reader
//                       8: write index  u64  slot the writer fills next (writer only)
//                      16: read index   u64  slot the reader takes next (reader only)
//   512 slots of 496 bytes from byte 24, slot i at 24 + 496 * i:
//                       0: command      i32  Command
//                       4: padding      4 bytes, zero from creation, never written
//                       8: value        i64  the step count of Total, 0 otherwise
//                      16: text         240 UTF-16 units: at most 239 units, then a NUL
//
// The ring is empty when both indexes are equal and full when the write index
// plus one (mod 512) is the read index: 511 slots are usable. An index of 512
// or more was never written by either side: such a header is damaged, and the
// reader takes nothing from it. The functions
// below work on the segment's memory and take no lock; callers hold the
// segment's lock around every call and make sure the segment is at least
// SegmentSize bytes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <QtGlobal>

#include <cstring>

namespace kvon {
namespace ProgressExchangeRing {

inline constexpr char KeyPrefix[] = "UlvarNotifierExchange_";

inline constexpr quint64 Magic = 0x87654321;

inline constexpr int SlotCount = 512;
inline constexpr quint64 IndexMask = SlotCount - 1;
inline constexpr int HeaderSize = 24;
inline constexpr int RecordSize = 496;
inline constexpr int SegmentSize = HeaderSize + SlotCount * RecordSize;
static_assert(SegmentSize == 253976, "the ring's size is fixed");

inline constexpr int MagicOffset = 0;
inline constexpr int WriteIndexOffset = 8;
inline constexpr int ReadIndexOffset = 16;

inline constexpr int CommandOffset = 0;
inline constexpr int ValueOffset = 8;
inline constexpr int TextOffset = 16;
inline constexpr int TextUnits = 240;
inline constexpr int MaxTextUnits = TextUnits - 1;
static_assert(TextOffset + 2 * TextUnits == RecordSize, "the text fills the rest of the record");

enum Command : qint32 {
    Description = 0,
    SubDescription = 1,
    Total = 2,
    Step = 3,
    // Never stored by the writer (it clears the magic instead); a reader that
    // meets it quits all the same.
    Quit = 4,
};

struct Record {
    qint32 command = 0;
    qint64 value = 0;
    QString text;
};

enum class TakeResult {
    Taken,   // `record` holds the next record
    Empty,   // nothing is waiting
    Quit,    // the magic is gone: the writer has finished
    Damaged, // an index lies outside the ring: nothing can be trusted
};

// Whether the process at the other end of the ring exists and has not
// ended (a zombie has ended). Each side watches the other by its id.
inline bool ProcessAlive(qint64 pid)
{
    // 0 and negative numbers name process groups, never one process.
    if (pid <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) S ...": the state follows the last ')' (the name may hold one).
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return false;
    const char state = line.at(close + 2);
    return state != 'Z' && state != 'X';
}

inline QString Key(const QString& suffix)
{
    return QLatin1String(KeyPrefix) + suffix;
}

inline quint64 NextIndex(quint64 index)
{
    return (index + 1) & IndexMask;
}

inline quint64 ReadU64(const void* segment, int offset)
{
    return qFromLittleEndian<quint64>(static_cast<const uchar*>(segment) + offset);
}

inline void WriteU64(void* segment, int offset, quint64 value)
{
    qToLittleEndian<quint64>(value, static_cast<uchar*>(segment) + offset);
}

inline quint64 ReadMagic(const void* segment) { return ReadU64(segment, MagicOffset); }
inline void WriteMagic(void* segment, quint64 magic) { WriteU64(segment, MagicOffset, magic); }
inline quint64 WriteIndex(const void* segment) { return ReadU64(segment, WriteIndexOffset); }
inline quint64 ReadIndex(const void* segment) { return ReadU64(segment, ReadIndexOffset); }

// Both sides keep their index below SlotCount.
inline bool HasValidIndexes(const void* segment)
{
    return WriteIndex(segment) <= IndexMask && ReadIndex(segment) <= IndexMask;
}

// Masked, so that a damaged index can never make the ring look endless.
inline bool IsEmpty(const void* segment)
{
    return (ReadIndex(segment) & IndexMask) == (WriteIndex(segment) & IndexMask);
}

inline bool IsFull(const void* segment)
{
    return NextIndex(WriteIndex(segment)) == (ReadIndex(segment) & IndexMask);
}

// Offset of the slot an index names. The index is masked so that a damaged
// header can never address memory outside the segment.
inline int SlotOffset(quint64 index)
{
    return HeaderSize + RecordSize * static_cast<int>(index & IndexMask);
}

// A new ring: everything zero, then the magic.
inline void Initialize(void* segment)
{
    std::memset(segment, 0, SegmentSize);
    WriteMagic(segment, Magic);
}

// Writer: fills the slot at the write index and advances the index. False,
// and nothing written, when the ring is full.
inline bool Push(void* segment, qint32 command, const QString& text, quint64 value)
{
    if (IsFull(segment))
        return false;
    const quint64 index = WriteIndex(segment);
    uchar* slot = static_cast<uchar*>(segment) + SlotOffset(index);
    qToLittleEndian<qint32>(command, slot + CommandOffset);
    qToLittleEndian<quint64>(value, slot + ValueOffset);
    const int units = qMin(text.size(), MaxTextUnits);
    const ushort* source = text.utf16();
    uchar* target = slot + TextOffset;
    for (int i = 0; i < units; ++i)
        qToLittleEndian<quint16>(source[i], target + 2 * i);
    // Units after the NUL keep what an earlier record left there.
    qToLittleEndian<quint16>(0, target + 2 * units);
    WriteU64(segment, WriteIndexOffset, NextIndex(index));
    return true;
}

// Reader: a gone magic wins over waiting records; a damaged header is left
// as it is.
inline TakeResult Take(void* segment, Record& record)
{
    if (ReadMagic(segment) != Magic)
        return TakeResult::Quit;
    if (!HasValidIndexes(segment))
        return TakeResult::Damaged;
    if (IsEmpty(segment))
        return TakeResult::Empty;
    const quint64 index = ReadIndex(segment);
    const uchar* slot = static_cast<const uchar*>(segment) + SlotOffset(index);
    record.command = qFromLittleEndian<qint32>(slot + CommandOffset);
    record.value = qFromLittleEndian<qint64>(slot + ValueOffset);
    const uchar* source = slot + TextOffset;
    int units = 0;
    while (units < TextUnits && qFromLittleEndian<quint16>(source + 2 * units) != 0)
        ++units;
    record.text.resize(units);
    ushort* target = reinterpret_cast<ushort*>(record.text.data());
    for (int i = 0; i < units; ++i)
        target[i] = qFromLittleEndian<quint16>(source + 2 * i);
    WriteU64(segment, ReadIndexOffset, NextIndex(index));
    return TakeResult::Taken;
}

} // namespace ProgressExchangeRing
} // namespace kvon
