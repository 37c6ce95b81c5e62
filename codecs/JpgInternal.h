// The error manager shared by the JPEG writer and readers: the library's standard
// manager followed by a jump buffer, so that a library error returns to the caller
// instead of ending the process.
#pragma once
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

struct JpgErrorManager {
    jpeg_error_mgr pub;  // first, so the library's pointer also addresses the record
    jmp_buf jump;
};

// Prints the library's message through its output routine, then jumps back with 1.
void Jpg_ErrorExit(j_common_ptr cinfo);
