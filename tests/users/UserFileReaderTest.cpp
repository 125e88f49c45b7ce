#include <QDir>
#include <QRandomGenerator>
#include <optional>

#include "app/session/RememberedLogin.h"

#include "tests/users/UsersFixture.h"

namespace {

enum class Reader { LogIn, Editor };

std::optional<QStringList> readNames(Reader reader) {
    if (reader == Reader::Editor) return UserDefs::ReadUsersForEditing();
    const auto list = UserDefs::ReadUsersForLogin();
    if (!list) return std::nullopt;
    return list->names;
}

// A password line holding a whole hash (of no password anybody types).
const QString kWholeKey = QStringLiteral("pbkdf2-sha256$1$00$") + QString(64, u'0');

QStringList oneRecord(const QString& name, const QString& type, const QString& password = kWholeKey) {
    return {QStringLiteral("#USER RECORD"), name, password, type};
}

// A file holding the given count and that many records named user1, user2, ...
QStringList fileOf(int count, int records) {
    QStringList lines{QStringLiteral("#USERCOUNT %1").arg(count)};
    for (int i = 1; i <= records; ++i) lines << oneRecord(QStringLiteral("user%1").arg(i), QStringLiteral("End User"));
    return lines;
}

}  // namespace

// Every way the file can be refused, by each reader: the message, and what the list shows
// afterwards (nothing: the list is left as it was). A reading that stops lists only the records
// before the one at fault, never that one nor a slot it did not reach.
TEST_F(UsersTest, ReadersReportBadFiles) {
    struct Case {
        const char* what;
        Reader reader;
        std::optional<QStringList> lines;  // nothing: a folder where the file should be
        QString message;                   // %1 stands for the file's path
        std::optional<QStringList> names;
    };
    const QString placeholder = QStringLiteral("(log-in placeholder)");
    const QString editorPlaceholder = QStringLiteral("No Users Available");
    QStringList badType = fileOf(1, 0) + oneRecord(QStringLiteral("Anna"), QStringLiteral("Commissioning"));
    QStringList shortName = fileOf(1, 0) + oneRecord(QStringLiteral("A"), QStringLiteral("End User"));
    QStringList badMarker = fileOf(2, 1) + QStringList{QStringLiteral("#USER RECORDS")};
    QStringList cutKey = fileOf(2, 1) + oneRecord(QStringLiteral("Sam"), QStringLiteral("Tazmek Service"),
                                                 kWholeKey.left(10));
    const Case cases[] = {
        {"bad first line", Reader::LogIn, QStringList{QStringLiteral("#USERS 2")},
         QStringLiteral("Connect Invalid Entry:#USERS 2 at line 1 file: %1"), QStringList{placeholder}},
        {"bad first line", Reader::Editor, QStringList{QStringLiteral("#USERS 2")},
         QStringLiteral("Edit User Invalid Entry:#USERS 2 at line 1 of file: %1 Entry:#USERS 2<> #USERCOUNT "),
         QStringList{editorPlaceholder}},
        {"too many", Reader::LogIn, fileOf(101, 1),
         QStringLiteral("Too Many Entries:#USERCOUNT 101 at line 1 of file: %1 (Maximum Permitted = 100)"),
         QStringList{placeholder}},
        {"too many", Reader::Editor, fileOf(101, 1),
         QStringLiteral("Too Many Entries:#USERCOUNT 101 at line 1 of file: %1"), QStringList{editorPlaceholder}},
        {"bad marker", Reader::LogIn, badMarker, QStringLiteral("Invalid Entry:#USER RECORDS at line 6 of file: %1"),
         QStringList{QStringLiteral("user1")}},
        {"short line", Reader::LogIn, shortName,
         QStringLiteral("Invalid Entry:A at line 3 of file: %1 (Insufficient characters)"), QStringList{placeholder}},
        {"short line", Reader::Editor, shortName,
         QStringLiteral("Invalid Entry:A at line 3 of file: %1 (Insufficient characters)"),
         QStringList{editorPlaceholder}},
        {"a hash cut short", Reader::LogIn, cutKey,
         QStringLiteral("Invalid Entry:pbkdf2-sha at line 8 of file: %1 (Damaged password key)"),
         QStringList{QStringLiteral("user1")}},
        {"a hash cut short", Reader::Editor, cutKey,
         QStringLiteral("Invalid Entry:pbkdf2-sha at line 8 of file: %1 (Damaged password key)"),
         QStringList{QStringLiteral("user1")}},
        {"bad type", Reader::LogIn, badType,
         QStringLiteral("Invalid Entry:Commissioning at line 5 of file: %1 (Invalid User Type)"),
         QStringList{placeholder}},
        // A count that is not a whole number is damage, never "no users", whatever follows it.
        {"a letter for the count", Reader::LogIn, QStringList{QStringLiteral("#USERCOUNT x")} + fileOf(1, 1).mid(1),
         QStringLiteral("Invalid Entry:#USERCOUNT x at line 1 of file: %1 (Invalid User Count)"), QStringList{placeholder}},
        {"a letter for the count", Reader::Editor, QStringList{QStringLiteral("#USERCOUNT x")} + fileOf(1, 1).mid(1),
         QStringLiteral("Invalid Entry:#USERCOUNT x at line 1 of file: %1 (Invalid User Count)"),
         QStringList{editorPlaceholder}},
        {"a negative count", Reader::LogIn, QStringList{QStringLiteral("#USERCOUNT -3")},
         QStringLiteral("Invalid Entry:#USERCOUNT -3 at line 1 of file: %1 (Invalid User Count)"), QStringList{placeholder}},
        {"a word for the count", Reader::Editor, QStringList{QStringLiteral("#USERCOUNT none")},
         QStringLiteral("Invalid Entry:#USERCOUNT none at line 1 of file: %1 (Invalid User Count)"),
         QStringList{editorPlaceholder}},
        {"a fraction", Reader::LogIn, QStringList{QStringLiteral("#USERCOUNT 1.4")} + fileOf(1, 1).mid(1),
         QStringLiteral("Invalid Entry:#USERCOUNT 1.4 at line 1 of file: %1 (Invalid User Count)"), QStringList{placeholder}},
        {"no count", Reader::LogIn, QStringList{QStringLiteral("#USERCOUNT ")},
         QStringLiteral("Invalid Entry:#USERCOUNT  at line 1 of file: %1 (Invalid User Count)"), QStringList{placeholder}},
        {"a blank before the count", Reader::Editor, QStringList{QStringLiteral("#USERCOUNT  1")} + fileOf(1, 1).mid(1),
         QStringLiteral("Invalid Entry:#USERCOUNT  1 at line 1 of file: %1 (Invalid User Count)"),
         QStringList{editorPlaceholder}},
        {"count beyond 16 bits", Reader::LogIn, QStringList{QStringLiteral("#USERCOUNT 40000")},
         QStringLiteral("Error 3021 - Problem reading User File"), std::nullopt},
        {"record beyond the 100th", Reader::LogIn, fileOf(100, 101),
         QStringLiteral("Error 3021 - Problem reading User File"), std::nullopt},
        {"record beyond the 100th", Reader::Editor, fileOf(100, 101),
         QStringLiteral("Error 3021 - Problem reading User File"), std::nullopt},
        // No file at all is a first start, no fault; a file that is there and cannot be read is one.
        {"unreadable file", Reader::LogIn, std::nullopt, QStringLiteral("Error 3021 - Problem reading User File"),
         std::nullopt},
        {"unreadable file", Reader::Editor, std::nullopt, QStringLiteral("Error 3021 - Problem reading User File"),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.reader == Reader::LogIn ? " (log-in)" : " (editor)"));
        UserDefs::resetUserTable();
        UserDefs::CurrentUserType = QStringLiteral("Tazmek Service");
        QFile::remove(programUserFile());
        QDir(programUserFile()).removeRecursively();
        if (c.lines)
            writeUserFile(*c.lines);
        else
            ASSERT_TRUE(QDir().mkdir(programUserFile()));
        recorder.messages.clear();

        const auto names = readNames(c.reader);

        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text, c.message.arg(UserDefs::UserFilePath()));
        EXPECT_EQ(recorder.messages[0].title, QStringLiteral("ZR-Kestrix"));
        EXPECT_EQ(names, c.names);
        EXPECT_LE(UserDefs::UserCount, UserDefs::kMaxUsers);
    }
}

