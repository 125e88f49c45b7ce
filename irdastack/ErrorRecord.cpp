/*
 * Keeps one optional error record per thread, replaced or cleared by failures and handed out once.
 */
#include "ErrorRecord.h"

#include <optional>

namespace ZandrellIrDA::ErrorRecord {
namespace {
thread_local std::optional<ErrorInfo> record;
}

HRESULT Fail(HRESULT hr, const QString& description) {
    record = ErrorInfo{description, QLatin1String(kErrorSource)};
    return hr;
}

HRESULT FailWithoutInfo(HRESULT hr) {
    record.reset();
    return hr;
}

bool Take(ErrorInfo* info) {
    // A null info leaves the record in place.
    if (!record || !info) return false;
    *info = *record;
    record.reset();
    return true;
}

}  // namespace ZandrellIrDA::ErrorRecord
