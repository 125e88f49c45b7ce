/*
 * Lets the user pick a language by clicking a flag or the name under it. Labels have no click
 * signal, so the dialog filters their events and turns a mouse release into a click on a place,
 * counted from 0. That click writes the shared LanguageIndex, counted from 1, and redraws the
 * highlight; the OK button then saves the index and switches the text table to it.
 */
#include "app/session/dlgLanguage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"

using platform::Twips;

bool dlgLanguage::languageNamesSet = false;

namespace {
// In twips, the top left corner of a flag; its label is placed below from the same values.
struct Place {
    int left, top;
};
// Three columns; places 6 and 7 fill the right column of the first two rows.
constexpr Place kPlaceAt[dlgLanguage::kPlaces] = {{360, 120},  {1920, 120},  {360, 1320}, {1920, 1320},
                                                 {360, 2520}, {1920, 2520}, {3480, 120}, {3480, 1320}};
constexpr int kFlagWidth = 1095;
constexpr int kFlagHeight = 615;

// The dialog's picture list: a simple striped flag per language.
QPixmap flagPicture(int picture) {
    static const QColor stripes[dlgLanguage::kLanguages][3] = {
        {QColor(0, 36, 125), QColor(255, 255, 255), QColor(207, 20, 43)},
        {QColor(0, 0, 0), QColor(221, 0, 0), QColor(255, 206, 0)},
        {QColor(0, 35, 149), QColor(255, 255, 255), QColor(237, 41, 57)},
        {QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27)},
        {QColor(0, 146, 70), QColor(255, 255, 255), QColor(206, 43, 55)}};
    QPixmap pm(Twips(kFlagWidth), Twips(kFlagHeight));
    QPainter p(&pm);
    // Pictures count from 1, like LanguageIndex. Pictures 3 and 5 have upright stripes, the others
    // level ones.
    const bool vertical = picture == 3 || picture == 5;
    // The extra pixel covers what integer division drops. At 73 pixels wide the stripes start at
    // 0, 24 and 48 and are 25 wide, so the last ends at 73; with 24 it would leave one column of
    // the new pixmap unpainted.
    for (int s = 0; s < 3; ++s) {
        const QColor& c = stripes[picture - 1][s];
        if (vertical)
            p.fillRect(s * pm.width() / 3, 0, pm.width() / 3 + 1, pm.height(), c);
        else
            p.fillRect(0, s * pm.height() / 3, pm.width(), pm.height() / 3 + 1, c);
    }
    return pm;
}

void setOpaque(QLabel* label, bool opaque) {
    label->setStyleSheet(opaque ? QStringLiteral("QLabel { color: black; background-color: yellow; }")
                                : QStringLiteral("QLabel { color: black; background: transparent; }"));
}
}  // namespace

dlgLanguage::dlgLanguage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgLanguage"));
    setWindowTitle(QStringLiteral("Select Language"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(4665), Twips(3645));
    setFont(platform::FormFont(QStringLiteral("Fixedsys"), 9));

    const QFont labelFont = platform::FormFont(QStringLiteral("Arial"), 9.75, true);
    for (int i = 0; i < kPlaces; ++i) {
        imgFlag[i] = new QLabel(this);
        imgFlag[i]->setObjectName(QStringLiteral("imgFlag_%1").arg(i));
        imgFlag[i]->setGeometry(Twips(kPlaceAt[i].left), Twips(kPlaceAt[i].top), Twips(kFlagWidth), Twips(kFlagHeight));
        imgFlag[i]->installEventFilter(this);

        lblLang[i] = new QLabel(this);
        lblLang[i]->setObjectName(QStringLiteral("lblLang_%1").arg(i));
        lblLang[i]->setFont(labelFont);
        lblLang[i]->setAlignment(Qt::AlignCenter);
        lblLang[i]->move(Twips(kPlaceAt[i].left), Twips(kPlaceAt[i].top + kFlagHeight + 45));
        setOpaque(lblLang[i], false);
        lblLang[i]->installEventFilter(this);
    }

    imgDecoration = new QLabel(this);
    imgDecoration->setObjectName(QStringLiteral("imgDecoration"));
    imgDecoration->setGeometry(Twips(3690), Twips(2280), Twips(480), Twips(480));
    QPixmap globe(Twips(480), Twips(480));
    globe.fill(Qt::transparent);
    {
        // The inner block ends the painter before the label takes its copy of the pixmap.
        QPainter p(&globe);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(30, 110, 200));
        p.drawEllipse(globe.rect().adjusted(1, 1, -1, -1));
    }
    imgDecoration->setPixmap(globe);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(Twips(3480), Twips(3150), Twips(1005), Twips(345));
    connect(OKButton, &QPushButton::clicked, this, &dlgLanguage::OKButton_Click);

    Form_Load();
}

