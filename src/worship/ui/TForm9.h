#pragma once

#include <QDialog>

namespace carrivane {

class TForm1;

// The hidden form that holds the FormatData lookup; created at start, never shown.
class TForm9 : public QDialog {
    Q_OBJECT
public:
    explicit TForm9(TForm1 *main, QWidget *parent = nullptr);

private:
    TForm1 *m_main;
};

} // namespace carrivane
