#pragma once

#include <QDialog>

class QLabel;

namespace carrivane {

class TForm1;

// About Carrivane: version and the Dropbox status of the shared folders, asked on show.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(TForm1 *main, QWidget *parent = nullptr);

    QLabel *ProductName, *Version, *Comments, *DropboxLDT, *DropboxData;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TForm1 *m_main;
};

} // namespace carrivane
