#pragma once

#include "core/Services.h"

#include <QObject>
#include <QWidgetList>

#include <array>

class QAbstractButton;
class QLabel;
class QRadioButton;
class QTimer;

namespace carrivane {

class CheckListBox;
class PanelsController;
class RadioGroup;
struct RunState;

// The controls of the medium side of the window.
struct MediumControls {
    QLabel *driveLabel;                          // Label2
    QLabel *chooseLabel;                         // Label5
    std::array<QRadioButton *, 12> driveButtons; // RadioButton1 .. RadioButton12
    RadioGroup *medium;                          // RadioGroup3: removable drive / Dropbox
    RadioGroup *pcSelection;                     // RadioGroup1
    RadioGroup *mediumSelection;                 // RadioGroup2
    CheckListBox *mediumBox;                     // CheckListBox2
    QWidget *mediumLine;                         // Panel4
    QAbstractButton *store, *load, *refresh;     // SpeedButton1, SpeedButton2, SpeedButton3
    QTimer *blink;                               // Timer1
    QWidget *dateList, *dateTitle;               // ZondagListbox, Label9
    QWidgetList dropboxOnly;                     // the service-date browser and the LEDs
};

// The medium side: which medium, which removable drive, and the layout of both.
class MediumController : public QObject {
    Q_OBJECT
public:
    static constexpr int kMediumPanelTop = 97;
    static constexpr int kMediumPanelHeightUsb = 520;     // ends above RadioGroup2 at 625
    static constexpr int kMediumPanelHeightDropbox = 310; // ends above RadioGroup2 at 415

    MediumController(const MediumControls &controls, const Services &services, RunState &state,
                     PanelsController &panels, QObject *parent = nullptr);

    void DriveList();
    void RadioGroup3Click();
    void USBDriveList();
    void DropboxDriveList();
    void RadioButton1Click();
    void Timer1Timer();
    void SpeedButton3Click();
    // The settings dialog from the menu; the window keeps its own choices.
    void Options1Click();

Q_SIGNALS:
    // The settings dialog is wanted now, modally: the medium is listed anew when it returns.
    void settingsRequested();

private:
    void setDriveCaption(QWidget *target, const QString &caption, const QString &entry, int width);

    MediumControls m_c;
    Services m_services;
    RunState &m_state;
    PanelsController &m_panels;
};

} // namespace carrivane
