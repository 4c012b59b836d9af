/* allocsplit: an LD_PRELOAD library that counts the heap's live bytes by
 * the library whose code asked for them (the return address of malloc,
 * calloc, realloc, the aligned forms and operator new), now and at the
 * peak of the heap in use since the last reset. The open-and-close
 * benchmark finds its two entry points with dlsym and prints the split
 * between the program and the software renderer.
 *
 * Each block carries a 16-byte header in front of it (its size, the call
 * site's slot and the offset back to the block glibc gave), so a free
 * knows what to take off without a lookup; the call sites are an
 * open-addressed table filled lock-free. Build:
 *   cc -O2 -shared -fPIC -o liballocsplit.so allocsplit.c -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);
extern void __libc_free(void*);

#define SLOTS (1u << 20) /* call sites; a full table counts into slot 0 */
#define MAGIC 0xA5u
#define PEAK_STEP (2u << 20) /* the peak's split is copied each 2 MB it grows */

typedef struct {
    uint64_t size;   /* the caller's bytes */
    uint32_t slot;   /* call site */
    uint16_t offset; /* from the block glibc gave to the caller's pointer */
    uint16_t magic;
} header_t;

static _Atomic(uintptr_t) keys[SLOTS];
static _Atomic(int64_t) live[SLOTS];
static int64_t peakLive[SLOTS];
/* The slots taken, in order, so a snapshot copies only those. */
static _Atomic(uint32_t) takenSlots[SLOTS];
static _Atomic(uint32_t) taken;
static _Atomic(int64_t) total, peakTotal, nextSnapshot;
static atomic_flag snapshotting = ATOMIC_FLAG_INIT;
/* Each thread's change to the total, added in when it passes 1 MB: one
 * shared counter touched by every allocation would bounce between cores. */
static __thread int64_t pendingTotal;
#define FLUSH_BYTES (1 << 20)

static uint32_t slotOf(uintptr_t caller)
{
    uint64_t h = (uint64_t)caller * 0x9E3779B97F4A7C15ull;
    uint32_t i = (uint32_t)(h >> 44) & (SLOTS - 1);
    for (uint32_t probe = 0; probe < 64; ++probe, i = (i + 1) & (SLOTS - 1)) {
        if (i == 0)
            continue;
        uintptr_t k = atomic_load_explicit(&keys[i], memory_order_acquire);
        if (k == caller)
            return i;
        if (k == 0) {
            uintptr_t expected = 0;
            if (atomic_compare_exchange_strong(&keys[i], &expected, caller)) {
                atomic_store(&takenSlots[atomic_fetch_add(&taken, 1)], i);
                return i;
            }
            if (expected == caller)
                return i;
        }
    }
    return 0;
}

/* With `snapshotting` held: what is live now becomes the peak. */
static void copyPeak(int64_t now)
{
    peakLive[0] = atomic_load_explicit(&live[0], memory_order_relaxed);
    uint32_t n = atomic_load(&taken);
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t i = atomic_load_explicit(&takenSlots[k], memory_order_relaxed);
        peakLive[i] = atomic_load_explicit(&live[i], memory_order_relaxed);
    }
    atomic_store(&peakTotal, now);
    atomic_store(&nextSnapshot, now + PEAK_STEP);
}

static void snapshotPeak(int64_t now)
{
    if (atomic_flag_test_and_set(&snapshotting))
        return;
    if (now > atomic_load(&peakTotal))
        copyPeak(now);
    atomic_flag_clear(&snapshotting);
}

static void count(uint32_t slot, int64_t bytes)
{
    atomic_fetch_add_explicit(&live[slot], bytes, memory_order_relaxed);
    pendingTotal += bytes;
    if (pendingTotal < FLUSH_BYTES && pendingTotal > -FLUSH_BYTES)
        return;
    int64_t add = pendingTotal;
    pendingTotal = 0;
    int64_t now = atomic_fetch_add_explicit(&total, add, memory_order_relaxed) + add;
    if (add > 0 && now >= atomic_load_explicit(&nextSnapshot, memory_order_relaxed))
        snapshotPeak(now);
}

static void* wrap(void* raw, size_t size, size_t offset, uintptr_t caller)
{
    if (!raw)
        return NULL;
    char* user = (char*)raw + offset;
    header_t* h = (header_t*)(user - sizeof(header_t));
    h->size = size;
    h->slot = slotOf(caller);
    h->offset = (uint16_t)offset;
    h->magic = MAGIC;
    count(h->slot, (int64_t)size);
    return user;
}

static header_t* headerOf(void* p) { return (header_t*)((char*)p - sizeof(header_t)); }

static void release(void* p)
{
    if (!p)
        return;
    header_t* h = headerOf(p);
    if (h->magic != MAGIC) { /* not ours: cannot happen once preloaded, but never corrupt */
        __libc_free(p);
        return;
    }
    count(h->slot, -(int64_t)h->size);
    h->magic = 0;
    __libc_free((char*)p - h->offset);
}

