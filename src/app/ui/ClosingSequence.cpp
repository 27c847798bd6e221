/*
 * Runs the closing steps in an order that matters: settings are saved and the log gets its last
 * line and is trimmed before both files are copied, so the copies show the finished run.
 */
#include "app/ui/ClosingSequence.h"

#include "app/StartupSettings.h"
#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/RunState.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <utility>

namespace carrivane {

ClosingSequence::ClosingSequence(const Services &services, RunState &state, QString iniPath)
    : m_services(services), m_state(state), m_iniPath(std::move(iniPath))
{
}

void ClosingSequence::FormClose(int pcSelection, int mediumSelection)
{
    RunState &st = m_state;
    Platform &platform = m_services.platform;
    EventLog &log = m_services.log;

    bool developper = false;
    {
        // The block ends the INI object's life before the file is copied by path further down.
        IniFile ini(m_iniPath);
        if (!writeCloseSettings(ini, st, pcSelection, mediumSelection, platform.programVersion(),
                                m_services.clock.today()))
            log.WriteLog(QStringLiteral("Settings not saved: ") + ini.lastError());
        // Read even when saving failed, since it decides whether the copies are made.
        developper = ini.readBool(QStringLiteral("Settings"), QStringLiteral("Developper"), false);
    }

    st.driveList.clear();
    st.handledNames.clear();

    log.WriteLog(QStringLiteral("Program Closed"));
    log.Reducelogsize();

    if (!developper) {
        const QString folder = closeCopyFolder(st);
        // An empty folder means there is nowhere to copy to and is not logged as a failure. A
        // failed copy is noted in the local log, after the trimming.
        if (!folder.isEmpty() && !copyLogAndIni(st, folder, log.path(), m_iniPath))
            log.WriteLog(QStringLiteral("Log and INI not copied to ") + folder);
    }

    const QString tempBin = paths::join(platform.tempFolder(), QStringLiteral("temp.bin"));
    // A leftover is harmless: it is only ever overwritten.
    if (files::exists(tempBin))
        (void)files::removeFile(tempBin);
}

} // namespace carrivane
