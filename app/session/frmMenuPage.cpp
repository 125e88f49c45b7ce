#include "app/session/frmMenuPage.h"

#include "app/session/Language.h"
#include "app/session/Startup.h"
#include "app/session/dlgLanguage.h"
#include "platform/Twips.h"

using platform::Twips;

frmMenuPage::frmMenuPage(QWidget* parent) : QWidget(parent) {
    Startup::InitialiseProgram();

    setObjectName(QStringLiteral("frmMenuPage"));
    setWindowTitle(QStringLiteral("Tazmek ZR-KESTRIX"));
    setFixedSize(Twips(11670), Twips(6135));

    lblmenu = new QLabel(this);
    lblmenu->setObjectName(QStringLiteral("lblmenu"));
    lblmenu->setGeometry(0, 0, Twips(11655), Twips(270));
    lblmenu->setAlignment(Qt::AlignCenter);
    lblmenu->setAutoFillBackground(true);
    lblmenu->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #800000; font-weight: bold; }"));

    // The language button is part of the design but is never shown.
    cmdLanguage = new QPushButton(QStringLiteral("&Language"), this);
    cmdLanguage->setObjectName(QStringLiteral("cmdLanguage"));
    cmdLanguage->setToolTip(QStringLiteral("Select Language Option"));
    cmdLanguage->setGeometry(Twips(144), Twips(5352), Twips(2490), Twips(360));
    cmdLanguage->setVisible(false);
    cmdLanguage->setEnabled(false);
    connect(cmdLanguage, &QPushButton::clicked, this, &frmMenuPage::cmdLanguage_Click);

    applyCaptions();
}

void frmMenuPage::applyCaptions() { lblmenu->setText(language::LangText[0]); }

void frmMenuPage::cmdLanguage_Click() {
    dlgLanguage dialog(this);
    dialog.exec();
    applyCaptions();
}