// A refused count reads no record, so the list offers nobody: neither past the table nor the
// users an earlier reading left in it.
TEST_F(UsersTest, TooManyEntriesOffersNoEarlierUser) {
    writeUserFile(fileOf(2, 2));
    ASSERT_TRUE(UserDefs::ReadUsersForLogin());
    writeUserFile(fileOf(150, 0));
    const auto list = UserDefs::ReadUsersForLogin();
    ASSERT_TRUE(list);
    EXPECT_EQ(UserDefs::UserCount, 0);
    EXPECT_EQ(list->names, QStringList{QStringLiteral("(log-in placeholder)")});
}

// A file the reader gives up on (a record beyond the table) leaves the log-in list as it was, and
// the table behind it too: no entry of that list logs in as a record of the refused file.
TEST_F(UsersTest, AFileGivenUpOnLeavesTheTableBehindTheList) {
    writeUserFile(fileOf(1, 1));
    const auto before = UserDefs::ReadUsersForLogin();
    ASSERT_TRUE(before);
    QStringList refused = fileOf(100, 0) + oneRecord(QStringLiteral("user1"), QStringLiteral("Tazmek Service"));
    for (int i = 2; i <= 101; ++i) refused += oneRecord(QStringLiteral("user%1").arg(i), QStringLiteral("End User"));
    writeUserFile(refused);

    EXPECT_FALSE(UserDefs::ReadUsersForLogin());
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("Error 3021 - Problem reading User File")});
    EXPECT_EQ(UserDefs::UserCount, 1);
    EXPECT_EQ(UserDefs::LogInSlotOf(0), 1);
    EXPECT_EQ(UserDefs::LogInTypeOf(1), QStringLiteral("End User"));
    EXPECT_EQ(UserDefs::LogInSlotOf(1), 0) << "the refused file's second user is no entry";
}

