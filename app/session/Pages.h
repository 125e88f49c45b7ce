#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <typeindex>

// The loaded page windows, one per form class, as the menu and the log-in window reach them:
// showing a page that is loaded shows it as it is; showing one that is not loads it first.
namespace Pages {

QWidget* findLoaded(std::type_index form);
void remember(std::type_index form, QWidget* window);

// The loaded window of a form class, or null.
template <class Form>
Form* loaded() {
    return static_cast<Form*>(findLoaded(typeid(Form)));
}

// The loaded window of a form class, loading it when it is not.
template <class Form>
Form* load() {
    if (Form* form = loaded<Form>()) return form;
    auto* form = new Form();
    remember(typeid(Form), form);
    return form;
}

// Unloads the loaded window of a form class, if any (its unload steps run as on closing).
template <class Form>
void unload() {
    if (Form* form = loaded<Form>()) form->close();
}

// --- The page table ---
// The menu and the log-in window open the pages by name through this table; the program fills
// it at start-up from the pages' own layer (RegisterPages), so the session needs no page header.
enum class Page {
    Configure,
    VirtualNameplate,
    ZRT,
    Datalog,
    TorqueProfile,
    Spool,
    Test,
    Doctor,
    Corchat,
    Software,
    Trevolant,
    Corvasc,
    Modbus,
    Profibus,
    Devicenet,
    SettingTool,
    VeskOption,
};

struct PageEntry {
    // A page that stays loaded: load (or find) its window, find it without loading.
    std::function<QWidget*()> load;
    std::function<QWidget*()> loaded;
    // A dialog shown modally over the parent and gone when it closes.
    std::function<void(QWidget* parent)> showModal;
};

void registerPage(Page page, PageEntry entry);

// The page's loaded window, loading it when it is not; null when the page is not in the table.
QWidget* load(Page page);
// The page's loaded window, or null.
QWidget* loaded(Page page);
// Closes the page's loaded window, if any.
void unload(Page page);
// Shows a modal page over the parent and returns when it has closed.
void showModal(Page page, QWidget* parent);

// The setting-tool explorer that the log-in window shows after reaching the tool: refreshFirst
// reads the tool's table and fills the explorer before it shows.
using SettingToolExplorer = std::function<void(QWidget* parent, bool refreshFirst)>;
void setSettingToolExplorer(SettingToolExplorer explorer);
void showSettingToolExplorer(QWidget* parent, bool refreshFirst);

// Table entries for a form class.
template <class Form>
PageEntry modelessPage() {
    return {[] { return static_cast<QWidget*>(load<Form>()); }, [] { return static_cast<QWidget*>(loaded<Form>()); },
            nullptr};
}
template <class Form>
PageEntry modalPage() {
    return {nullptr, nullptr, [](QWidget* parent) {
                Form window(parent);
                window.exec();
            }};
}

void reset();  // forgets every window (tests); the page table stays

}  // namespace Pages
