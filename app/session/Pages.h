#pragma once
#include <QPointer>
#include <QWidget>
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

void reset();  // forgets every window (tests)

}  // namespace Pages
