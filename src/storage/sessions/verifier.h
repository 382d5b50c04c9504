// Password verifiers: a salted Argon2id hash of the typed password, kept as libsodium's text
// form. The password itself is never stored; only this text is.
#pragma once

#include <cstddef>
#include <cstdint>

// The hashing cost of new verifiers. The program uses libsodium's interactive limits; tests set
// the minimum so they stay fast.
void setpwcost(unsigned long long opslimit, size_t memlimit);
void setpwcostinteractive();

// Hashes `password` into `out` (passwbytes wide, zero-terminated). False when hashing failed;
// `out` is then empty.
bool makeverifier(const char *password, char *out);

// True when `password` hashed with the salt and cost of `verifier` gives its hash.
bool passwordmatches(const char *password, const char *verifier);

// True when `verifier` is a password hash text in the very form libsodium's crypto_pwhash_str
// writes (Argon2id, one lane) with a cost of at most four times the one new verifiers get (at
// most 256 MiB, and memory times passes at most 4 x 64 MiB x 2), so a foreign file cannot make
// a check run for seconds or take gigabytes.
// `verifier` must be zero-terminated within passwbytes.
bool verifieraccepted(const char *verifier);
