#include "app/session/Pages.h"

#include <map>

namespace Pages {
namespace {
std::map<std::type_index, QPointer<QWidget>>& windows() {
    static std::map<std::type_index, QPointer<QWidget>> w;
    return w;
}
}  // namespace

QWidget* findLoaded(std::type_index form) {
    auto it = windows().find(form);
    return it == windows().end() ? nullptr : it->second.data();
}

void remember(std::type_index form, QWidget* window) { windows()[form] = window; }

void reset() { windows().clear(); }

}  // namespace Pages
