/*
 * Keeps a single error record, so a new error replaces the last; the module pointer is stored, not
 * its text.
 */
#include "yud/Error.h"

namespace {
YudErrorRecord gError{};
}

void YudSetError(const char* module, int32_t line, int32_t number, int32_t severity) {
    gError = {module, line, number, severity};
}

void YudClearError() { gError = {}; }

int32_t YudIsErrorPending() { return gError.module != nullptr ? 1 : 0; }

const YudErrorRecord& YudGetLastError() { return gError; }
