#pragma once

#include <QByteArray>

#include <cstring>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>

namespace carrivane::sim {

// Every file below `folder` (links too, never followed), from the folder reads alone: a
// world of thousands of files is walked after every step.
inline void walk(const QByteArray &folder, const std::function<void(const QByteArray &)> &file,
                 const std::function<bool(const QByteArray &)> &enter)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        const QByteArray path = folder + '/' + e->d_name;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            type = ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
        }
        if (type != DT_DIR)
            file(path);
        else if (enter(path))
            walk(path, file, enter);
    }
    ::closedir(dir);
}

} // namespace carrivane::sim
