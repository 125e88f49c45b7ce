#pragma once
#include <functional>
#include <vector>

// The configuration in memory as it was when made, put back when it ends (or at Restore): the
// image, the settings variables unpacked from it, the option cards' settings (with the cards they
// came with and a card line a file did not give), the part-turn flag and the option module's
// ident, the versions, the image's texts, what a report re-reads a file into, and the stamps of
// all of them (the shared holders' and each option card's). A window's work within its own
// configuration leaves memory as it found it; a read that does not come in whole leaves memory
// as it was before it began.
class MemoryKept {
public:
    MemoryKept();
    ~MemoryKept() { Restore(); }
    MemoryKept(const MemoryKept&) = delete;
    MemoryKept& operator=(const MemoryKept&) = delete;

    // Memory back as it was, now; nothing more is put back afterwards.
    void Restore();
    // What memory holds now stays: nothing is put back.
    void Release() { undo_.clear(); }

private:
    template <class T>
    void keep(T& variable) {
        undo_.push_back([&variable, was = variable] { variable = was; });
    }
    std::vector<std::function<void()>> undo_;
};
