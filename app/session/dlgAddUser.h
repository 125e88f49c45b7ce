#pragma once
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <array>

// The user editor: adds users to the user file, changes a user's password and type, removes a
// user, within what the logged-in user's type allows. Every change rewrites the file and reads
// it back; closing writes nothing. Stored passwords are never shown: Change asks for a new one.
class dlgAddUser : public QDialog {
    Q_OBJECT
public:
    explicit dlgAddUser(QWidget* parent = nullptr);

    QGroupBox* fraOption = nullptr;
    QRadioButton* optAdd = nullptr;
    QRadioButton* optRemove = nullptr;
    QRadioButton* optChange = nullptr;
    QGroupBox* fraUserProfile = nullptr;
    // 0 "End User", 2 "Tazmek Service"; 1 and 3 stand for types no stored user has and are
    // never shown.
    std::array<QRadioButton*, 4> optUser{};
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QComboBox* cboName = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* OKButton = nullptr;
    QLabel* lblInfo = nullptr;
    QTimer* tmrMsg = nullptr;

    // Info-timer ticks since the dialog loaded, and the tick at which lblInfo was last shown.
    int InfoTicks = 0;
    int InfoShownAt = 0;

public slots:
    void optAdd_Click();
    void optRemove_Click();
    void optChange_Click();
    void cboName_Click();
    void cmdUpdate_Click();
    void OKButton_Click();
    void tmrMsg_Timer();
    // Fills the user table, its flags and cboName from the user file.
    void LoadEditableUsers();

private:
    void Form_Load();
    void applyCaptions();
    bool addUser();
    bool removeUser();
    bool changeUser();
    // The type that type button `index` stands for.
    static QString typeOfButton(int index);
    QString selectedType() const;
    // Shows the one message for an entry that cannot be given (UserDefs::UserEntryRefusal) and
    // returns true; false when it can be given.
    static bool refused(const QString& name, const QString& password, const QString& type);
    // Shows a refusal as the one message and returns true; false when it is empty.
    static bool told(const QString& refusal);
    // Change mode: the listed user's own type ticked, the password box emptied.
    void showListedUser();
    // Which type buttons are enabled: the types the session may give, or both while the file
    // holds no users.
    void applyTypeRights();
};
