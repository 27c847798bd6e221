#pragma once

// A name for a file that a library opening files through the ANSI functions (fopen, stat)
// can take, whatever letters the real name has. Plain Win32 and standard C++.

#include <string>

namespace carrivane::win32 {

class NarrowFileName {
public:
    enum class Via {
        Itself,    // the path is plain ASCII
        ShortName, // its short 8.3 form is
        Copy,      // a read-only copy in the temporary folder, removed with this object
        None,      // no such file, a folder without a short name, or the copy failed
    };

    // `useShortNames` false goes to the copy at once, as on a volume without 8.3 names.
    explicit NarrowFileName(const std::wstring &path, bool useShortNames = true);
    ~NarrowFileName();
    NarrowFileName(const NarrowFileName &) = delete;
    NarrowFileName &operator=(const NarrowFileName &) = delete;

    // Plain ASCII, or for Via::None a name that opens nothing (its other letters are "?",
    // which no Windows name may hold), so that the reader says the file is missing.
    const std::string &name() const { return m_name; }
    Via via() const { return m_via; }
    // The system's error code when the copy failed; 0 otherwise.
    unsigned long copyError() const { return m_copyError; }
    // The copy's wide path, empty without one.
    const std::wstring &copyPath() const { return m_copy; }

private:
    std::string m_name;
    Via m_via = Via::None;
    unsigned long m_copyError = 0;
    std::wstring m_copy;
};

} // namespace carrivane::win32
