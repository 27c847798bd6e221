#pragma once

#include "transfer/TransferContext.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace carrivane {

// The material the team prepared in a service's folder of the shared Dropbox folder: each
// file is copied into the data folder where the presentation program looks for it, the
// documents are opened to be read, infoscreens are made to find their picture in the data
// folder, and whatever has no place of its own goes into the media folder with a warning.
// The names of the files placed join the run's handled list, which the load shares.
class OpenDocuments {
public:
    struct Result {
        int documents = 0;    // documents and show files handled by the document stage
        int looseFiles = 0;   // copied into the media folder because nothing else took them
        QString report;       // as shown to the user
        QStringList failures; // names not copied
    };

    // `refreshPanels` relists the file panels; `refreshAll` is the refresh after a cleanup.
    OpenDocuments(TransferContext ctx, std::function<void()> refreshPanels = {}, std::function<void()> refreshAll = {});

    // The Dropbox question and the cleanup question. False when the user chose to wait for
    // the Dropbox: nothing more is done.
    bool prepare();
    // The rest of the command on the entries of the list beside the calendar, in list order
    // (folder and back entries included, they are passed over), ending with the messages.
    Result run(const QString &shownFolder, const QStringList &entries);

    // One file of `sourceFolder` (with trailing separator) each; true when it was copied.
    bool TransferDocs(const QString &sourceFolder, const QString &name);
    bool TransferMedia(const QString &sourceFolder, const QString &name);
    bool TransferPPT(const QString &sourceFolder, const QString &name);
    bool TransferLDW(const QString &sourceFolder, const QString &name);
    bool TransferXML(const QString &sourceFolder, const QString &name);
    bool TransferLDI(const QString &sourceFolder, const QString &name);
    bool TransferJPG(const QString &sourceFolder, const QString &name);

    // The line that closes a report without copies.
    static QString nothingLooseText();
    // The warning after loose files were put into the media folder.
    static QString looseFilesWarning(int count);

private:
    bool place(const QString &sourceFolder, const QString &name, const QString &targetFolder,
               const QString &reportFolder);
    bool copy(const QString &from, const QString &to, bool replace, const QString &name);
    void documentStage(const QString &sourceFolder, const QStringList &names);
    void presentationStage(const QString &sourceFolder, const QStringList &names);
    void looseFileStage(const QString &sourceFolder, const QStringList &names);
    void reportLine(const QString &name, const QString &folder);
    void handled(const QString &name);
    void failed(const QString &name, const QString &why, const QString &reason = {});
    bool screenMonkeyInstalled() const;

    TransferContext m_ctx;
    std::function<void()> m_refreshPanels;
    std::function<void()> m_refreshAll;
    Result m_result;
    QStringList m_summary;   // failures as the user sees them
    QStringList m_placedNow; // names this run put on the handled list
};

} // namespace carrivane
