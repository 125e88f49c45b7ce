#pragma once
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <cstdint>

// The report viewer: shows GlobalsAndDefs::ViewerText in a fixed-pitch box, with its caption
// chosen by ViewerMode (ViewerReport.h), and copies the text to the clipboard or prints it.
// Set the text and the mode first, then make the viewer: it takes its own copy of both then, so
// a viewer left open prints its own report, whatever other viewers have shown since. Show it
// usually modally (exec()). "&Done" closes it; a viewer made with new for a modeless showing
// should be given WA_DeleteOnClose.
class dlgFileViewer : public QDialog {
    Q_OBJECT
public:
    explicit dlgFileViewer(QWidget* parent = nullptr);

    QPlainTextEdit* txtReport = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* OKButton = nullptr;

public slots:
    void cmdCopy_Click();
    void cmdPrint_Click();
    void OKButton_Click();

private:
    void Form_Load();
    void Form_Resize();

    // The report and mode the viewer was opened with; Print prints these, not the box's text.
    QString report_;
    std::int16_t mode_ = 0;
};
