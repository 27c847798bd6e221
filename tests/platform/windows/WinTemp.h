/*
 * Gives a test a folder of its own on disk: the constructor creates it, write() fills it, read()
 * and exists() look at the outcome, and the destructor deletes the tree. The root path is fixed at
 * construction and is the base for path() and write(). read() and exists() take full paths
 * instead, so they also serve files elsewhere. Callers handle ordinary paths; longPath() is
 * applied just before a system call.
 */
#pragma once

#include "platform/windows/Win32Services.h"

#include <windows.h>

#include <string>

// A fresh folder below the temporary folder, removed with everything in it afterwards.
class WinTemp {
public:
    WinTemp()
    {
        static int counter = 0;
        // The process id keeps test programs that run side by side apart, and the counter
        // separates the objects of one process: in process 1234 the second gets
        // carrivane-test-1234-2. No separator is added, so tempFolder() has to end in a backslash.
        m_root = carrivane::win32::tempFolder() + L"carrivane-test-" + std::to_wstring(GetCurrentProcessId()) + L"-"
                 + std::to_wstring(++counter);
        CreateDirectoryW(m_root.c_str(), nullptr);
    }
    ~WinTemp() { removeAll(m_root); }
    WinTemp(const WinTemp &) = delete;
    WinTemp &operator=(const WinTemp &) = delete;

    const std::wstring &root() const { return m_root; }
    std::wstring path(const std::wstring &relative) const { return m_root + L"\\" + relative; }

    // Writes a file (creating its folders); returns its path.
    std::wstring write(const std::wstring &relative, const std::string &bytes) const
    {
        const std::wstring full = path(relative);
        // The search starts behind the root and its backslash, so only folders below the root are
        // made, outermost first, because CreateDirectoryW makes one level per call. For a\b\c.ini
        // it makes a, then a\b.
        for (std::size_t at = full.find(L'\\', m_root.size() + 1); at != std::wstring::npos;
             at = full.find(L'\\', at + 1))
            CreateDirectoryW(carrivane::win32::longPath(full.substr(0, at)).c_str(), nullptr);
        const HANDLE h = CreateFileW(carrivane::win32::longPath(full).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
        CloseHandle(h);
        return full;
    }

    static std::string read(const std::wstring &path)
    {
        const HANDLE h = CreateFileW(carrivane::win32::longPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return "<missing>";
        std::string out(GetFileSize(h, nullptr), '\0');
        DWORD got = 0;
        ReadFile(h, out.data(), DWORD(out.size()), &got, nullptr);
        CloseHandle(h);
        out.resize(got);
        return out;
    }

    static bool exists(const std::wstring &path)
    {
        return GetFileAttributesW(carrivane::win32::longPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    // Works depth first, since RemoveDirectoryW takes only an empty folder.
    static void removeAll(const std::wstring &folder)
    {
        WIN32_FIND_DATAW data;
        const HANDLE find = FindFirstFileW(carrivane::win32::longPath(folder + L"\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = data.cFileName;
                if (name == L"." || name == L"..")
                    continue;
                const std::wstring full = folder + L"\\" + name;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    removeAll(full);
                else
                    DeleteFileW(carrivane::win32::longPath(full).c_str());
            } while (FindNextFileW(find, &data));
            // An open search handle would keep the folder in use, so it goes before the folder
            // does.
            FindClose(find);
        }
        RemoveDirectoryW(carrivane::win32::longPath(folder).c_str());
    }

    std::wstring m_root;
};
