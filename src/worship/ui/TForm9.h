#pragma once

#include <QDialog>

namespace carrivane {

// The hidden form that holds the FormatData lookup; created at start, never shown.
class TForm9 : public QDialog {
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr);
};

} // namespace carrivane
