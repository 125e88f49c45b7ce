#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

#include "app/pages/monitor/RequestTerminal.h"

// The request terminal: one actuator request composed by hand as a function code and four
// parameter bytes in hexadecimal, sent once or every 500 ms, with the five reply bytes shown in
// hexadecimal, binary and as characters and a log of requests and replies. Shown modally:
//     frmCorchat terminal(parent);
//     terminal.exec();   // refuses, with a message, unless the user is in wizard mode
// The texts it shows are made in RequestTerminal.
class frmCorchat : public QDialog {
    Q_OBJECT
public:
    explicit frmCorchat(QWidget* parent = nullptr);

    static inline int RepeatMs = 500;  // the continuous update's pause (tests shorten it)

    // The columns Function, Address, Data L, Data M, Data H.
    std::array<QLineEdit*, 5> txtTx{};      // txtFuncodeTx, txtAddressTx, txtDlTx, txtDmTx, txtDhTx
    std::array<QLabel*, 5> lblBinTx{};     // lblFuncodeBinTx ...
    std::array<QLabel*, 5> lblAscTx{};     // lblFuncodeAscTx ...
    std::array<QLabel*, 5> lblRx{};        // lblFuncodeRx ...
    std::array<QLabel*, 5> lblBinRx{};     // lblFuncodeBinRx ...
    std::array<QLabel*, 5> lblAscRx{};     // lblFuncodeAscRx ...
    QLabel* txtCommsStatus = nullptr;
    QPlainTextEdit* txtHistory = nullptr;
    QPushButton* cmdExecute = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdQuit = nullptr;

    const RequestTerminal::FiveBytes& RequestBytes() const { return request_; }
    const RequestTerminal::FiveBytes& ReplyBytes() const { return reply_; }
    bool Running() const { return running_; }
    // The log as kept: lines ended by CR LF, at most 5000 characters after a reply or failure line.
    const QString& History() const { return history_; }

    // The window is for the maker's engineers: opened by a user who is not in wizard mode it
    // says so and does not show.
    int exec() override;
    // Closing the window in any way ends the continuous update; nothing is sent or shown after.
    void done(int result) override;

    void rxclear();

public slots:
    void txtTx_Change(int column);
    void cmdExecute_Click();
    void cmdStart_Click();
    void cmdStop_Click();
    void cmdQuit_Click();

private:
    void buildGrid();
    void buildCommands();
    void SendRequest();
    void showLog();
    void setStatus(const QString& text, const char* colour, Qt::Alignment alignment);

    RequestTerminal::FiveBytes request_{1, 0, 0, 0, 0};
    RequestTerminal::FiveBytes reply_{};
    QString history_;
    bool running_ = false;
    bool closed_ = false;
};
