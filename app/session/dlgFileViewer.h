#pragma once
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

// The report viewer: shows GlobalsAndDefs::ViewerText in a fixed-pitch box, with its caption
// chosen by ViewerMode (ViewerReport.h), and copies the text to the clipboard or prints it.
// Set the text and the mode first, then show the viewer; usually modally (exec()). "&Done"
// closes it; a viewer made with new for a modeless showing should be given WA_DeleteOnClose.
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
};