// Only a count of 0 with no record after it is a file without users.
TEST_F(UsersTest, CountOfNoneListsThePlaceholderAndHidesThePassword) {
    for (const char* countLine : {"#USERCOUNT 0", "#USERCOUNT 00"}) {
        SCOPED_TRACE(countLine);
        UserDefs::UserCount = 5;
        writeUserFile({QString::fromLatin1(countLine)});
        const auto list = UserDefs::ReadUsersForLogin();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->names, QStringList{QStringLiteral("(log-in placeholder)")});
        EXPECT_TRUE(list->hidePassword);
        EXPECT_EQ(UserDefs::UserCount, 0);

        UserDefs::CurrentUserType = QStringLiteral("Tazmek Service");
        EXPECT_EQ(UserDefs::ReadUsersForEditing(), QStringList{QStringLiteral("No Users Available")});
    }
    EXPECT_TRUE(recorder.messages.empty());
}

// A file that ends before the records its count announces (whole records missing, or the last
// one cut off) is reported (once: the editor's reading finds the same fault); only its complete
// records are listed, never an empty slot or one an earlier reading left, and nothing is
// written back from it.
TEST_F(UsersTest, ShortFilesAreReportedAndNeverWrittenBack) {
    struct Case {
        const char* what;
        QStringList lines;
        QString message;    // %1 stands for the file's path
        QStringList names;  // listed by the log-in reader (none: the placeholder)
    };
    const QString shortOf =
        QStringLiteral("Invalid Entry:#USERCOUNT %2 at line 1 of file: %1 (Record %3 is missing or incomplete)");
    const Case cases[] = {
        {"a record missing", fileOf(2, 1), shortOf.arg(QStringLiteral("%1"), QStringLiteral("2"), QStringLiteral("2")),
         {QStringLiteral("user1")}},
        {"the last record cut off", fileOf(2, 2).mid(0, 8),
         shortOf.arg(QStringLiteral("%1"), QStringLiteral("2"), QStringLiteral("2")), {QStringLiteral("user1")}},
        {"no record at all", fileOf(3, 0), shortOf.arg(QStringLiteral("%1"), QStringLiteral("3"), QStringLiteral("1")), {}},
        {"an empty file", {}, QStringLiteral("Connect Invalid Entry: at line 1 file: %1"), {}},
        // Records beyond the count would be dropped by a rewrite: the same, the other way round.
        {"a record not counted", fileOf(1, 2),
         QStringLiteral("Invalid Entry:#USERCOUNT 1 at line 1 of file: %1 (Record 2 is not counted)"),
         {QStringLiteral("user1")}},
        {"a count of none before records", fileOf(0, 2),
         QStringLiteral("Invalid Entry:#USERCOUNT 0 at line 1 of file: %1 (Record 1 is not counted)"), {}},
        {"a count of none before part of a record", fileOf(0, 1).mid(0, 3),
         QStringLiteral("Invalid Entry:#USERCOUNT 0 at line 1 of file: %1 (Record 1 is not counted)"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefs::resetUserTable();  // a new run: faults told by the rows before are told again
        // An earlier reading of the whole file left both users in the table.
        writeUserFile(fileOf(2, 2));
        ASSERT_TRUE(UserDefs::ReadUsersForLogin());
        if (c.lines.isEmpty())
            env.writeFile(QStringLiteral("userdat.zrp"), QByteArray());
        else
            writeUserFile(c.lines);
        const QByteArray before = readFile(programUserFile());
        recorder.messages.clear();

        const auto list = UserDefs::ReadUsersForLogin();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->names, c.names.isEmpty() ? QStringList{QStringLiteral("(log-in placeholder)")} : c.names);
        UserDefs::CurrentUserType = QStringLiteral("Tazmek Service");
        const auto editable = UserDefs::ReadUsersForEditing();
        ASSERT_TRUE(editable);
        EXPECT_EQ(*editable, c.names.isEmpty() ? QStringList{QStringLiteral("No Users Available")} : c.names);
        EXPECT_EQ(recorder.texts(), QStringList{c.message.arg(programUserFile())});

        QStringList info;
        EXPECT_FALSE(UserDefs::WriteUserFile([&info](const QString& t) { info << t; }));
        EXPECT_EQ(info, QStringList{QStringLiteral("Update FAILED!")});
        EXPECT_FALSE(UserDefs::ReplacePasswordLine(1, QStringLiteral("pbkdf2-sha256$1$00$00")));
        EXPECT_EQ(readFile(programUserFile()), before);
    }
}

// The user file is read by the automatic log-in, by every log-in window and by the user editor
// when it opens and closes: one fault of the file is told once in a run, whichever reads it.
// A file changed to another fault is told again; so is the same fault in the next run.
TEST_F(UsersTest, EachFaultOfTheFileIsToldOncePerRun) {
    writeUserFile(fileOf(1, 0) + oneRecord(QStringLiteral("A"), QStringLiteral("End User")));
    const QString shortName =
        QStringLiteral("Invalid Entry:A at line 3 of file: %1 (Insufficient characters)").arg(programUserFile());
    UserDefs::CurrentUserType = QStringLiteral("Tazmek Service");
    const auto readEverywhere = [] {
        RememberedLogin::UserFileStillHolds(QStringLiteral("A"), QStringLiteral("End User"), QStringLiteral("verifier"));
        UserDefs::ReadUsersForLogin();
        UserDefs::ReadUsersForEditing();
        UserDefs::ReadUsersForLogin();
    };
    readEverywhere();
    EXPECT_EQ(recorder.texts(), QStringList{shortName});

    writeUserFile(fileOf(1, 0) + oneRecord(QStringLiteral("Anna"), QStringLiteral("Commissioning")));
    readEverywhere();
    EXPECT_EQ(recorder.texts(),
              (QStringList{shortName, QStringLiteral("Invalid Entry:Commissioning at line 5 of file: %1 (Invalid User Type)")
                                          .arg(programUserFile())}));

    QFile::remove(programUserFile());
    ASSERT_TRUE(QDir().mkdir(programUserFile()));  // a file that is there and cannot be read
    readEverywhere();
    readEverywhere();
    EXPECT_EQ(recorder.texts().count(QStringLiteral("Error 3021 - Problem reading User File")), 1)
        << "an unreadable file too";
    ASSERT_TRUE(QDir().rmdir(programUserFile()));

    UserDefs::resetUserTable();  // the program as it starts
    recorder.messages.clear();
    writeUserFile(fileOf(1, 0) + oneRecord(QStringLiteral("A"), QStringLiteral("End User")));
    UserDefs::ReadUsersForLogin();
    EXPECT_EQ(recorder.texts(), QStringList{shortName});
}

// A damaged line is shown as a short printable excerpt in the message, never whole: at most 60
// characters, each outside 32-126 as ".", and "..." after a line that was cut. The message still
// names the file and the line.
TEST_F(UsersTest, MessagesShowAShortPrintableExcerptOfTheDamagedLine) {
    const QString sixty = QStringLiteral("#USERCOUNTx") + QString(49, QLatin1Char('y'));
    const QString controls = QStringLiteral("\x01\x02\x1b[2J\x7f bad \u00e9");
    struct Case {
        const char* what;
        Reader reader;
        QStringList lines;
        QString message;  // %1 stands for the file's path
    };
    const Case cases[] = {
        {"a long count line", Reader::LogIn, {sixty + QStringLiteral("zzzz")},
         QStringLiteral("Connect Invalid Entry:") + sixty + QStringLiteral("... at line 1 file: %1")},
        {"a long count line", Reader::Editor, {sixty + QStringLiteral("zzzz")},
         QStringLiteral("Edit User Invalid Entry:") + sixty +
             QStringLiteral("... at line 1 of file: %1 Entry:#USERCOUNTx<> #USERCOUNT ")},
        {"a count line of exactly 60 characters", Reader::LogIn, {sixty},
         QStringLiteral("Connect Invalid Entry:") + sixty + QStringLiteral(" at line 1 file: %1")},
        {"control characters", Reader::LogIn, {controls},
         QStringLiteral("Connect Invalid Entry:...[2J. bad . at line 1 file: %1")},
        {"control characters", Reader::Editor, {controls},
         QStringLiteral("Edit User Invalid Entry:...[2J. bad . at line 1 of file: %1 Entry:...[2J. bad<> #USERCOUNT ")},
        {"too many, after a long run of zeros", Reader::LogIn,
         {QStringLiteral("#USERCOUNT ") + QString(100, QLatin1Char('0')) + QStringLiteral("101")},
         QStringLiteral("Too Many Entries:") + QStringLiteral("#USERCOUNT ") + QString(49, QLatin1Char('0')) +
             QStringLiteral("... at line 1 of file: %1 (Maximum Permitted = 100)")},
        {"a count with a long tail", Reader::LogIn, {QStringLiteral("#USERCOUNT 1") + QString(100, QLatin1Char('x'))},
         QStringLiteral("Invalid Entry:") + QStringLiteral("#USERCOUNT 1") + QString(48, QLatin1Char('x')) +
             QStringLiteral("... at line 1 of file: %1 (Invalid User Count)")},
        {"a marker line of control characters", Reader::LogIn, fileOf(1, 0) << QStringLiteral("#USER\tRECORD\x03"),
         QStringLiteral("Invalid Entry:#USER.RECORD. at line 2 of file: %1")},
        {"a long type line", Reader::LogIn, fileOf(1, 0) + oneRecord(QStringLiteral("Anna"), QString(500, QLatin1Char('T'))),
         QStringLiteral("Invalid Entry:") + QString(60, QLatin1Char('T')) + QStringLiteral("... at line 5 of file: %1 (Invalid User Type)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.reader == Reader::LogIn ? " (log-in)" : " (editor)"));
        UserDefs::resetUserTable();
        UserDefs::CurrentUserType = QStringLiteral("Tazmek Service");
        writeUserFile(c.lines);
        recorder.messages.clear();
        readNames(c.reader);
        EXPECT_EQ(recorder.texts(), QStringList{c.message.arg(programUserFile())});
    }
}

// Seeded random bytes in place of the user file: one message naming the file, holding nothing
// of the file but a short printable excerpt, and never a count beyond the table.
TEST_F(UsersTest, RandomBytesGiveOneShortPrintableMessage) {
    QRandomGenerator random(3021);
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(n);
        QByteArray bytes(int(random.bounded(1, 6000)), Qt::Uninitialized);
        for (char& b : bytes) b = char(random.bounded(256));
        if (n % 2 == 0) bytes.replace('\n', ' ').replace('\r', ' ');  // one endless line
        env.writeFile(QStringLiteral("userdat.zrp"), bytes);
        UserDefs::resetUserTable();
        recorder.messages.clear();
        readNames(n % 4 < 2 ? Reader::LogIn : Reader::Editor);
        ASSERT_LE(recorder.messages.size(), 1u);
        EXPECT_LE(UserDefs::UserCount, UserDefs::kMaxUsers);
        if (recorder.messages.empty()) continue;
        QString text = recorder.messages[0].text;
        if (text == QLatin1String("Error 3021 - Problem reading User File")) continue;
        EXPECT_TRUE(text.contains(QStringLiteral(" of file: ") + programUserFile()) ||
                    text.contains(QStringLiteral(" file: ") + programUserFile()))
            << text.toStdString();
        text.remove(programUserFile());
        EXPECT_LE(text.size(), 200) << text.toStdString();
        for (const QChar ch : text) EXPECT_TRUE(ch.unicode() >= 32 && ch.unicode() <= 126) << text.toStdString();
    }
}

TEST_F(UsersTest, LogInReaderIgnoresLetterCaseAndTheEditorsDoesNot) {
    writeUserFile({QStringLiteral("#usercount 2"), QStringLiteral("#user record"), QStringLiteral("anna"),
                   kWholeKey, QStringLiteral("end user"), QStringLiteral("#USER RECORD"),
                   QStringLiteral("bob"), kWholeKey, QStringLiteral("TAZMEK SERVICE")});
    const auto list = UserDefs::ReadUsersForLogin();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->names, (QStringList{QStringLiteral("anna"), QStringLiteral("bob")}));
    // The types are kept in their exact spelling, which the session and the pages compare.
    EXPECT_EQ(UserDefs::Users[1].UserType, QStringLiteral("End User"));
    EXPECT_EQ(UserDefs::Users[2].UserType, QStringLiteral("Tazmek Service"));
    EXPECT_TRUE(recorder.messages.empty());

    UserDefs::CurrentUserType = QStringLiteral("Tazmek Service");
    EXPECT_EQ(UserDefs::ReadUsersForEditing(), QStringList{QStringLiteral("No Users Available")});
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Edit User Invalid Entry:#usercount 2 at line 1")));

    writeUserFile({QStringLiteral("#USERCOUNT 1"), QStringLiteral("#user record"), QStringLiteral("anna"),
                   kWholeKey, QStringLiteral("End User")});
    UserDefs::ReadUsersForEditing();
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_TRUE(recorder.messages[1].text.startsWith(QStringLiteral("Invalid Entry:#user record at line 2 of file:")));
}

// The log-in reader leaves every flag clear; the editor's marks the listed slots in use and
// editable where the logged-in type allows, and lists only those.
TEST_F(UsersTest, EditorReaderMarksWhatTheSessionMayEdit) {
    writeUsers({{QStringLiteral("Anna"), QStringLiteral("pw"), QStringLiteral("End User")},
                {QStringLiteral("Sam"), QStringLiteral("pw"), QStringLiteral("Tazmek Service")},
                {QStringLiteral("Bob"), QStringLiteral("pw"), QStringLiteral("End User")}});
    UserDefs::CurrentUserType = QStringLiteral("End User");
    EXPECT_EQ(UserDefs::ReadUsersForEditing(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Bob")}));
    for (int slot = 1; slot <= 3; ++slot) EXPECT_TRUE(UserDefs::Users[slot].InUse) << slot;
    EXPECT_TRUE(UserDefs::Users[1].Editable);
    EXPECT_FALSE(UserDefs::Users[2].Editable);
    EXPECT_EQ(UserDefs::EditableSlotOf(0), 1);
    EXPECT_EQ(UserDefs::EditableSlotOf(1), 3);
    EXPECT_EQ(UserDefs::EditableSlotOf(2), 0);
    EXPECT_EQ(UserDefs::EditableSlotOf(-1), 0);

    ASSERT_TRUE(UserDefs::ReadUsersForLogin());
    for (int slot = 1; slot <= UserDefs::kMaxUsers; ++slot)
        EXPECT_FALSE(UserDefs::Users[slot].InUse || UserDefs::Users[slot].Editable) << slot;
    EXPECT_TRUE(recorder.messages.empty());
}
