#pragma once

#include <vector>

namespace cc {

// Converts well-formed UTF-8 to a zero-terminated UTF-16 buffer the caller frees with delete[].
// Null for a null text or for any ill-formed byte sequence (nothing is replaced); length, when
// given, receives the number of code units before the terminator, and only on success.
unsigned short* cc_utf8_to_utf16(const char* text, int* length = nullptr);

// Code units before the first zero unit.
int cc_wcslen(const unsigned short* s);
std::vector<unsigned short> cc_utf16_vec_from_utf16_str(const unsigned short* s);

bool isspace_unicode(unsigned short c);

// Removes the run of white space at the end of v; white space inside stays.
void cc_utf8_trim_ws(std::vector<unsigned short>* v);

// Greatest index whose unit is not c, or -1.
int cc_utf8_find_last_not_char(const std::vector<unsigned short>& v, unsigned short c);

} // namespace cc
