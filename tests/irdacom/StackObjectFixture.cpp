#include "tests/irdacom/StackObjectFixture.h"

#include <algorithm>

using namespace ZandrellIrDA;

namespace irdacom {

void RecordingSink::OnIrDAEvent() {
    SeenEvent e;
    stack_->get_IrDAEvent(&e.code);
    if (e.code == irdaEvReceive) {
        // The count is read first because reading Input leaves it at zero.
        stack_->get_InBufferCount(&e.count);
        Variant input;
        stack_->get_Input(&input);
        e.input = input.bytes;
    }
    Variant name;
    stack_->get_DeviceName(&name);
    e.deviceName = name.text;
    seen.push_back(e);
    if (also) also();
}

QString takeError(IIrDAStack* stack) {
    ErrorInfo info;
    if (!stack->GetErrorInfo(&info)) return QStringLiteral("(none)");
    return info.description + '|' + info.source;
}

irda::DiscoveryEntry discoveryEntry(const QByteArray& info) {
    irda::DiscoveryEntry entry;
    entry.infoLength = std::uint8_t(std::min<qsizetype>(info.size(), irda::DiscoveryEntry::kMaxInfo));
    std::copy_n(info.constData(), entry.infoLength, entry.info.begin());
    return entry;
}

void StackObjectTest::SetUp() {
    stack = CIrDAStack::Create();
    ASSERT_EQ(stack->Advise(&sink, &cookie), S_OK);
}

void StackObjectTest::TearDown() { releaseStack(); }

void StackObjectTest::releaseStack() {
    if (!stack) return;
    // The pointer is cleared before Release, so a repeated call, such as TearDown after a release
    // inside a handler, returns at once.
    IIrDAStack* s = stack;
    stack = nullptr;
    s->Release();
    settle();  // a window released inside its own delivery goes at the next event run
}

void StackObjectTest::onWorkerThread(const std::function<void()>& work) {
    CIrDAStack* target = &object();
    std::thread worker([&] {
        StackEvents::setWorkerObject(target);
        work();
        StackEvents::setWorkerObject(nullptr);
    });
    worker.join();
}

}  // namespace irdacom
