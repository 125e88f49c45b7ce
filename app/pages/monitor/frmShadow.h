#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

// The shadow RAM viewer: reads the actuator's shadow-RAM change records (data-logger blocks 128
// to 133), lists one line per RAM address 0 to 84 with the PC time of its last change, and shows
// one record in detail. A small modeless window from the EEPROM page's toolbox; one at a time:
//     frmShadow::ShowWindow(parent);
// Closing it unloads it; the image of the last read stays (ShadowRam) for the next opening.
class frmShadow : public QWidget {
    Q_OBJECT
public:
    explicit frmShadow(QWidget* parent = nullptr);

    // Shows the viewer, loading it when it is not loaded.
    static frmShadow* ShowWindow(QWidget* parent);
    static frmShadow* loaded();

    QLabel* Label2 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;  // "Display Data"
    QPushButton* Command2 = nullptr;  // "Copy to Clipboard"
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command3 = nullptr;  // "Display"
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Text7 = nullptr;
    QPushButton* Command4 = nullptr;  // "Exit"

    bool Reading() const { return reading_; }

public slots:
    // Reads and lists. The buttons are disabled while the read runs, so a second read cannot
    // start inside the first; closing the window ends the read after the block being fetched.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setButtonsEnabled(bool enabled);

    bool reading_ = false;
    bool closed_ = false;
};

// The SRAM fill window: asks the actuator to fill a range of its SRAM blocks with one byte
// value (function 0x2F). A small modeless window from the EEPROM page's toolbox, one at a time:
//     frmSRAMfill::ShowWindow(parent);
class frmSRAMfill : public QWidget {
    Q_OBJECT
public:
    explicit frmSRAMfill(QWidget* parent = nullptr);

    static frmSRAMfill* ShowWindow(QWidget* parent);
    static frmSRAMfill* loaded();

    QLineEdit* Text1 = nullptr;  // start block, hexadecimal
    QLineEdit* Text2 = nullptr;  // end block
    QLineEdit* Text3 = nullptr;  // fill value
    QPushButton* cmdFill = nullptr;
    QPushButton* cmdExit = nullptr;

public slots:
    void cmdFill_Click();
    void cmdExit_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closed_ = false;
};
