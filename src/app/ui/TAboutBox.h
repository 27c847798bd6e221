#pragma once

#include "core/Services.h"

#include <QDialog>

class QLabel;

namespace carrivane {

struct RunState;

// About Carrivane: version and the Dropbox status of the shared folders, asked on show.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    TAboutBox(const Services &services, const RunState &state, QWidget *parent = nullptr);

    QLabel *ProductName, *Version, *Comments, *DropboxLDT, *DropboxData;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Services m_services;
    const RunState &m_state;
};

} // namespace carrivane
