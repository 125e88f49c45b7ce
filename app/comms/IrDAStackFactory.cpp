#include "app/comms/IrDAStackFactory.h"

namespace IrDAStackFactory {
namespace {
IrDAStackCreator& creator() {
    static IrDAStackCreator c;
    return c;
}
}  // namespace

void setIrDAStackCreator(IrDAStackCreator c) { creator() = std::move(c); }

Created CreateIrDAStack() {
    Created result;
    if (creator()) result.stack = creator()();
    if (!result.stack) {
        result.hr = REGDB_E_CLASSNOTREG;
        result.description = QStringLiteral("Cannot create object '%1'").arg(QLatin1String(ZandrellIrDA::kProgID));
    }
    return result;
}

void reset() { creator() = nullptr; }

}  // namespace IrDAStackFactory
