#pragma once

#include <QDialog>

class QShowEvent;

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace carrivane {

class RadioGroup;

// The settings dialog: its controls, named and placed. What they do is the
// SettingsController's; Close and Cancel (also the window's close box and Escape) go there.
// Labelled edits are a QLabel whose buddy is the edit.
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

Q_SIGNALS:
    // The dialog is being shown (not on a restore from minimised).
    void shown();
    // Escape or the close box: handled as the Cancel button.
    void cancelRequested();
    // "System Admin Options": the administrator settings behind their pass phrase.
    void administratorSettingsRequested();

public:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace carrivane
