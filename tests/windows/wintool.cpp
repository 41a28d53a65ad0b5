// What the Windows checks ask of Windows itself, from inside Wine: a program of
// the console subsystem that uses the system's own calls only.
//
//   wintool launch STATE PROGRAM   starts PROGRAM with the show state STATE
//                                  (normal, minimized, maximized, minnoactive,
//                                  noactivate, hide, ...), as a shell would,
//                                  waits for it and ends with its exit code
//   wintool windows NAME           one line for each top-level window of the
//                                  processes of the program file NAME
//                                  (loja.exe): its title, whether it is visible,
//                                  minimised, maximised, enabled, its owner's
//                                  title, whether it gets a task-bar button, and
//                                  its window and client rectangles
//   wintool close TITLE            asks the window titled TITLE to close
//                                  (WM_CLOSE), as another program would
//   wintool shortcut FILE.lnk      the shortcut's target and icon
//   wintool version FILE           the file's version information
//   wintool icons FILE             how many icons the file holds
//   wintool metrics                the screen's size and the width of a
//                                  resizable frame's border
#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>
#include <shobjidl.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct ShowState {
    const wchar_t* name;
    WORD value;
};
constexpr ShowState kStates[] = {
    {L"hide", SW_HIDE},
    {L"normal", SW_SHOWNORMAL},
    {L"minimized", SW_SHOWMINIMIZED},
    {L"maximized", SW_SHOWMAXIMIZED},
    {L"noactivate", SW_SHOWNOACTIVATE},
    {L"show", SW_SHOW},
    {L"minimize", SW_MINIMIZE},
    {L"minnoactive", SW_SHOWMINNOACTIVE},
    {L"na", SW_SHOWNA},
    {L"restore", SW_RESTORE},
    {L"default", SW_SHOWDEFAULT},
};

void Print(const std::wstring& text)
{
    // UTF-8 on standard output, whatever the console's code page.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), bytes.data(), n, nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

std::wstring Title(HWND hwnd)
{
    if (!hwnd)
        return L"-";
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

int Launch(const wchar_t* stateName, const wchar_t* program)
{
    WORD state = SW_SHOWNORMAL;
    bool known = false;
    for (const ShowState& s : kStates) {
        if (_wcsicmp(s.name, stateName) == 0) {
            state = s.value;
            known = true;
        }
    }
    if (!known) {
        std::fprintf(stderr, "unknown show state\n");
        return 2;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = state;
    PROCESS_INFORMATION process = {};
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "CreateProcess failed: %lu\n", GetLastError());
        return 2;
    }
    Print(L"pid " + std::to_wstring(process.dwProcessId) + L"\n");
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 2;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(code);
}

struct Listing {
    std::vector<DWORD> pids;
    std::vector<HWND> windows;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM data)
{
    auto* listing = reinterpret_cast<Listing*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    for (DWORD p : listing->pids)
        if (p == pid)
            listing->windows.push_back(hwnd);
    return TRUE;
}

std::vector<DWORD> ProcessesOf(const wchar_t* name)
{
    std::vector<DWORD> pids;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, name) == 0)
            pids.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return pids;
}

std::wstring Rect(const RECT& r)
{
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right - r.left) + L"x" +
           std::to_wstring(r.bottom - r.top);
}

