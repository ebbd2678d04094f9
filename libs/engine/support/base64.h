#pragma once

namespace cc {

// Decodes Base64 text (standard alphabet) into `out`, which must hold at least
// inLength * 3 / 4 + 1 bytes. Bytes outside the alphabet are skipped; "=" ends the
// text. Stores the decoded length in *outLength and returns the number of errors
// (0, or 1 for a lone character before "=").
int _base64Decode(const unsigned char* in, unsigned int inLength, unsigned char* out, unsigned int* outLength);

extern "C" {
// Decodes Base64 text into a new buffer (free it with delete[]). Returns the decoded
// length; on error returns 0 and sets *out to null. The output is not zero-terminated.
unsigned int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);
}

} // namespace cc
