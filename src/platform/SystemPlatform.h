#pragma once

#include "platform/Platform.h"

#include <memory>

namespace carrivane {

// The platform of the system the program was built for, for the executable in
// `programFolder` (the folder of the running program).
std::unique_ptr<Platform> makeSystemPlatform(const QString &programFolder);

} // namespace carrivane
