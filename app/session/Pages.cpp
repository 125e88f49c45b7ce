/*
 * Keeps two lookups, one from form class to loaded window and one from Page to the functions that
 * open it, plus a single explorer callback. The functions that take a Page reach its window
 * through the registered callbacks; where none is registered they return null or do nothing.
 */
#include "app/session/Pages.h"

#include <map>

namespace Pages {
namespace {
// A QPointer turns null when its window is destroyed, so an old entry reads as not loaded and
// needs no removal.
std::map<std::type_index, QPointer<QWidget>>& windows() {
    static std::map<std::type_index, QPointer<QWidget>> w;
    return w;
}

std::map<Page, PageEntry>& table() {
    static std::map<Page, PageEntry> t;
    return t;
}

const PageEntry* entryOf(Page page) {
    const auto it = table().find(page);
    return it == table().end() ? nullptr : &it->second;
}

SettingToolExplorer& explorer() {
    static SettingToolExplorer e;
    return e;
}
}  // namespace

QWidget* findLoaded(std::type_index form) {
    auto it = windows().find(form);
    return it == windows().end() ? nullptr : it->second.data();
}

void remember(std::type_index form, QWidget* window) { windows()[form] = window; }

void registerPage(Page page, PageEntry entry) { table()[page] = std::move(entry); }

QWidget* load(Page page) {
    const PageEntry* entry = entryOf(page);
    // Entries made by modalPage have no load function, so they give null here.
    return entry && entry->load ? entry->load() : nullptr;
}

QWidget* loaded(Page page) {
    const PageEntry* entry = entryOf(page);
    return entry && entry->loaded ? entry->loaded() : nullptr;
}

void unload(Page page) {
    if (QWidget* window = loaded(page)) window->close();
}

void showModal(Page page, QWidget* parent) {
    const PageEntry* entry = entryOf(page);
    if (entry && entry->showModal) entry->showModal(parent);
}

void setSettingToolExplorer(SettingToolExplorer e) { explorer() = std::move(e); }

void showSettingToolExplorer(QWidget* parent, bool refreshFirst) {
    if (explorer()) explorer()(parent, refreshFirst);
}

void reset() { windows().clear(); }

}  // namespace Pages
