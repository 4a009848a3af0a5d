// The pieces of the Windows crash and hang capture that both use: the
// stack of a thread, its walk from a context, the module text of an
// address and the minidump. None of them allocates.
#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/crash_capture.h"

struct StackBounds {
    ULONG_PTR low = 0;   // lowest address
    ULONG_PTR high = 0;  // one past the highest
};

// Looks up what the walks need from the system, once, before any crash.
void stack_walk_prepare();

// The calling thread's stack.
StackBounds current_thread_stack();
// Another thread's stack (the thread handle needs THREAD_QUERY_INFORMATION).
bool other_thread_stack(HANDLE thread, StackBounds& bounds);

// The code addresses of the stack, innermost first: the context's own
// instruction, then each return address, found with the unwind data of
// each function (for a function without it, the first slot at the stack
// pointer that points into code). Stops when the stack pointer leaves the
// bounds or a return address is not code.
int walk_stack(const CONTEXT& start, const StackBounds& bounds, std::uint64_t* addresses, int max);

// "module.dll+0x1a2b" or "0x..." for one address.
void module_where(std::uint64_t address, char* out, std::size_t size);
void fill_frames(CrashRecord& record, const std::uint64_t* addresses, int count);

// Writes a normal minidump as a new file of that name in the crash folder,
// with the exception of the given thread when there is one.
void write_minidump(const char* name, DWORD thread_id, EXCEPTION_POINTERS* exception);