void dlgLanguage::Form_Load() {
    // Placed as it always was: half the screen less the whole dialog, not centred.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // On a 1920 by 1080 screen a dialog of 311 by 243 pixels goes to 649, 297.
        move(s.width() / 2 - width(), s.height() / 2 - height());
    }
    // The names must be in place before captionLabels reads them. Later dialogs skip this, since
    // OK refreshes the names itself after a switch.
    if (!languageNamesSet) {
        language::SetLanguageNames();
        languageNamesSet = true;
    }
    for (int i = 0; i < kLanguages; ++i) imgFlag[i]->setPixmap(flagPicture(i + 1));
    captionLabels();
    // Has to follow captionLabels, which turns the label backgrounds transparent again.
    markSelected();
}

// Captions labels 0 to 4 with the language names, centred under their flags, transparent.
void dlgLanguage::captionLabels() {
    for (int i = 0; i < kLanguages; ++i) {
        QLabel* label = lblLang[i];
        label->setText(GlobalsAndDefs::LanguageNames[i + 1]);
        label->adjustSize();
        const QLabel* flag = imgFlag[i];
        // Needs the width adjustSize has just set. A flag at x 24, 73 wide, with a label 41 wide
        // gives 24 + 36 - 20 = 40. The y is kept, so repeated calls do not shift the label.
        label->move(flag->x() + flag->width() / 2 - label->width() / 2, label->y());
        setOpaque(label, false);
    }
}

// An index of 0 gives -1 here and highlights nothing.
void dlgLanguage::markSelected() {
    const int selected = GlobalsAndDefs::LanguageIndex - 1;
    if (selected >= 0 && selected < kPlaces) setOpaque(lblLang[selected], true);
}

// Place 2 stores language 3. The index changes at the click, while the text table stays as it is
// until OK.
void dlgLanguage::imgFlag_Click(int index) {
    GlobalsAndDefs::LanguageIndex = std::int16_t(index + 1);
    captionLabels();
    markSelected();
    const int selected = GlobalsAndDefs::LanguageIndex;
    if (selected < 0 || selected >= int(GlobalsAndDefs::LanguageNames.size())) {
        platform::MsgBox(QStringLiteral("Error: imgFlag_Click"));
        return;
    }
    setWindowTitle(GlobalsAndDefs::LanguageNames[selected]);
}

// The event filter passes only valid places; the check covers other callers of this public slot
// and leaves LanguageIndex untouched.
void dlgLanguage::lblLang_Click(int index) {
    if (index < 0 || index >= kPlaces) {
        platform::MsgBox(QStringLiteral("Error: lblLang_Click - no such flag: ") + QString::number(index));
        return;
    }
    imgFlag_Click(index);
}

// The save's outcome does not hold up the switch: the language is selected and the dialog closes
// either way. The names are fetched after SelectLanguage because they come from the text table.
void dlgLanguage::OKButton_Click() {
    platform::ReportSettingsSave(platform::SaveSetting(QStringLiteral("User Information"), QStringLiteral("Language"),
                                                       QString::number(GlobalsAndDefs::LanguageIndex)),
                                 platform::SettingsReport::Message);
    language::SelectLanguage(GlobalsAndDefs::LanguageIndex);
    language::SetLanguageNames();
    accept();
}

// The place is found by comparing widget pointers. The mouse button is not tested, so a right
// click selects too. Returning true consumes the release; other events go on to the base class.
bool dlgLanguage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < kPlaces; ++i) {
            if (watched == imgFlag[i]) {
                imgFlag_Click(i);
                return true;
            }
            if (watched == lblLang[i]) {
                lblLang_Click(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
