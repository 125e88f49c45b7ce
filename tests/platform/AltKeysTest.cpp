// Alt with a key is a command, never text: in every kind of text box and in a drop-down list a
// key pressed with Alt that no control answers types or selects nothing, a live button's letter
// still clicks it, and AltGr and plain typing type as before.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

// One window with a text box of each kind, a live button "&Bold" that counts its clicks and a
// locked button "&Undo".
struct TextBoxWindow {
    TextBoxWindow()
        : window(std::make_unique<QWidget>()),
          line(new QLineEdit(window.get())),
          text(new QTextEdit(window.get())),
          plain(new QPlainTextEdit(window.get())),
          combo(new QComboBox(window.get())),
          bold(new QPushButton(QStringLiteral("&Bold"), window.get())),
          undo(new QPushButton(QStringLiteral("&Undo"), window.get())) {
        combo->setEditable(true);
        undo->setEnabled(false);
        QObject::connect(bold, &QPushButton::clicked, [this] { ++boldClicks; });
        auto* layout = new QVBoxLayout(window.get());
        for (QWidget* w : std::initializer_list<QWidget*>{line, text, plain, combo, bold, undo}) layout->addWidget(w);
        window->show();
        window->activateWindow();
    }
    std::unique_ptr<QWidget> window;
    QLineEdit* line;
    QTextEdit* text;
    QPlainTextEdit* plain;
    QComboBox* combo;
    QPushButton* bold;
    QPushButton* undo;
    int boldClicks = 0;
};

}  // namespace

TEST(AltKeys, AnAltKeyNoControlAnswersTypesNothingInAnyTextBox) {
    TextBoxWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    struct Box {
        const char* kind;
        QWidget* widget;
        std::function<QString()> shown;
        std::function<void()> clear;
    };
    const Box boxes[] = {
        {"line", w.line, [&w] { return w.line->text(); }, [&w] { w.line->clear(); }},
        {"text", w.text, [&w] { return w.text->toPlainText(); }, [&w] { w.text->clear(); }},
        {"plain text", w.plain, [&w] { return w.plain->toPlainText(); }, [&w] { w.plain->clear(); }},
        {"editable list", w.combo, [&w] { return w.combo->currentText(); }, [&w] { w.combo->setEditText(QString()); }},
    };
    struct Key {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;  // what the keyboard reports the key would type
        bool typed;
        int boldClicks;
    };
    const Key keys[] = {
        {"a letter", Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), true, 0},
        {"a capital", Qt::Key_X, Qt::ShiftModifier, QStringLiteral("X"), true, 0},
        {"Alt and a letter no control has", Qt::Key_X, Qt::AltModifier, QStringLiteral("x"), false, 0},
        {"Alt, Shift and a letter", Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("X"), false, 0},
        {"Alt and a digit", Qt::Key_5, Qt::AltModifier, QStringLiteral("5"), false, 0},
        {"Alt and the letter of a locked button", Qt::Key_U, Qt::AltModifier, QStringLiteral("u"), false, 0},
        {"Alt and the letter of a live button", Qt::Key_B, Qt::AltModifier, QStringLiteral("b"), false, 1},
        {"AltGr as the layout's level switch", Qt::Key_E, Qt::GroupSwitchModifier, QStringLiteral("€"), true, 0},
        {"AltGr as Ctrl+Alt", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("€"), true, 0},
    };
    for (const Box& box : boxes) {
        for (const Key& k : keys) {
            SCOPED_TRACE(std::string(box.kind) + ": " + k.what);
            box.clear();
            box.widget->setFocus();
            ASSERT_TRUE(box.widget->hasFocus());
            w.boldClicks = 0;

            QTest::sendKeyEvent(QTest::Click, box.widget, k.key, k.text, k.modifiers);
            // A button answers its letter with a short animated click.
            if (k.boldClicks > 0) {
                EXPECT_TRUE(QTest::qWaitFor([&w, &k] { return w.boldClicks >= k.boldClicks; }));
            }

            EXPECT_EQ(box.shown(), k.typed ? k.text : QString());
            EXPECT_EQ(w.boldClicks, k.boldClicks);
        }
    }
}

// A drop-down list selects the entry that a typed letter begins; Alt with a letter selects
// nothing.
TEST(AltKeys, AnAltKeyNoControlAnswersSelectsNothingInADropDownList) {
    TextBoxWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    auto* list = new QComboBox(w.window.get());
    list->addItems({QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")});
    list->show();
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());

    for (const Qt::Key key : {Qt::Key_C, Qt::Key_U}) QTest::keyClick(list, key, Qt::AltModifier);
    EXPECT_EQ(list->currentText(), QStringLiteral("alice"));
    QTest::keyClick(list, Qt::Key_C);
    EXPECT_EQ(list->currentText(), QStringLiteral("carol"));
}
