/*
 * Builds a fixed-size modal notice with one button: the constructor lays everything out, and the
 * button's click ends the dialog through accept().
 */
#include "app/session/frmHelp.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>

#include "platform/Twips.h"

using platform::Twips;

frmHelp::frmHelp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help!"));
    setFixedSize(Twips(9795), Twips(6225));

    QFont bold = font();
    bold.setBold(true);

    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips(120), Twips(120), Twips(9495), Twips(5415));
    Text1->setFont(bold);
    Text1->setPlainText(
        QStringLiteral("An informative and intuitive help system will be added when the application is developed..."));
    // Centre every paragraph of the notice.
    QTextCursor all(Text1->document());
    // A block format reaches only the paragraphs under the cursor's selection, so the text must be
    // set and selected before mergeBlockFormat runs.
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);

    cmdContinue = new QPushButton(QStringLiteral("Continue"), this);
    cmdContinue->setObjectName(QStringLiteral("cmdContinue"));
    cmdContinue->setGeometry(Twips(4320), Twips(5760), Twips(1095), Twips(375));
    cmdContinue->setFont(bold);
    cmdContinue->setDefault(true);
    connect(cmdContinue, &QPushButton::clicked, this, &frmHelp::cmdContinue_Click);

    // Without a primary screen the dialog keeps its default position. In an available area 1000
    // wide starting at 0, a dialog 600 wide gets its left edge at 499 - 299 = 200.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmHelp::cmdContinue_Click() { accept(); }