int Windows(const wchar_t* program)
{
    Listing listing{ProcessesOf(program), {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&listing));
    for (HWND hwnd : listing.windows) {
        wchar_t className[256] = {};
        GetClassNameW(hwnd, className, 256);
        // The hidden windows of the input methods and of the toolkit's event
        // loop are not the program's windows.
        if (wcsstr(className, L"IME") || wcsstr(className, L"QEventDispatcher") || wcsstr(className, L"QTrayIcon") ||
            wcsstr(className, L"QClipboard") || wcsstr(className, L"QPowerDummy") || wcsstr(className, L"QTheme"))
            continue;
        const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
        const HWND owner = GetWindow(hwnd, GW_OWNER);
        const bool visible = IsWindowVisible(hwnd);
        // The task bar shows a button for a visible window that no other owns
        // (or that asks for one), unless it is a tool window.
        const bool button = visible && !(ex & WS_EX_TOOLWINDOW) && (!owner || (ex & WS_EX_APPWINDOW));
        RECT window = {}, client = {};
        GetWindowRect(hwnd, &window);
        GetClientRect(hwnd, &client);
        POINT origin = {0, 0};
        ClientToScreen(hwnd, &origin);
        OffsetRect(&client, origin.x, origin.y);
        Print(L"title=" + Title(hwnd) + L"\tvisible=" + std::to_wstring(visible) +
              L"\tminimized=" + std::to_wstring(bool(IsIconic(hwnd))) + L"\tmaximized=" +
              std::to_wstring(bool(IsZoomed(hwnd))) + L"\tenabled=" + std::to_wstring(bool(IsWindowEnabled(hwnd))) +
              L"\towner=" + Title(owner) + L"\tbutton=" + std::to_wstring(button) + L"\twindow=" + Rect(window) +
              L"\tclient=" + Rect(client) + L"\n");
    }
    return 0;
}

int Close(const wchar_t* title)
{
    const HWND hwnd = FindWindowW(nullptr, title);
    if (!hwnd) {
        std::fprintf(stderr, "no such window\n");
        return 1;
    }
    return PostMessageW(hwnd, WM_CLOSE, 0, 0) ? 0 : 1;
}

int Shortcut(const wchar_t* file)
{
    CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    IPersistFile* persist = nullptr;
    int result = 1;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
        SUCCEEDED(persist->Load(file, STGM_READ))) {
        wchar_t target[MAX_PATH] = {}, icon[MAX_PATH] = {};
        int iconIndex = 0;
        link->GetPath(target, MAX_PATH, nullptr, 0);
        link->GetIconLocation(icon, MAX_PATH, &iconIndex);
        Print(L"target=" + std::wstring(target) + L"\nicon=" + std::wstring(icon) + L"," + std::to_wstring(iconIndex) +
              L"\n");
        result = 0;
    }
    if (persist)
        persist->Release();
    if (link)
        link->Release();
    CoUninitialize();
    return result;
}

int Version(const wchar_t* file)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (!size)
        return 1;
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(file, 0, size, data.data()))
        return 1;
    struct Translation {
        WORD language;
        WORD codePage;
    }* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation))
        return 1;
    wchar_t block[64];
    swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translations->language, translations->codePage);
    Print(L"language=" + std::to_wstring(translations->language) + L"\n");
    for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
                                L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
        wchar_t* value = nullptr;
        UINT n = 0;
        if (VerQueryValueW(data.data(), (std::wstring(block) + name).c_str(), reinterpret_cast<void**>(&value), &n))
            Print(std::wstring(name) + L"=" + std::wstring(value) + L"\n");
    }
    return 0;
}

int Icons(const wchar_t* file)
{
    Print(L"icons=" + std::to_wstring(ExtractIconExW(file, -1, nullptr, nullptr, 0)) + L"\n");
    return 0;
}

int Metrics()
{
    Print(L"screen=" + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
          std::to_wstring(GetSystemMetrics(SM_CYSCREEN)) + L"\nsizeframe=" +
          std::to_wstring(GetSystemMetrics(SM_CXSIZEFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER)) + L"\n");
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 4 && wcscmp(argv[1], L"launch") == 0)
        return Launch(argv[2], argv[3]);
    if (argc == 3 && wcscmp(argv[1], L"windows") == 0)
        return Windows(argv[2]);
    if (argc == 3 && wcscmp(argv[1], L"close") == 0)
        return Close(argv[2]);
    if (argc == 3 && wcscmp(argv[1], L"shortcut") == 0)
        return Shortcut(argv[2]);
    if (argc == 3 && wcscmp(argv[1], L"version") == 0)
        return Version(argv[2]);
    if (argc == 3 && wcscmp(argv[1], L"icons") == 0)
        return Icons(argv[2]);
    if (argc == 2 && wcscmp(argv[1], L"metrics") == 0)
        return Metrics();
    std::fprintf(stderr, "usage: wintool launch STATE PROGRAM | windows NAME | close TITLE | shortcut FILE | version FILE | icons FILE | metrics\n");
    return 2;
}
