#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>
#include <optional>
#include <vector>

#include "app/comms/LinkGate.h"
#include "app/pages/monitor/ServiceNotesAreas.h"

// The service-notes dialog, shown modally by the configuration page:
//     dlgOperatorNotes dialog(parent);
//     dialog.exec();
// It shows the actuator's eight hardware ID codes, the user notes and the manufacturing data from
// the shared texts of the last fetch, writes each area to the actuator's EEPROM on request, and
// copies what its boxes hold back into the shared texts when it closes, whether or not anything
// was sent. A Send the actuator took whole is a read of those areas: the configuration memory
// holds takes the bytes sent into its image and its texts (SentIntoMemory), so any window's Save
// afterwards files what the actuator holds; a Send that failed changes nothing in memory.
// A text still as it was read shows without its padding and end mark, and a box left showing it
// writes the area's bytes back exactly as they were read; what the user types is written with
// the area's terminator.
// The boxes carry the origin of the texts they were filled from (the link they were read over, or
// a configuration file loaded during it; what the user types keeps it), and every Send asks the
// link gate for it: texts of an earlier link, or the initial contents, are never written.
class dlgOperatorNotes : public QDialog {
    Q_OBJECT
public:
    explicit dlgOperatorNotes(QWidget* parent = nullptr);

    QGroupBox* fraHardwareInfo = nullptr;
    std::array<QLabel*, 8> lblIDCode{};
    std::array<QLineEdit*, 8> txtIDCodeVal{};
    std::array<QCheckBox*, 8> chkSend{};
    QPushButton* cmdSetIDCodes = nullptr;
    QGroupBox* fraUserNotes = nullptr;
    QPlainTextEdit* txtOperatorNote = nullptr;
    QLabel* lblCharsMax = nullptr;
    QPushButton* cmdSend = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtManufacturingInfo = nullptr;
    QPushButton* cmdSetManufacturing = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdPrintScreen = nullptr;
    QPushButton* OKButton = nullptr;

    // The notes as the user sees them, each line break as CR LF (the length limit counts both).
    QString operatorNoteText() const;
    void setOperatorNoteText(const QString& text);

    // The text copied by cmdCopy: every area, one line each, lines ended by CR LF.
    QString reportText() const;

    // Closing the dialog in any way (Exit, the close box, Escape) stores the boxes' texts.
    void done(int result) override;

protected:
    // While a send talks to the actuator the dialog is disabled and cannot be closed.
    void closeEvent(QCloseEvent* event) override;

public slots:
    void chkSend_Click(int index);
    void cmdSetIDCodes_Click();
    void cmdSend_Click();
    void cmdSetManufacturing_Click();
    void cmdCopy_Click();
    void cmdPrintScreen_Click();
    void OKButton_Click();

private:
    void buildControls();
    void ApplyUserAccess();
    void ShowTextAreas();
    void StoreTextAreas();
    // What the user may type: at most `limit` characters. A longer text put in by the program
    // (a stored text can be) is shown whole and may be shortened; an edit that makes a text
    // longer than the limit and longer than it was is undone.
    void limitTyping(QLineEdit* box, int limit);
    void checkNoteLength();
    // After a Send the actuator took whole: memory and the boxes' records take the areas sent.
    void takeSent(const std::vector<ServiceNotesAreas::AreaWrite>& sent);

    QString acceptedNote_;  // the notes' last text within the typing rule
    // Where the texts the boxes were filled with came from; none for the initial contents.
    LinkGate::Origin shown_;
    // The areas whose boxes were filled from the bytes they were read from.
    std::array<std::optional<ServiceNotesAreas::ReadArea>, 8> idCodesRead_{};
    std::optional<ServiceNotesAreas::ReadArea> notesRead_;
    std::optional<ServiceNotesAreas::ReadArea> manufacturingRead_;
};
