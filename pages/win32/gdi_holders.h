// Holders for the Win32 handles of the window layer: each releases its handle
// in the function that took it, whatever path that function leaves by.
#pragma once
#include <windows.h>

// A GDI object (font, brush, pen, bitmap), deleted with DeleteObject.
template <class Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    ~GdiObject() { reset(); }
    GdiObject(GdiObject&& other) noexcept : handle_(other.release()) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset(Handle handle = nullptr) {
        if (handle_ != nullptr) DeleteObject(handle_);
        handle_ = handle;
    }
    Handle release() {
        Handle handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    Handle handle_ = nullptr;
};

using FontHolder = GdiObject<HFONT>;
using BrushHolder = GdiObject<HBRUSH>;
using PenHolder = GdiObject<HPEN>;
using BitmapHolder = GdiObject<HBITMAP>;

// Selects an object into a device context for the life of the scope.
class SelectHolder {
public:
    SelectHolder(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectHolder() {
        if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    SelectHolder(const SelectHolder&) = delete;
    SelectHolder& operator=(const SelectHolder&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A memory device context compatible with another one.
class MemoryDc {
public:
    explicit MemoryDc(HDC compatible_with) : dc_(CreateCompatibleDC(compatible_with)) {}
    ~MemoryDc() {
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// A window's client-area device context (GetDC / ReleaseDC).
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// BeginPaint / EndPaint.
class PaintHolder {
public:
    explicit PaintHolder(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ~PaintHolder() { EndPaint(window_, &paint_); }
    PaintHolder(const PaintHolder&) = delete;
    PaintHolder& operator=(const PaintHolder&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Saves a device context's state (clipping, origin) and restores it.
class SavedDc {
public:
    explicit SavedDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~SavedDc() {
        if (saved_ != 0) RestoreDC(dc_, saved_);
    }
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;

private:
    HDC dc_;
    int saved_;
};

// The open clipboard (OpenClipboard / CloseClipboard).
class ClipboardHolder {
public:
    explicit ClipboardHolder(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~ClipboardHolder() {
        if (open_) CloseClipboard();
    }
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;
    bool is_open() const { return open_; }

private:
    bool open_;
};

// Global memory, freed unless handed over (SetClipboardData takes it).
class GlobalHolder {
public:
    explicit GlobalHolder(HGLOBAL memory) : memory_(memory) {}
    ~GlobalHolder() {
        if (memory_ != nullptr) GlobalFree(memory_);
    }
    GlobalHolder(const GlobalHolder&) = delete;
    GlobalHolder& operator=(const GlobalHolder&) = delete;
    HGLOBAL get() const { return memory_; }
    HGLOBAL release() {
        HGLOBAL memory = memory_;
        memory_ = nullptr;
        return memory;
    }

private:
    HGLOBAL memory_;
};

// GlobalLock / GlobalUnlock.
class GlobalLockHolder {
public:
    explicit GlobalLockHolder(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
    ~GlobalLockHolder() {
        if (data_ != nullptr) GlobalUnlock(memory_);
    }
    GlobalLockHolder(const GlobalLockHolder&) = delete;
    GlobalLockHolder& operator=(const GlobalLockHolder&) = delete;
    void* data() const { return data_; }

private:
    HGLOBAL memory_;
    void* data_;
};
