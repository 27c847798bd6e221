#pragma once

// The whole main window on a PC laid out in a temporary folder, started as the program
// starts it, with every dialog; what it shows modally and how it halts are recorded.

#include "app/ui/AppDialogs.h"
#include "app/ui/StartupSequence.h"
#include "app/ui/TForm1.h"
#include "core/EventLog.h"
#include "core/IniFile.h"
#include "platform/AnsiCodec.h"
#include "support/Controls.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/PcRig.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "worship/BibleDatabase.h"

#include <QDialog>
#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

namespace carrivane::test {

inline const QString kSettings = QStringLiteral("Settings");
inline const QByteArray kUserSettings = "<?xml version=\"1.0\"?>\r\n<LumedraSettings>\r\n"
                                        "  <Config><User>Church</User></Config>\r\n"
                                        "  <Options><EditMainFontSize>12</EditMainFontSize></Options>\r\n"
                                        "</LumedraSettings>\r\n";

// The whole program on the PC as installed (see installedPc), its database in the data folder
// in "C:\LumedraData". Started on 18-12-2013. The window runs on the rig's run state.
struct Rig : PcRig {
    ScriptedDialogs host;
    std::unique_ptr<TForm1> form;
    Dialogs dialogs;
    QStringList &modals = host.modals; // objectNames of the dialogs shown modally, in order
    QList<int> &halts = host.halts;
    bool dropboxRunning = false;
    std::function<void(QDialog *)> onModal;
    std::shared_ptr<BibleDatabase> bibles; // the installed reader when empty

    Rig() : PcRig(installedPc()) { tree.write(QStringLiteral("home/LumedraData/Admin/Database/LumedraDb.mdb"), "db"); }
    ~Rig()
    {
        if (form)
            form->hide();
    }

    QString dataFolder() const { return platform.fixedPlace(QStringLiteral("C:\\LumedraData")) + QDir::separator(); }
    QString dropboxFolder() const { return tree.root() + QStringLiteral("Dropbox/"); }

    // With Dropbox running, the INI names the Dropbox folder unless the test names one.
    void writeIni(const QByteArray &settings)
    {
        QByteArray text = "[Settings]\r\n" + settings;
        if (dropboxRunning && !settings.contains("Dropboxfolder="))
            text += "Dropboxfolder=" + dropboxFolder().toUtf8() + "\r\n";
        tree.write(QStringLiteral("program/Carrivane.INI"), text);
    }
    QString ini(const QString &key) const
    {
        return IniFile(programFile(QStringLiteral("Carrivane.INI")))
            .readString(kSettings, key, QStringLiteral("<none>"));
    }

    // A running Dropbox client with the team's shared folder and three members.
    void withDropbox()
    {
        dropboxRunning = true;
        platform.runningProcesses << QStringLiteral("Dropbox.exe");
        tree.write(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini"),
                   "[Settings]\r\nDefaultTemplate=Team.ldt\r\n");
        for (const char *member : {"Anna", "Ben", "Clara"})
            tree.mkdir(QStringLiteral("Dropbox/Carrivane/") + QLatin1String(member));
        tree.mkdir(QStringLiteral("Dropbox/Lumidra databases etc"));
        // The team's shared presentation settings, and this PC's own (CHURCHPC, anna).
        tree.write(QStringLiteral("Dropbox/Carrivane/DefaultLumidraSettingsToBeSynchronised.xml"),
                   "<LumedraSettings><Options><EditMainFontSize>24</EditMainFontSize></Options></LumedraSettings>");
        tree.write(QStringLiteral("home/LumedraData/admin/settings/CHURCHPC-anna.xml"), kUserSettings);
    }

    void create()
    {
        QDir::setCurrent(platform.programFolderPath);
        form = std::make_unique<TForm1>(Services{platform, messages, clock, log}, host, bibles, &state);
        host.answer = [this](QDialog *d) {
            if (onModal)
                onModal(d);
            return int(QDialog::Accepted);
        };
        form->startup().presentationPollMs = 5;
        form->startup().settingsPauseMs = 0;
        form->FormCreate();
        TForm1 *f = form.get();
        dialogs = createDialogs(f);
        form->show();
    }
    void start()
    {
        create();
        form->FormShow();
    }

    // The texts of the log lines, without date and time.
    QStringList logTexts() const
    {
        QByteArray bytes;
        QFile f(programFile(QStringLiteral("Carrivane.Log")));
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        QStringList out;
        for (const QString &l : splitLines(ansiDecode(bytes)))
            if (!l.isEmpty())
                out.append(l.mid(20));
        return out;
    }
};

} // namespace carrivane::test
