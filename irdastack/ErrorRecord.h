#pragma once
// The error information of the object's failing calls: one record per thread, set by the call
// that fails and taken by the caller that reads it, as a COM client expects.
#include <QString>

#include "ZandrellIrDA/IIrDAStack.h"

namespace ZandrellIrDA::ErrorRecord {

// Sets this thread's record (source "C##base") and returns hr, so a member
// can `return Fail(hr, text);`.
HRESULT Fail(HRESULT hr, const QString& description);
// A failure that carries no error information: any older record is dropped, so the caller does
// not read a stale text.
HRESULT FailWithoutInfo(HRESULT hr);
// Takes this thread's record: false when there is none.
bool Take(ErrorInfo* info);

}  // namespace ZandrellIrDA::ErrorRecord
