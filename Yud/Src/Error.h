// The sound library's last-error record: every module writes it, every public call clears it.
#pragma once

#include <cstdint>

struct YudErrorRecord {
    const char* module;  // source file of the module that recorded the error; null while none is pending
    int32_t line;
    int32_t number;
    int32_t severity;  // 1 an ordinary failure, 2 a missing installation (callbacks), 0 when clear
};

void YudSetError(const char* module, int32_t line, int32_t number, int32_t severity);
void YudClearError();
int32_t YudIsErrorPending();
const YudErrorRecord& YudGetLastError();

// Records an error of the calling module at the calling line.
#define YUD_ERROR(number, severity) YudSetError(__FILE__, __LINE__, (number), (severity))
