// The object's members as a client sees them: Initialise's and Output's refusals with their
// texts and codes, the receive buffer and its count, events posted from the worker and
// delivered on the client's thread, reference counting.
#include <gtest/gtest.h>

#include "ModuleCounts.h"
#include "StackEvents.h"
#include "sim/PseudoTerminal.h"
#include "tests/irdacom/StackObjectFixture.h"

using namespace ZandrellIrDA;
using namespace irdacom;

namespace {

// takeError joins description and source with '|', so a refusal's full text is its description
// followed by this.
const QString kSource = QStringLiteral("|C##base");
// The info of an actuator's discovery answer: hint bytes, character set, nickname "ZR ".
const QByteArray kActuatorInfo("\x84\x04\x00ZR ", 6);

// The dongle is a plain int so that rows can hold values outside the enumeration; name becomes the
// suffix of the test's name.
struct InitialiseRefusal {
    const char* name;
    std::int16_t port;
    int dongle;
    HRESULT hr;
    const char* description;
};

class InitialiseArguments : public StackObjectTest, public ::testing::WithParamInterface<InitialiseRefusal> {};

// A refused argument leaves the object as it was: a correct call then succeeds.
TEST_P(InitialiseArguments, AreRefusedThenACorrectCallSucceeds) {
    const InitialiseRefusal& c = GetParam();
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    // Port 1 is mapped before the refused call, so that the correct call at the end has a device
    // to open.
    mapComPort(1, pty.devicePath());

    EXPECT_EQ(stack->Initialise(c.port, DongleType(c.dongle)), c.hr);
    EXPECT_EQ(takeError(stack), QLatin1String(c.description) + kSource);
    EXPECT_FALSE(object().worker().started());

    EXPECT_EQ(stack->Initialise(1, DONGLE_TYPE_ESI), S_OK);
    EXPECT_EQ(takeError(stack), QStringLiteral("(none)"));
}

// Each row has one bad argument: the port rows pass dongle 1 or 2, and the dongle rows pass a port
// within 1..4. The expected text therefore tells which check refused. Ports 0 and 5 lie just
// outside the range, and -1 covers the signed type.
INSTANTIATE_TEST_SUITE_P(
    Refusals, InitialiseArguments,
    ::testing::Values(InitialiseRefusal{"PortZero", 0, 1, E_INVALIDARG, "Invalid COM port number: select 1..4"},
                      InitialiseRefusal{"PortFive", 5, 1, E_INVALIDARG, "Invalid COM port number: select 1..4"},
                      InitialiseRefusal{"NegativePort", -1, 2, E_INVALIDARG, "Invalid COM port number: select 1..4"},
                      InitialiseRefusal{"DongleThree", 1, 3, E_INVALIDARG, "Invalid dongle type"},
                      InitialiseRefusal{"DongleZero", 4, 0, E_INVALIDARG, "Invalid dongle type"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackObjectTest, SecondInitialiseIsRefusedAndChangesNothing) {
    PseudoTerminal pty;
    mapComPort(4, pty.devicePath());
    ASSERT_EQ(stack->Initialise(4, DONGLE_TYPE_QUENVAX), S_OK);
    // Port and dongle are the same as in the call that succeeded, so only the object's state can
    // be the reason for the refusal. The running worker must survive it.
    EXPECT_EQ(stack->Initialise(4, DONGLE_TYPE_QUENVAX), IRDA_E_FAILED);
    EXPECT_EQ(takeError(stack), QStringLiteral("Already Initialized") + kSource);
    EXPECT_TRUE(object().worker().started());
    EXPECT_FALSE(object().worker().ended());
}

TEST_F(StackObjectTest, PortThatCannotBeOpenedFailsAndStopsTheWorker) {
    mapComPort(2, env.filePath(QStringLiteral("no-such-port")));
    EXPECT_EQ(stack->Initialise(2, DONGLE_TYPE_ESI), IRDA_E_FAILED);
    EXPECT_EQ(takeError(stack), QStringLiteral("Could not open COM port") + kSource);
    // Nothing is left running without a port.
    EXPECT_FALSE(object().worker().started());
    EXPECT_FALSE(ModuleCounts::canUnload());  // the object itself is still alive
    releaseStack();
    // With the object gone nothing else holds the module, so the failed Initialise left no worker
    // counted.
    EXPECT_TRUE(ModuleCounts::canUnload());
}

// --- Output ---

struct OutputCase {
    const char* name;
    Variant value;
    HRESULT hr;
    const char* error;  // of a refusal; "(none)": no error information
};

class OutputValues : public StackObjectTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputValues, AreCheckedBeforeTheyAreHandedOver) {
    const OutputCase& c = GetParam();
    // A stale record from an earlier failure must not pass for this call's.
    stack->Initialise(0, DONGLE_TYPE_ESI);
    const HRESULT hr = stack->put_Output(c.value);
    EXPECT_EQ(hr, c.hr);
    // After a success only the code is checked, as the record of the refused Initialise above says
    // nothing about this call.
    if (Failed(hr)) {
        const QString expected = QLatin1String(c.error);
        // "(none)" is takeError's own answer when there is no record, so it carries no source. The
        // Text and Empty rows thus also show that put_Output dropped the earlier record.
        EXPECT_EQ(takeError(stack), expected == QLatin1String("(none)") ? expected : expected + kSource);
    }
}

// Four bytes are within the length limit, so the number of dimensions is the only thing to refuse.
Variant twoDimensional() {
    Variant v = Variant::fromBytes(QByteArray(4, 'a'));
    v.dimensions = 2;
    return v;
}

// The limit is met from both sides: 60 bytes pass and 61 do not. An empty byte array is accepted,
// while an empty Variant is not. The S_OK rows succeed although no Initialise has, so S_OK does
// not mean that a link exists.
INSTANTIATE_TEST_SUITE_P(
    Values, OutputValues,
    ::testing::Values(OutputCase{"Text", Variant::fromText(QStringLiteral("HHC02")), E_INVALIDARG, "(none)"},
                      OutputCase{"Empty", Variant{}, E_INVALIDARG, "(none)"},
                      OutputCase{"TwoDimensions", twoDimensional(), E_INVALIDARG, "Only single dimension array allowed"},
                      OutputCase{"SixtyOneBytes", Variant::fromBytes(QByteArray(61, 'x')), E_INVALIDARG, "Max. 60 bytes!"},
                      OutputCase{"SixtyBytes", Variant::fromBytes(QByteArray(60, 'x')), S_OK, "(none)"},
                      OutputCase{"NoBytes", Variant::fromBytes(QByteArray()), S_OK, "(none)"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Received bytes and events ---

TEST_F(StackObjectTest, TwoDeliveriesBeforeTheClientRunsArriveWithTheirOwnCodes) {
    // onWorkerThread joins its thread before it returns, and events are delivered only while
    // settle pumps them, so both are waiting before the sink sees the first.
    onWorkerThread([] {
        const std::uint8_t bytes[] = {'Z', 'R', '2', '0', '1'};
        StackEvents::DeliverRxData(bytes, 5);
        StackEvents::PostIrDAEvent(irdaEvDisconnect, discoveryEntry(kActuatorInfo));
    });
    ASSERT_TRUE(settle([&] { return sink.seen.size() == 2; }));
    EXPECT_EQ(sink.seen[0].code, irdaEvReceive);
    EXPECT_EQ(sink.seen[0].count, 5);
    EXPECT_EQ(sink.seen[0].input, QByteArray("ZR201"));
    EXPECT_EQ(sink.seen[0].deviceName, QString()) << "the name comes with the event that carries it";
    EXPECT_EQ(sink.seen[1].code, irdaEvDisconnect);
    EXPECT_EQ(sink.seen[1].deviceName, QStringLiteral("ZR "));
}

TEST_F(StackObjectTest, TheFirstReadTakesEveryDeliveredByteAndLeavesACountOfZero) {
    onWorkerThread([] {
        const std::uint8_t first[] = {1, 2, 3};
        const std::uint8_t second[] = {4, 5};
        StackEvents::DeliverRxData(first, 3);
        StackEvents::DeliverRxData(second, 2);
    });
    ASSERT_TRUE(settle([&] { return sink.seen.size() == 2; }));
    // Both deliveries are in the buffer before the first event runs, so its read takes 3 + 2 = 5
    // bytes. The second event still arrives, with nothing left to read: a client must expect a
    // receive event with a count of 0.
    EXPECT_EQ(sink.seen[0].count, 5);
    EXPECT_EQ(sink.seen[0].input, QByteArray("\x01\x02\x03\x04\x05"));
    EXPECT_EQ(sink.seen[1].code, irdaEvReceive);
    EXPECT_EQ(sink.seen[1].count, 0);
    EXPECT_TRUE(sink.seen[1].input.isEmpty());
}

TEST_F(StackObjectTest, CountPropertiesWriteOnlyWhatTheyShould) {
    onWorkerThread([] {
        const std::uint8_t bytes[] = {9, 8, 7};
        StackEvents::DeliverRxData(bytes, 3);
    });
    // No settle comes before these reads, because the recording sink would take the bytes itself
    // once the posted event ran. The start value -1 shows up a getter that writes nothing.
    std::int16_t count = -1;
    ASSERT_EQ(stack->put_InBufferCount(0), S_OK);  // changes nothing
    stack->get_InBufferCount(&count);
    EXPECT_EQ(count, 3);
    // Both getters report the new count of 2, yet get_Input still returns all three bytes: the
    // count does not limit the read.
    ASSERT_EQ(stack->put_InputLen(2), S_OK);  // the count only
    stack->get_InBufferCount(&count);
    EXPECT_EQ(count, 2);
    stack->get_InputLen(&count);
    EXPECT_EQ(count, 2);
    Variant input;
    stack->get_Input(&input);
    EXPECT_EQ(input.bytes, QByteArray("\x09\x08\x07"));
    EXPECT_EQ(input.vt, VT_ARRAY | VT_UI1);
}

TEST_F(StackObjectTest, NothingReachesTheClientFromAThreadThatIsNoWorker) {
    const std::uint8_t bytes[] = {1};
    StackEvents::DeliverRxData(bytes, 1);
    StackEvents::PostIrDAEvent(irdaEvConnect, discoveryEntry(kActuatorInfo));
    // Gives a wrongly posted event time to arrive; without this the empty sink would prove
    // nothing.
    settle();
    EXPECT_TRUE(sink.seen.empty());
    std::int16_t count = -1;
    stack->get_InBufferCount(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(StackObjectTest, PropertiesBeforeAnyEvent) {
    // Starts as a byte array, so the VT_BSTR check shows that the getter replaces the type as well
    // as the value.
    Variant name = Variant::fromBytes("x");
    ASSERT_EQ(stack->get_DeviceName(&name), S_OK);
    EXPECT_EQ(name.vt, VT_BSTR);
    EXPECT_TRUE(name.text.isEmpty());
    Variant input;
    ASSERT_EQ(stack->get_Input(&input), S_OK);
    EXPECT_EQ(input.vt, VT_ARRAY | VT_UI1);
    EXPECT_TRUE(input.bytes.isEmpty());
    EXPECT_EQ(stack->get_InputMode(nullptr), E_POINTER);
    ASSERT_EQ(stack->put_InputMode(irdaInputModeText), S_OK);
    // Starts at the other mode, so the check passes only if the getter writes the stored one.
    InputModeConstants mode = irdaInputModeBinary;
    stack->get_InputMode(&mode);
    EXPECT_EQ(mode, irdaInputModeText);
}

struct NicknameCase {
    const char* name;
    QByteArray info;
    QByteArray nickname;
};

class Nicknames : public ::testing::TestWithParam<NicknameCase> {};

TEST_P(Nicknames, AreReadAfterHintsAndCharacterSet) {
    EXPECT_EQ(StackEvents::DeviceNickname(discoveryEntry(GetParam().info)), GetParam().nickname);
}

// The nickname starts at index 3, after two hint bytes and the character set. The split literal in
// StopsAtZero keeps "AB" from being read as more digits of the hex escape, and its explicit length
// of 8 (3 + 5) keeps the bytes after the inner zero. Longest makes 23 info bytes, and all 20 of
// the name must come back.
INSTANTIATE_TEST_SUITE_P(
    Entries, Nicknames,
    ::testing::Values(NicknameCase{"Actuator", kActuatorInfo, "ZR "},
                      NicknameCase{"StopsAtZero", QByteArray("\x84\x04\x00" "AB\0CD", 8), "AB"},
                      NicknameCase{"HintsOnly", QByteArray("\x84\x04", 2), ""},
                      NicknameCase{"Longest", QByteArray("\x84\x04\x00", 3) + QByteArray(20, 'n'), QByteArray(20, 'n')}),
    [](const auto& info) { return std::string(info.param.name); });

// --- References ---

TEST_F(StackObjectTest, ObjectLivesUntilItsLastReference) {
    // Create leaves the caller one reference, so AddRef makes two and the Release after it must
    // not destroy the object.
    EXPECT_EQ(stack->AddRef(), 2u);
    EXPECT_EQ(stack->Release(), 1u);
    EXPECT_FALSE(ModuleCounts::canUnload());
    releaseStack();
    EXPECT_TRUE(ModuleCounts::canUnload());
}

// A client may let go of the object from inside its event handler (the link window unloads);
// the firing finishes safely and the sink it took away meanwhile is not called.
TEST_F(StackObjectTest, ReleaseFromInsideTheEventHandler) {
    RecordingSink second{stack};
    std::uint32_t secondCookie = 0;
    stack->Advise(&second, &secondCookie);
    sink.also = [&] {
        // Unadvise has to come first, since releaseStack sets the pointer to null. The second sink
        // is removed while the event is still being fired, so it must record nothing.
        stack->Unadvise(secondCookie);
        releaseStack();
    };
    onWorkerThread([] { StackEvents::PostIrDAEvent(irdaEvBeamInterrupt, discoveryEntry(kActuatorInfo)); });
    settle([&] { return stack == nullptr; });
    // The first wait ends as soon as the pointer is null, which is still inside the handler's
    // work; this further run lets what was put off until after the delivery finish before the
    // module count is checked.
    settle();
    EXPECT_EQ(sink.seen.size(), 1u);
    EXPECT_TRUE(second.seen.empty());
    EXPECT_TRUE(ModuleCounts::canUnload());
}

TEST_F(StackObjectTest, UnadviseOfAnUnknownCookieIsRefused) {
    // The fixture advised one sink, so cookie + 100 belongs to none. A cookie is good for one
    // Unadvise, and using it again is refused like an unknown one.
    EXPECT_EQ(stack->Unadvise(cookie + 100), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(stack->Unadvise(cookie), S_OK);
    EXPECT_EQ(stack->Unadvise(cookie), CONNECT_E_NOCONNECTION);
}

}  // namespace
