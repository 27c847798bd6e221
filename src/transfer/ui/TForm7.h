#pragma once

#include <QDialog>

namespace carrivane {

class TForm1;

// Import from another team member.
class TForm7 : public QDialog {
    Q_OBJECT
public:
    explicit TForm7(TForm1 *main, QWidget *parent = nullptr);

private:
    TForm1 *m_main;
};

} // namespace carrivane
