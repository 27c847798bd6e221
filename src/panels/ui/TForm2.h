#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace carrivane {

class RadioGroup;

// The settings dialog. Labelled edits are a QLabel whose buddy is the edit.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    QComboBox *NaamCombo;
    QLineEdit *IDEdit1;
    QLabel *IDEdit1Label;
    QPushButton *BitBtn3, *BitBtn4;
    RadioGroup *RadioGroup1; // station kind
    QComboBox *LanguageSelect;
    QLabel *Label1;
    QLineEdit *LDFolderSelect, *DropboxFolderSelect, *WSLTemplate, *LDDataStructureLocationLocator;
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *LDDataBaseLocationLocator;
    QCheckBox *CheckBox1;
    RadioGroup *RadioGroup3; // medium
    QPushButton *AdvancedSettings, *BitBtn2, *BitBtn1;

    // The name row as the loaded language words it.
    void setNameTexts(const QString &selectName, const QString &addName);
};

} // namespace carrivane
