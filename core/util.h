// Small helpers used everywhere in the program.
#pragma once

#include <cstdint>
#include <string>

// Copies at most n characters of src and always terminates at dst[n];
// dst must hold n + 1 bytes.
void strnncpy(char* dst, const char* src, int n);

// True when the two secrets are equal; takes as long for every content of
// the same lengths (no early stop at the first difference).
bool sameSecret(const char* a, size_t aSize, const char* b, size_t bSize);
inline bool sameSecret(const std::string& a, const std::string& b)
{
    return sameSecret(a.data(), a.size(), b.data(), b.size());
}

// Overwrites a secret in memory; the compiler may not drop it.
void secureWipe(void* p, size_t n);

// Replaces a file's whole text at once (fresh file beside it, fsync,
// rename, fsync of the folder): a reader sees the old text or the new one.
// The file is left readable by its owner only (mode 0600).
bool writeFileAtomically(const std::string& file, const std::string& text);

// Wall clock in milliseconds.
int64_t timeMs();

// First existing path of /tmp/<name>, /rwm/<name> and /qmx/img/<name>,
// else "". The text lives in a static buffer overwritten by the next call.
const char* utilImageFile(std::string name);

// Copies a text field of the shared block: reads at most fieldSize bytes
// even if the engine left no NUL in it.
std::string fieldText(const char* field, size_t fieldSize);

template <size_t N>
std::string fieldText(const char (&field)[N])
{
    return fieldText(field, N);
}
