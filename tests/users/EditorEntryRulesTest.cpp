// The user editor takes only a name and a password that log in as typed: a name whose every
// letter the user file holds (its code page, Windows-1252) and a password no longer than the
// log-in window takes. Anything else is refused with one message naming the rule, before the
// file is touched; what is taken reads back as typed.
#include "tests/users/UserEditorFixture.h"

namespace entry_rules {

const QString kServiceType = QStringLiteral("Tazmek Service");
const QString kEndUserType = QStringLiteral("End User");

QString nameRefusal(const QString& shown) {
    return QStringLiteral("A name may hold only the letters of the user file's character set (Western European, "
                          "Windows-1252): ") +
           shown + QStringLiteral(" is not one of them - please change the name");
}

const QString kPasswordRefusal = QStringLiteral(
    "A password may have at most 20 characters, as many as the log-in takes - please choose a shorter password");

}  // namespace entry_rules

using namespace entry_rules;

class EditorEntryRules : public UserEditorTest {};

TEST_F(EditorEntryRules, NamesAndPasswordsThatWouldNotLogInAsTypedAreRefused) {
    struct Case {
        const char* what;
        bool change;  // Change the first listed user (Anna), else Add
        QString name;
        QString password;
        QString message;
    };
    const Case cases[] = {
        {"a letter outside the code page", false, QStringLiteral("Łuk2"), QStringLiteral("pw"),
         nameRefusal(QStringLiteral("\"Ł\""))},
        {"a letter outside the code page, after letters inside it", false, QStringLiteral("Zoë Ωmega"),
         QStringLiteral("pw"), nameRefusal(QStringLiteral("\"Ω\""))},
        {"a character beyond 16 bits, shown whole", false, QStringLiteral("Ann\U0001F600"), QStringLiteral("pw"),
         nameRefusal(QStringLiteral("\"\U0001F600\""))},
        {"a line break", false, QStringLiteral("An\nna2"), QStringLiteral("pw"), nameRefusal(QStringLiteral("a line break"))},
        {"a password one longer than the log-in takes", false, QStringLiteral("Newt"), QString(21, u'p'),
         kPasswordRefusal},
        {"a changed password one longer than the log-in takes", true, QString(), QString(21, u'p'), kPasswordRefusal},
    };
    writeUsers({{QStringLiteral("Anna"), QStringLiteral("anna-pw"), kEndUserType},
                {QStringLiteral("Sam"), QStringLiteral("sam-pw"), kServiceType}});
    const QByteArray before = readFile(programUserFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        dlgAddUser& d = open(kServiceType);
        if (c.change) {
            d.optChange->click();
        } else {
            d.txtName->setText(c.name);
        }
        d.txtPassword->setText(c.password);
        d.cmdUpdate->click();
        EXPECT_EQ(recorder.texts(), QStringList{c.message});
        EXPECT_TRUE(readFile(programUserFile()) == before) << "the file as it was";
        EXPECT_FALSE(QFile::exists(env.filePath(QStringLiteral("userdat.bak"))));
        EXPECT_TRUE(d.lblInfo->isHidden());
        dialog.reset();
    }
}

// At the edges of the rules: letters of the code page beyond ASCII (the euro sign and the other
// letters it places in 0x80-0x9F among them) and a password as long as the log-in takes are
// taken, and the name reads back exactly as typed.
TEST_F(EditorEntryRules, NamesOfTheCodePageAndPasswordsOfTwentyAreTaken) {
    const struct {
        QString name;
        QString password;
    } cases[] = {
        {QStringLiteral("Zoë Ærøskøbing"), QStringLiteral("pw")},
        {QStringLiteral("Šárka €uro Œuvre"), QStringLiteral("pw")},
        {QStringLiteral("Twenty"), QString(20, u'p')},
    };
    writeUsers({{QStringLiteral("Sam"), QStringLiteral("sam-pw"), kServiceType}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        recorder.messages.clear();
        dlgAddUser& d = open(kServiceType);
        d.txtName->setText(c.name);
        d.txtPassword->setText(c.password);
        d.cmdUpdate->click();
        EXPECT_TRUE(recorder.messages.empty()) << recorder.texts().join('|').toStdString();
        EXPECT_EQ(d.lblInfo->text(), QStringLiteral("File updated"));
        const QStringList lines = fileLines();
        const qsizetype at = lines.indexOf(c.name);
        ASSERT_GE(at, 2) << "read back as typed";
        EXPECT_TRUE(UserDefs::PasswordMatches(lines[at + 1], c.password));
        dialog.reset();
    }
}
