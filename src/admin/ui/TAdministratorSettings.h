#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace carrivane {

// The shared defaults of the worship team, for the administrator.
class TAdministratorSettings : public QDialog {
    Q_OBJECT
public:
    explicit TAdministratorSettings(QWidget *parent = nullptr);

    QLineEdit *DefaultLDSettingsToBeSynchronised1, *DefaultLDTSelect, *DefaultLDISongListSelect,
        *DefaultLDIReadingSelect, *DefaultLDWSelect;
    QPushButton *SpeedButton6, *SpeedButton1, *SpeedButton2, *SpeedButton4, *SpeedButton3;
    QPushButton *BitBtn1, *BitBtn2;
};

} // namespace carrivane