static void* allocate(size_t size, uintptr_t caller)
{
    if (size > SIZE_MAX - 64) {
        errno = ENOMEM;
        return NULL;
    }
    return wrap(__libc_malloc(size + sizeof(header_t)), size, sizeof(header_t), caller);
}

static void* allocateAligned(size_t alignment, size_t size, uintptr_t caller)
{
    if (alignment <= 16)
        return allocate(size, caller);
    if (alignment > 32768 || size > SIZE_MAX - 2 * alignment) {
        /* an offset past 16 bits: glibc's own block, uncounted but sound */
        errno = ENOMEM;
        return NULL;
    }
    /* The header sits in the alignment's first slack. */
    return wrap(__libc_memalign(alignment, size + alignment), size, alignment, caller);
}

#define CALLER ((uintptr_t)__builtin_return_address(0))

void* malloc(size_t size) { return allocate(size, CALLER); }
void free(void* p) { release(p); }
void cfree(void* p) { release(p); }

void* calloc(size_t n, size_t size)
{
    if (size && n > SIZE_MAX / size) {
        errno = ENOMEM;
        return NULL;
    }
    void* p = allocate(n * size, CALLER);
    if (p)
        memset(p, 0, n * size);
    return p;
}

void* realloc(void* p, size_t size)
{
    if (!p)
        return allocate(size, CALLER);
    if (size == 0) {
        release(p);
        return NULL;
    }
    header_t* h = headerOf(p);
    if (h->magic != MAGIC)
        return __libc_realloc(p, size);
    if (h->offset == sizeof(header_t)) {
        /* glibc moves or grows the block; the header moves with it */
        uint64_t old = h->size;
        h->magic = 0;
        char* raw = __libc_realloc((char*)p - sizeof(header_t), size + sizeof(header_t));
        if (!raw) {
            h->magic = MAGIC;
            return NULL;
        }
        header_t* moved = (header_t*)raw;
        moved->size = size;
        moved->magic = MAGIC;
        count(moved->slot, (int64_t)size - (int64_t)old);
        return raw + sizeof(header_t);
    }
    void* q = allocate(size, CALLER);
    if (!q)
        return NULL;
    memcpy(q, p, h->size < size ? h->size : size);
    release(p);
    return q;
}

void* reallocarray(void* p, size_t n, size_t size)
{
    if (size && n > SIZE_MAX / size) {
        errno = ENOMEM;
        return NULL;
    }
    return realloc(p, n * size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)))
        return EINVAL;
    void* p = allocateAligned(alignment, size, CALLER);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

void* memalign(size_t alignment, size_t size) { return allocateAligned(alignment, size, CALLER); }
void* aligned_alloc(size_t alignment, size_t size) { return allocateAligned(alignment, size, CALLER); }
void* valloc(size_t size) { return allocateAligned(4096, size, CALLER); }
void* pvalloc(size_t size) { return allocateAligned(4096, (size + 4095) & ~(size_t)4095, CALLER); }

size_t malloc_usable_size(void* p)
{
    if (!p)
        return 0;
    header_t* h = headerOf(p);
    return h->magic == MAGIC ? h->size : 0;
}

/* operator new and delete: counted against their caller, not libstdc++. */
void* _Znwm(size_t size)
{
    void* p = allocate(size, CALLER);
    if (!p)
        abort();
    return p;
}
void* _Znam(size_t size)
{
    void* p = allocate(size, CALLER);
    if (!p)
        abort();
    return p;
}
void* _ZnwmRKSt9nothrow_t(size_t size, const void* tag) { (void)tag; return allocate(size, CALLER); }
void* _ZnamRKSt9nothrow_t(size_t size, const void* tag) { (void)tag; return allocate(size, CALLER); }
void* _ZnwmSt11align_val_t(size_t size, size_t al)
{
    void* p = allocateAligned(al, size, CALLER);
    if (!p)
        abort();
    return p;
}
void* _ZnamSt11align_val_t(size_t size, size_t al)
{
    void* p = allocateAligned(al, size, CALLER);
    if (!p)
        abort();
    return p;
}
void _ZdlPv(void* p) { release(p); }
void _ZdaPv(void* p) { release(p); }
void _ZdlPvm(void* p, size_t s) { (void)s; release(p); }
void _ZdaPvm(void* p, size_t s) { (void)s; release(p); }
void _ZdlPvSt11align_val_t(void* p, size_t a) { (void)a; release(p); }
void _ZdaPvSt11align_val_t(void* p, size_t a) { (void)a; release(p); }
void _ZdlPvmSt11align_val_t(void* p, size_t s, size_t a) { (void)s; (void)a; release(p); }
void _ZdaPvmSt11align_val_t(void* p, size_t s, size_t a) { (void)s; (void)a; release(p); }
void _ZdlPvRKSt9nothrow_t(void* p, const void* t) { (void)t; release(p); }
void _ZdaPvRKSt9nothrow_t(void* p, const void* t) { (void)t; release(p); }

