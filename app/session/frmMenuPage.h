#pragma once
#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The main menu: the first window, the hub from which every page is opened. Creating it runs
// the program's start-up; closing it ends the program.
class frmMenuPage : public QWidget {
    Q_OBJECT
public:
    explicit frmMenuPage(QWidget* parent = nullptr);

    QLabel* lblmenu = nullptr;
    QPushButton* cmdLanguage = nullptr;

public slots:
    void cmdLanguage_Click();

private:
    void applyCaptions();
};
