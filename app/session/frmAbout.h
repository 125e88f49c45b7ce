#pragma once
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <array>

// The About box: the program's title and description, its version, the maker's notices and a
// button for the system information. Shown modally (exec()); OK, Enter and Esc close it.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // "Version " and the major, minor and revision numbers of a version text such as "5.03.0004",
    // each as a plain number: "Version 5.3.4". Missing numbers count as 0.
    static QString VersionText(const QString& version);
    // The program's version: the application's, when set, else the built-in one.
    static QString ProgramVersion();

    static QString MakerWebAddress();

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    std::array<QLabel*, 2> lblDescription{};
    QLabel* wlTazmekWebSite = nullptr;
    std::array<QFrame*, 2> Line1{};
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

public slots:
    void cmdOK_Click();
    void cmdSysInfo_Click();
    // There is no system-information program to start here: tells the user so.
    void StartSysInfo();

private:
    void Form_Load();
};