/* ---- reports, called by the benchmark through dlsym ---- */

/* The software renderer: Mesa's driver, its compiler and GL's dispatch. */
static int isRenderer(const char* path)
{
    const char* base = strrchr(path, '/');
    base = base ? base + 1 : path;
    static const char* const names[] = {"swrast_dri", "kms_swrast_dri", "libgallium", "libLLVM", "libglapi",
                                        "libGLX_mesa", "libEGL_mesa", "libdrm", "libvulkan_lvp", NULL};
    for (int i = 0; names[i]; ++i)
        if (strncmp(base, names[i], strlen(names[i])) == 0)
            return 1;
    return 0;
}

#define LIBS 256
typedef struct {
    const char* name;
    double now, peak;
} libsum_t;

/* Fills `renderer` and `program` (MB, now and at the peak since the last
 * reset) and, with `table`, prints the libraries above 1 MB (and with 2,
 * the 24 call sites holding most at the peak). */
void allocsplit_report(double* programNow, double* rendererNow, double* programPeak, double* rendererPeak,
                       int table)
{
    static libsum_t libs[LIBS];
    int used = 0;
    double sums[4] = {0, 0, 0, 0};
    while (atomic_flag_test_and_set(&snapshotting))
        ;
    for (uint32_t i = 0; i < SLOTS; ++i) {
        uintptr_t k = atomic_load(&keys[i]);
        int64_t now = atomic_load(&live[i]), peak = peakLive[i];
        if (!now && !peak)
            continue;
        Dl_info info;
        const char* name = "(unknown)";
        if (k && dladdr((void*)k, &info) && info.dli_fname)
            name = info.dli_fname;
        int renderer = isRenderer(name);
        sums[renderer ? 1 : 0] += now / 1048576.0;
        sums[renderer ? 3 : 2] += peak / 1048576.0;
        int j = 0;
        while (j < used && strcmp(libs[j].name, name) != 0)
            ++j;
        if (j == used && used < LIBS)
            libs[used++] = (libsum_t){name, 0, 0};
        if (j < used) {
            libs[j].now += now / 1048576.0;
            libs[j].peak += peak / 1048576.0;
        }
    }
    if (table > 1) {
        /* The call sites holding most at the peak. */
        uint32_t best[24];
        int nBest = 0;
        for (uint32_t i = 1; i < SLOTS; ++i) {
            if (!atomic_load(&keys[i]) || peakLive[i] < (1 << 20))
                continue;
            int at;
            if (nBest < 24)
                at = nBest++;
            else if (peakLive[best[23]] < peakLive[i])
                at = 23;
            else
                continue;
            best[at] = i;
            while (at > 0 && peakLive[best[at - 1]] < peakLive[best[at]]) {
                uint32_t t = best[at - 1];
                best[at - 1] = best[at];
                best[at] = t;
                --at;
            }
        }
        for (int b = 0; b < nBest; ++b) {
            Dl_info info;
            uintptr_t k = atomic_load(&keys[best[b]]);
            const char* lib = "?";
            const char* sym = "?";
            uintptr_t off = 0;
            if (dladdr((void*)k, &info)) {
                lib = info.dli_fname ? (strrchr(info.dli_fname, '/') ? strrchr(info.dli_fname, '/') + 1 : info.dli_fname) : "?";
                sym = info.dli_sname ? info.dli_sname : "?";
                off = info.dli_saddr ? k - (uintptr_t)info.dli_saddr : k - (uintptr_t)info.dli_fbase;
            }
            fprintf(stdout, "      %7.1f MB at the peak, %7.1f MB now: %s %s+0x%lx\n", peakLive[best[b]] / 1048576.0,
                    atomic_load(&live[best[b]]) / 1048576.0, lib, sym, (unsigned long)off);
        }
    }
    atomic_flag_clear(&snapshotting);
    *programNow = sums[0];
    *rendererNow = sums[1];
    *programPeak = sums[2];
    *rendererPeak = sums[3];
    if (table)
        for (int j = 0; j < used; ++j)
            if (libs[j].peak >= 1.0 || libs[j].now >= 1.0) {
                const char* base = strrchr(libs[j].name, '/');
                fprintf(stdout, "    %-40s %7.1f MB now, %7.1f MB at the peak\n", base ? base + 1 : libs[j].name,
                        libs[j].now, libs[j].peak);
            }
}

/* The peak starts again from what is live now. */
void allocsplit_reset_peak(void)
{
    while (atomic_flag_test_and_set(&snapshotting))
        ;
    copyPeak(atomic_load(&total));
    atomic_flag_clear(&snapshotting);
}
