// Password verifiers through libsodium's password hash (Argon2id), with the cost as a setting.
#include "storage/sessions/verifier.h"

#include <sodium.h>

#include <cctype>
#include <cstring>

#include "model/state/state.h"

static_assert(passwbytes == crypto_pwhash_STRBYTES,
              "the verifier fields must hold libsodium's password hash text");

namespace {
// Operations limit for new verifiers.
unsigned long long pwops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
// Memory limit in bytes for new verifiers.
size_t pwmem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
}  // namespace

void setpwcost(unsigned long long opslimit, size_t memlimit)
{
    pwops = opslimit;
    pwmem = memlimit;
}

void setpwcostinteractive()
{
    setpwcost(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
}

namespace {
// libsodium is set up once; sodium_init is safe to call again and reports 1 then.
bool sodiumready()
{
    return sodium_init() >= 0;
}
}  // namespace

bool makeverifier(const char *password, char *out)
{
    out[0] = 0;
    if (!sodiumready()) return false;
    if (crypto_pwhash_str(out, password, std::strlen(password), pwops, pwmem) != 0) {
        sodium_memzero(out, passwbytes);
        return false;
    }
    return true;
}

bool passwordmatches(const char *password, const char *verifier)
{
    if (!sodiumready() || !verifieraccepted(verifier)) return false;
    return crypto_pwhash_str_verify(verifier, password, std::strlen(password)) == 0;
}

namespace {
// Reads the decimal number at *p, as libsodium writes it (no sign, no leading zero), up to the
// character `stop`; false when there is none or it lies outside least..most.
bool readnumber(const char **p, char stop, unsigned long long least, unsigned long long most,
                unsigned long long *value)
{
    const char *s = *p;
    unsigned long long v = 0;
    if (*s < '0' || *s > '9' || (*s == '0' && s[1] != stop)) return false;
    while (*s >= '0' && *s <= '9') {
        v = v * 10 + static_cast<unsigned long long>(*s - '0');
        if (v > most) return false;
        ++s;
    }
    if (*s != stop || v < least) return false;
    *p = s + 1;
    *value = v;
    return true;
}

// Takes `count` characters of unpadded base64 at *p followed by `stop` ('\0' for the end).
bool readbase64(const char **p, size_t count, char stop)
{
    const char *s = *p;
    for (size_t i = 0; i < count; ++i, ++s)
        if (!std::isalnum(static_cast<unsigned char>(*s)) && *s != '+' && *s != '/') return false;
    if (*s != stop) return false;
    *p = s + 1;
    return true;
}
}  // namespace

// The cost of a check is the memory it fills times the passes over it. A verifier may cost up to
// four times what this trainer writes (64 MiB in 2 passes, so at most 256 MiB and 512 MiB-passes
// in all, about four times the wait of a usual check); a dearer one can only come from a
// tampered or foreign file, which must not make a school laptop swap.
constexpr unsigned long long writtenkib = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
constexpr unsigned long long writtenpasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr unsigned long long mostkib = 4 * writtenkib;
constexpr unsigned long long mostcost = 4 * writtenkib * writtenpasses;

namespace {
// The verifier has exactly the form libsodium's crypto_pwhash_str writes,
// "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<16-byte salt>$<32-byte hash>", with a cost within the
// cap above. Anything else (more lanes, which multiply the work of each check, another algorithm
// or version, another salt or hash size) is a foreign file.
bool costwithinlimits(const char *verifier)
{
    const char *p = verifier;
    if (std::strncmp(p, "$argon2id$v=19$m=", 17) != 0) return false;
    p += 17;
    unsigned long long m = 0, t = 0;
    if (!readnumber(&p, ',', crypto_pwhash_MEMLIMIT_MIN / 1024, mostkib, &m)) return false;
    if (std::strncmp(p, "t=", 2) != 0) return false;
    p += 2;
    if (!readnumber(&p, ',', crypto_pwhash_OPSLIMIT_MIN, mostcost, &t) || m * t > mostcost)
        return false;
    if (std::strncmp(p, "p=1$", 4) != 0) return false;
    p += 4;
    return readbase64(&p, 22, '$') && readbase64(&p, 43, '\0');
}
}  // namespace

bool verifieraccepted(const char *verifier)
{
    if (std::memchr(verifier, 0, passwbytes) == nullptr) return false;
    if (!sodiumready() || !costwithinlimits(verifier)) return false;
    // -1 means libsodium cannot read it as a password hash; 0 and 1 only say whether its cost
    // differs from the one given here.
    return crypto_pwhash_str_needs_rehash(verifier, pwops, pwmem) >= 0;
}
