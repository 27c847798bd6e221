#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace carrivane {

class RadioGroup;

// The new worship list dialog: the controls only; NewWorshipListController drives them.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    static constexpr QSize kExtendedSize{920, 385};
    static constexpr QSize kSmallSize{327, 192};
    // Sizes the dialog and moves OK and Cancel for the full or the small view; a shown
    // dialog that grows stays on its screen.
    void showExtended(bool extended);
    // Moves a shown dialog that reaches past the edge of its screen back onto it.
    void keepOnScreen();
    // While the Bible reader or the generation works: the busy cursor over the dialog.
    void setBusy(bool busy);

    // A passage field as it reads: blanks where no digit was typed.
    static QString passageText(const QLineEdit *field);

    QLineEdit *DateEdit;
    RadioGroup *RadioGroup1;
    QCheckBox *ExtendedFeatures, *CreateWorshipinfoscreen;
    QLabel *Label1, *SongsLabel;
    QPlainTextEdit *Liedlijst;
    QComboBox *BijbelversieCombo, *BijbelboekCombo1, *BijbelboekCombo2, *BijbelboekCombo3;
    QLineEdit *Schriftlezing1, *Schriftlezing2, *Schriftlezing3;
    QLabel *BibleFileName, *BibleName, *Boek1Nr, *Boek2NR, *Boek3Nr;
    QLabel *DefaultLDImagePlaceHolder, *DefaultSongListImagePlaceHolder, *DefaultReadingsImagePlaceHolder,
        *DefaultInfoSceeenImagePLaceHolder;
    QLabel *ReaderStatus; // what the Bible reader is doing or why it failed
    QPushButton *BitBtn1, *BitBtn2;

    std::array<QComboBox *, 3> bookBoxes() const { return {BijbelboekCombo1, BijbelboekCombo2, BijbelboekCombo3}; }
    std::array<QLabel *, 3> bookNumbers() const { return {Boek1Nr, Boek2NR, Boek3Nr}; }
    std::array<QLineEdit *, 3> passages() const { return {Schriftlezing1, Schriftlezing2, Schriftlezing3}; }
    std::array<QLabel *, 4> previews() const
    {
        return {DefaultLDImagePlaceHolder, DefaultSongListImagePlaceHolder, DefaultReadingsImagePlaceHolder,
                DefaultInfoSceeenImagePLaceHolder};
    }

    void setVisible(bool visible) override;

Q_SIGNALS:
    // Before the dialog appears: it is sized by then, so it is placed for the size it has.
    void shown();
    void closed();

protected:
    void done(int result) override;
};

} // namespace carrivane
