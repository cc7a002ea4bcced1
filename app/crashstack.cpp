/*
 * Turns the crashing thread's backtrace into frames and modules using fixed arrays on the stack.
 * backtrace() collects raw return addresses, the walk drops the handler's own frames up to the
 * interrupted instruction, and dl_iterate_phdr with findModule maps each address to the loaded
 * segment that holds it. readBuildId then takes the module's GNU build-id from its note segments.
 * prepareCrashStackWalk must run before any crash, so the unwinder is already loaded when the
 * handler walks.
 */
#include "app/crashstack.h"

#include <cstring>
#include <elf.h>
#include <execinfo.h>
#include <link.h>

namespace {

// Passed through dl_iterate_phdr's data pointer: the address to place, and where findModule writes
// the module and whether it found one.
struct ModuleLookup {
    uintptr_t address;
    const char *programPath;
    CrashModule *module;
    bool found;
};

// alignment must be a power of two: alignUp(13, 4) gives 16, and alignUp(16, 4) stays 16.
uintptr_t alignUp(uintptr_t value, uintptr_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

void readBuildId(const dl_phdr_info *info, unsigned char guid[16])
{
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE)
            continue;
        const uintptr_t alignment = header.p_align == 8 ? 8 : 4;
        uintptr_t note = info->dlpi_addr + header.p_vaddr;
        const uintptr_t end = note + header.p_memsz;
        while (note + sizeof(ElfW(Nhdr)) <= end) {
            const auto *entry = reinterpret_cast<const ElfW(Nhdr) *>(note);
            const uintptr_t name = note + sizeof(ElfW(Nhdr));
            // The 12-byte header is followed by the name and then the descriptor, each padded.
            // With the 4-byte name "GNU" and its NUL, the descriptor starts 16 bytes after the
            // header.
            const uintptr_t desc = alignUp(name + entry->n_namesz, alignment);
            const uintptr_t next = alignUp(desc + entry->n_descsz, alignment);
            // Stops on an entry that runs past the segment or whose sizes wrap the address around.
            if (desc > end || next > end || next <= note)
                break;
            if (entry->n_type == NT_GNU_BUILD_ID && entry->n_namesz == 4 &&
                std::memcmp(reinterpret_cast<const void *>(name), "GNU", 4) == 0) {
                // A longer build-id is cut to 16 bytes. A shorter one leaves the rest of guid as
                // the caller set it, which is zeros after the CrashModule() reset.
                const size_t size = entry->n_descsz < 16 ? entry->n_descsz : 16;
                std::memcpy(guid, reinterpret_cast<const void *>(desc), size);
                return;
            }
            note = next;
        }
    }
}

int findModule(dl_phdr_info *info, size_t, void *data)
{
    auto *lookup = static_cast<ModuleLookup *>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        const uintptr_t start = info->dlpi_addr + header.p_vaddr;
        // Subtracting before comparing keeps start + p_memsz from overflowing. The address must
        // lie in [start, start + p_memsz).
        if (lookup->address < start || lookup->address - start >= header.p_memsz)
            continue;
        CrashModule &module = *lookup->module;
        module = CrashModule();
        // The loader gives the main program an empty name, so the program's own path is used
        // instead.
        module.path = info->dlpi_name != nullptr && info->dlpi_name[0] != '\0' ? info->dlpi_name : lookup->programPath;
        module.base = info->dlpi_addr;
        readBuildId(info, module.guid);
        lookup->found = true;
        // Returning nonzero stops dl_iterate_phdr at the first module whose loaded segment holds
        // the address.
        return 1;
    }
    return 0;
}

} // namespace

void prepareCrashStackWalk()
{
    void *frames[2];
    backtrace(frames, 2);
}

int walkCrashStack(uintptr_t faultAddress, const char *programPath, CrashFrame *frames, int frameCapacity,
                   CrashModule *modules, int moduleCapacity, int *moduleCount)
{
    // The walk starts in this handler; the frames before the interrupted instruction are ours.
    constexpr int kHandlerFrames = 32;
    void *raw[kCrashMaxFrames + kHandlerFrames];
    const int rawCount = backtrace(raw, kCrashMaxFrames + kHandlerFrames);
    int first = 0;
    // first becomes the index of the interrupted instruction in the walk; every entry before it
    // belongs to the handler.
    while (first < rawCount && reinterpret_cast<uintptr_t>(raw[first]) != faultAddress)
        ++first;
    uintptr_t addresses[kCrashMaxFrames];
    const int capacity = frameCapacity < kCrashMaxFrames ? frameCapacity : kCrashMaxFrames;
    int count = 0;
    if (capacity <= 0)
        return 0;
    if (first == rawCount) {
        // The unwinder lost the interrupted frame: keep the whole walk after it.
        addresses[count++] = faultAddress;
        first = 0;
    }
    for (int i = first; i < rawCount && count < capacity; ++i)
        addresses[count++] = reinterpret_cast<uintptr_t>(raw[i]);

    int frameCount = 0;
    *moduleCount = 0;
    for (int i = 0; i < count; ++i) {
        const uintptr_t address = addresses[i];
        CrashModule module;
        ModuleLookup lookup{address, programPath, &module, false};
        dl_iterate_phdr(findModule, &lookup);
        CrashFrame &frame = frames[frameCount++];
        if (!lookup.found) {
            frame = CrashFrame();
            frame.offset = static_cast<int64_t>(address);
            continue;
        }
        frame.modulePath = module.path;
        // Offsets are relative to the load bias: address 0x7f0000001234 in a module based at
        // 0x7f0000000000 gives 0x1234.
        frame.offset = static_cast<int64_t>(address - module.base);
        bool listed = false;
        for (int m = 0; m < *moduleCount && !listed; ++m)
            listed = modules[m].base == module.base;
        // Modules are told apart by base. Once the list is full, later modules are left out, but
        // their frames keep the path.
        if (!listed && *moduleCount < moduleCapacity)
            modules[(*moduleCount)++] = module;
    }
    return frameCount;
}
