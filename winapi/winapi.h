// The Windows windowing, message, timing and cross-process memory calls that brokerhand makes,
// with their Windows names and shapes. On Linux they run against the in-process desktop model
// of desktop.h: window handles are opaque values, time is virtual, and a sleep delivers the
// messages posted so far. Texts crossing these calls are the terminal's GBK bytes.
#pragma once
#include <cstddef>
#include <cstdint>

typedef struct HWND__ *HWND;
typedef void *HANDLE;
typedef void *LPVOID;
typedef const void *LPCVOID;
typedef int BOOL;
typedef unsigned int UINT;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef size_t SIZE_T;
typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);

struct LARGE_INTEGER {
    int64_t QuadPart;
};

struct SYSTEMTIME {
    uint16_t wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};

// Messages
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT LVM_GETITEMCOUNT = 0x1004;
constexpr UINT LVM_GETHEADER = 0x101F;
constexpr UINT LVM_GETITEMTEXTA = 0x102D;
constexpr UINT HDM_GETITEMCOUNT = 0x1200;
constexpr UINT HDM_GETITEMA = 0x1203;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT HDI_TEXT = 0x0002;
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_RETURN = 0x0D;

constexpr int GWL_STYLE = -16;
constexpr LONG WS_VISIBLE = 0x10000000;
constexpr UINT GW_HWNDNEXT = 2;

constexpr DWORD PROCESS_ALL_ACCESS = 0x001F0FFF;
constexpr DWORD MEM_COMMIT = 0x1000;
constexpr DWORD MEM_RESERVE = 0x2000;
constexpr DWORD MEM_RELEASE = 0x8000;
constexpr DWORD PAGE_READWRITE = 0x04;

// Records that list-view and header messages carry into the terminal's address space. The
// terminal is a 32-bit program, so its pointers are 32-bit addresses.
struct LVITEM32 {
    UINT mask;
    int32_t iItem;
    int32_t iSubItem;
    UINT state;
    UINT stateMask;
    uint32_t pszText;
    int32_t cchTextMax;
    int32_t iImage;
    uint32_t lParam;
    int32_t iIndent;
    int32_t iGroupId;
    UINT cColumns;
    uint32_t puColumns;
    uint32_t piColFmt;
    int32_t iGroup;
};
static_assert(sizeof(LVITEM32) == 60, "list item record of a 32-bit list view");

struct HDITEM32 {
    UINT mask;
    int32_t cxy;
    uint32_t pszText;
    uint32_t hbm;
    int32_t cchTextMax;
    int32_t fmt;
    uint32_t lParam;
    int32_t iImage;
    int32_t iOrder;
    UINT type;
    uint32_t pvFilter;
    UINT state;
};
static_assert(sizeof(HDITEM32) == 48, "header item record of a 32-bit header control");

// Windows
HWND GetTopWindow(HWND parent);
HWND GetWindow(HWND hwnd, UINT cmd);
BOOL IsWindow(HWND hwnd);
int GetClassNameA(HWND hwnd, char *buf, int cap);
int GetWindowTextA(HWND hwnd, char *buf, int cap);
LONG GetWindowLongA(HWND hwnd, int index);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam);
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD *pid);
DWORD GetCurrentProcessId();
BOOL SetForegroundWindow(HWND hwnd);

// Messages: sent ones run the window's handler now, posted ones at the next sleep.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Time (virtual)
void Sleep(DWORD ms);
DWORD GetTickCount();
// The local date and time: the desktop's wall clock at zero plus the virtual time since.
void GetLocalTime(SYSTEMTIME *time);
BOOL QueryPerformanceCounter(LARGE_INTEGER *count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER *freq);

// Another process's memory
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD pid);
LPVOID VirtualAllocEx(HANDLE process, LPVOID address, SIZE_T size, DWORD type, DWORD protect);
BOOL VirtualFreeEx(HANDLE process, LPVOID address, SIZE_T size, DWORD type);
BOOL WriteProcessMemory(HANDLE process, LPVOID address, LPCVOID buf, SIZE_T size, SIZE_T *written);
BOOL ReadProcessMemory(HANDLE process, LPCVOID address, LPVOID buf, SIZE_T size, SIZE_T *read);
BOOL CloseHandle(HANDLE handle);

void OutputDebugStringA(const char *text);
