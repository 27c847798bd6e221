/*
 * Picks the platform class at compile time: Windows builds get WindowsPlatform, all others
 * LinuxPlatform, whose configuration is read from the environment first.
 */
#include "platform/SystemPlatform.h"

#ifdef Q_OS_WIN
#include "platform/windows/WindowsPlatform.h"
#else
#include "platform/linux/LinuxPlatform.h"
#endif

namespace carrivane {

std::unique_ptr<Platform> makeSystemPlatform(const QString &programFolder)
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsPlatform>(programFolder);
#else
    return std::make_unique<LinuxPlatform>(LinuxPlatformConfig::fromEnvironment(programFolder));
#endif
}

} // namespace carrivane
