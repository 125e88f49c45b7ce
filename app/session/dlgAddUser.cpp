#include "app/session/dlgAddUser.h"

#include <QSignalBlocker>

#include "app/common/Language.h"
#include "app/common/UserDefs.h"
#include "app/links/NumberBox.h"
#include "app/session/UserFile.h"
#include "platform/MsgBox.h"
#include "platform/OptionChoice.h"
#include "platform/Twips.h"

using language::LangText;
using platform::Twips;

namespace {
constexpr int kInfoTicksShown = 10;  // lblInfo hides once this many ticks have passed after it
constexpr int kMinLength = 2;        // names and passwords are at least this long
constexpr char kNoUsersText[] = "No Users Available";

QRadioButton* radio(const QString& caption, const QString& name, QWidget* parent, int left, int top, int width) {
    auto* b = platform::InFrameChoice(new QRadioButton(caption, parent));
    b->setObjectName(name);
    b->setGeometry(Twips(left), Twips(top), Twips(width), Twips(255));
    return b;
}

QLabel* label(const QString& caption, const QString& name, QWidget* parent, int left, int top, int width) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(Twips(left), Twips(top), Twips(width), Twips(255));
    return l;
}
}  // namespace

dlgAddUser::dlgAddUser(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgAddUser"));
    setWindowTitle(QStringLiteral("Update User Details"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(6015), Twips(4740));

    fraOption = new QGroupBox(QStringLiteral("Update Option"), this);
    fraOption->setObjectName(QStringLiteral("fraOption"));
    fraOption->setGeometry(Twips(120), Twips(120), Twips(5775), Twips(1215));
    optAdd = radio(QStringLiteral("Add New User"), QStringLiteral("optAdd"), fraOption, 240, 300, 5300);
    optRemove = radio(QStringLiteral("Remove User"), QStringLiteral("optRemove"), fraOption, 240, 600, 5300);
    optChange =
        radio(QStringLiteral("Change Existing User Details"), QStringLiteral("optChange"), fraOption, 240, 900, 5300);
    optAdd->setChecked(true);

    fraUserProfile = new QGroupBox(QStringLiteral("Operator Profile"), this);
    fraUserProfile->setObjectName(QStringLiteral("fraUserProfile"));
    fraUserProfile->setGeometry(Twips(120), Twips(1440), Twips(5775), Twips(975));
    optUser[0] = radio(QStringLiteral("User"), QStringLiteral("optUser_0"), fraUserProfile, 240, 300, 2535);
    optUser[1] =
        radio(QStringLiteral("Commissioning Engineer"), QStringLiteral("optUser_1"), fraUserProfile, 240, 600, 2535);
    optUser[2] = radio(QStringLiteral("Service"), QStringLiteral("optUser_2"), fraUserProfile, 2880, 300, 2535);
    optUser[3] = radio(QStringLiteral("Tazmek Engineer (diagnostics)"), QStringLiteral("optUser_3"), fraUserProfile,
                       2880, 600, 2775);
    for (int hidden : {1, 3}) {
        optUser[hidden]->setEnabled(false);
        optUser[hidden]->hide();
    }
    optUser[0]->setChecked(true);

    lblName = label(QStringLiteral("Name"), QStringLiteral("lblName"), this, 120, 2580, 1335);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setGeometry(Twips(1560), Twips(2520), Twips(4335), Twips(315));
    cboName = new QComboBox(this);
    cboName->setObjectName(QStringLiteral("cboName"));
    cboName->setGeometry(txtName->geometry());
    cboName->hide();

    lblPassword = label(QStringLiteral("Password"), QStringLiteral("lblPassword"), this, 120, 3000, 1335);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setGeometry(Twips(1560), Twips(2940), Twips(4335), Twips(315));
    txtPassword->setEchoMode(QLineEdit::Password);
    NumberBox::MarkAsText(txtName);
    NumberBox::MarkAsText(txtPassword);

    lblInfo = new QLabel(QStringLiteral("???"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(Twips(120), Twips(3420), Twips(5775), Twips(375));
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setStyleSheet(QStringLiteral("QLabel { color: yellow; background-color: red; font-weight: bold; }"));
    lblInfo->hide();

    cmdUpdate = new QPushButton(QStringLiteral("Add this User entry"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdUpdate->setGeometry(Twips(120), Twips(3960), Twips(2775), Twips(495));
    OKButton = new QPushButton(QStringLiteral("Done"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(Twips(3120), Twips(3960), Twips(2775), Twips(495));

    tmrMsg = new QTimer(this);
    tmrMsg->setObjectName(QStringLiteral("tmrMsg"));
    tmrMsg->setInterval(100);

    connect(optAdd, &QRadioButton::clicked, this, &dlgAddUser::optAdd_Click);
    connect(optRemove, &QRadioButton::clicked, this, &dlgAddUser::optRemove_Click);
    connect(optChange, &QRadioButton::clicked, this, &dlgAddUser::optChange_Click);
    connect(cboName, &QComboBox::currentIndexChanged, this, &dlgAddUser::cboName_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &dlgAddUser::cmdUpdate_Click);
    connect(OKButton, &QPushButton::clicked, this, &dlgAddUser::OKButton_Click);
    connect(tmrMsg, &QTimer::timeout, this, &dlgAddUser::tmrMsg_Timer);

    Form_Load();
}

void dlgAddUser::Form_Load() {
    LoadEditableUsers();
    optAdd->setChecked(true);
    optAdd_Click();
    InfoTicks = 0;
    InfoShownAt = 0;
    applyCaptions();
    tmrMsg->start();
}

void dlgAddUser::applyCaptions() {
    setWindowTitle(LangText[40]);
    fraOption->setTitle(LangText[41]);
    optAdd->setText(LangText[42]);
    optRemove->setText(LangText[43]);
    optChange->setText(LangText[44]);
    fraUserProfile->setTitle(LangText[45]);
    for (int i = 0; i < 4; ++i) optUser[i]->setText(LangText[46 + i]);
    lblName->setText(LangText[50]);
    lblPassword->setText(LangText[51]);
    cmdUpdate->setText(LangText[52]);
    OKButton->setText(LangText[53]);
}

// Add mode also decides which types the logged-in user may give; the other modes leave the
// type buttons' enabled states alone.
void dlgAddUser::optAdd_Click() {
    txtName->show();
    cboName->hide();
    txtPassword->show();
    txtPassword->setEnabled(true);
    fraUserProfile->show();
    cmdUpdate->setText(LangText[52]);
    applyTypeRights();
}

// The buttons show the rule that every add and change is checked with (MayGiveUserType): a new
// installation's first user may be of either type, or no installation could ever have a service
// user (nor, through one, the wizard mode).
void dlgAddUser::applyTypeRights() {
    for (int shown : {0, 2}) optUser[std::size_t(shown)]->setEnabled(UserDefs::MayGiveUserType(typeOfButton(shown)));
}

void dlgAddUser::optRemove_Click() {
    txtName->hide();
    cboName->show();
    txtPassword->hide();
    txtPassword->setEnabled(false);
    fraUserProfile->hide();
    cmdUpdate->setText(LangText[64]);
}

void dlgAddUser::optChange_Click() {
    txtName->hide();
    cboName->show();
    txtPassword->show();
    txtPassword->setEnabled(true);
    fraUserProfile->show();
    cmdUpdate->setText(LangText[63]);
    showListedUser();
}

// In Change mode, choosing a user shows that user as stored.
void dlgAddUser::cboName_Click() {
    if (optChange->isChecked()) showListedUser();
}

// The listed user as the file holds them: their own type ticked, whatever an add before left
// ticked. The stored password is a hash and is never shown: the password box is emptied, so a
// Change writes only a password typed for it (and nothing typed for an add).
void dlgAddUser::showListedUser() {
    txtPassword->clear();
    const int slot = UserDefs::EditableSlotOf(cboName->currentIndex());
    if (slot == 0) return;
    const QString& type = UserDefs::Users[slot].UserType;
    if (type == QLatin1String(UserDefs::kEndUser))
        optUser[0]->setChecked(true);
    else if (type == QLatin1String(UserDefs::kServiceUser))
        optUser[2]->setChecked(true);
}

void dlgAddUser::LoadEditableUsers() {
    const std::optional<QStringList> names = UserDefs::ReadUsersForEditing();
    if (!names) return;
    {
        // The list's own selection while it is refilled is not a choice of the user's; the
        // choice handler runs once, for the first entry, below.
        const QSignalBlocker blocker(cboName);
        cboName->clear();
        cboName->addItems(*names);
        cboName->setCurrentIndex(0);
    }
    cboName_Click();
    // Once the first user is in the file, the session's own rank decides again.
    if (optAdd->isChecked()) applyTypeRights();
}

QString dlgAddUser::typeOfButton(int index) {
    static const char* const kTypes[] = {UserDefs::kEndUser, UserDefs::kCommissioning, UserDefs::kServiceUser,
                                         UserDefs::kMakerUser};
    return QLatin1String(kTypes[index]);
}

// The type of the selected type button, whether or not the session may give it: the add or
// change that writes it checks it.
QString dlgAddUser::selectedType() const {
    for (int i = 0; i < int(optUser.size()); ++i)
        if (optUser[std::size_t(i)]->isChecked()) return typeOfButton(i);
    return QString();
}

bool dlgAddUser::refused(const QString& name, const QString& password, const QString& type) {
    return told(UserDefs::UserEntryRefusal(name, password, type));
}

bool dlgAddUser::told(const QString& refusal) {
    if (refusal.isEmpty()) return false;
    platform::MsgBox(refusal);
    return true;
}

void dlgAddUser::cmdUpdate_Click() {
    // The table as it was: an update the file does not take is undone, so that neither this list
    // nor the log-in list ever holds a user the file does not.
    const auto usersBefore = UserDefs::Users;
    const std::int16_t countBefore = UserDefs::UserCount;
    if (optAdd->isChecked()) {
        lblInfo->setText(QStringLiteral("User Added"));
        if (txtName->text().size() < kMinLength) {
            platform::MsgBox(LangText[55]);
            return;
        }
        if (txtPassword->text().size() < kMinLength) {
            platform::MsgBox(LangText[56]);
            return;
        }
        // The wizard's name belongs to the wizard mode: a user bearing it would look like the
        // wizard wherever the name is shown or compared.
        if (txtName->text().trimmed().compare(UserDefs::WizardUserName(), Qt::CaseInsensitive) == 0) {
            platform::MsgBox(QStringLiteral("This name cannot be used - please choose another name"));
            return;
        }
        if (UserDefs::UserCount >= UserDefs::kMaxUsers) {
            platform::MsgBox(QStringLiteral("Error: maximum number of users (") + QString::number(UserDefs::kMaxUsers) +
                             QStringLiteral(") reached - cannot add user"));
            return;
        }
        if (!addUser()) return;
    } else if (optRemove->isChecked()) {
        if (!removeUser()) return;
    } else if (optChange->isChecked()) {
        if (!changeUser()) return;
    }

    if (UserDefs::WriteUserFile([this](const QString& text) { lblInfo->setText(text); })) {
        LoadEditableUsers();
    } else {
        UserDefs::Users = usersBefore;
        UserDefs::UserCount = countBefore;
    }
    lblInfo->show();
    InfoShownAt = InfoTicks;
}

// Names are taken as typed; a name already in the file is added again. False when the entry is
// refused (a type the session may not give, a name or password that would not log in as typed):
// then nothing is written.
bool dlgAddUser::addUser() {
    const QString type = selectedType();
    if (refused(txtName->text(), txtPassword->text(), type)) return false;
    return UserDefs::AddUserEntry(txtName->text(), txtPassword->text(), type);
}

// False when the removal is refused (the last service user) or the question, which names the
// user, was cancelled: then nothing is written.
bool dlgAddUser::removeUser() {
    const int slot = UserDefs::EditableSlotOf(cboName->currentIndex());
    if (told(UserDefs::ServiceUserLossRefusal(slot))) return false;
    const QString question = slot == 0 ? QStringLiteral("Remove User?")
                                       : QStringLiteral("Remove User \"") + UserDefs::Users[slot].Name +
                                             QStringLiteral("\"?");
    if (platform::MsgBox(question, platform::MsgButtons::OkCancel, QStringLiteral("Are you sure?")) ==
        platform::MsgResult::Cancel)
        return false;
    if (slot != 0) UserDefs::RemoveUserEntry(slot);
    lblInfo->setText(cboName->currentText() == QLatin1String(kNoUsersText) ? LangText[60] : LangText[61]);
    return true;
}

// False when the new password is too short or too long, the session may not give the selected
// type, or the change would take the service type from the last service user: then nothing is
// written.
bool dlgAddUser::changeUser() {
    lblInfo->setText(LangText[62]);
    if (txtPassword->text().size() < kMinLength) {
        platform::MsgBox(LangText[56]);
        return false;
    }
    const int slot = UserDefs::EditableSlotOf(cboName->currentIndex());
    if (slot == 0) {
        platform::MsgBox(QStringLiteral("Error 3202 - Internal error in dlgAddUser, cmdUpdate_Click"));
        return true;
    }
    const QString type = selectedType();
    if (refused(cboName->currentText(), txtPassword->text(), type)) return false;
    if (told(UserDefs::ServiceUserLossRefusal(slot, type))) return false;
    return UserDefs::ChangeUserEntry(slot, cboName->currentText(), txtPassword->text(), type);
}

void dlgAddUser::OKButton_Click() { accept(); }

void dlgAddUser::tmrMsg_Timer() {
    ++InfoTicks;
    if (InfoTicks > InfoShownAt + kInfoTicksShown) lblInfo->hide();
}
