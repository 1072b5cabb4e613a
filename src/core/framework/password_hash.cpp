/*
 * Hashes and checks passwords with libsodium's Argon2id functions, and splits a stored hash so its
 * last part can be recomputed from the head alone. Every entry point calls ready() first, so the
 * library is set up before any other libsodium call. head() and proof() both go through parse(),
 * which accepts one fixed shape of head and bounds its parameters before any hashing work starts.
 * make() and matches() use libsodium's own string form; proof() rebuilds only the final part and
 * returns it base64-encoded without padding.
 */
#include "core/framework/password_hash.h"

#include <QByteArray>
#include <QRegularExpression>
#include <sodium.h>

#include <stdexcept>

namespace password_hash {
namespace {
void ready()
{
    // A function-local static is initialised once, on the first call; if sodium_init fails the
    // throw leaves it uninitialised, so the next call tries again.
    static const bool initialised = [] {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium cannot be initialised");
        return true;
    }();
    (void)initialised;
}

// Length of the raw result proof() computes; 32 bytes encode to 43 base64 characters without
// padding.
constexpr int hash_bytes = 32;

// "$argon2id$v=19$m=65536,t=2,p=1$<salt>" and its parameters.
struct Head {
    unsigned long long memory_kib = 0;
    unsigned long long passes = 0;
    QByteArray salt;
};

std::optional<Head> parse(const QString &head)
{
    // Only version 19 and p=1 pass. The digit limits keep m below 10^9 KiB, so the "* 1024"
    // products below stay far inside unsigned long long, and the salt must be 16 to 64 base64
    // characters.
    static const QRegularExpression form(
        QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d{1,9}),t=(\\d{1,4}),p=1\\$([A-Za-z0-9+/]{16,64})$"));
    const QRegularExpressionMatch m = form.match(head);
    if (!m.hasMatch())
        return std::nullopt;
    Head h;
    h.memory_kib = m.captured(1).toULongLong();
    h.passes = m.captured(2).toULongLong();
    const QByteArray b64 = m.captured(3).toLatin1();
    // The buffer is exactly the library's salt size: decoding into it fails on a longer salt, and
    // the length check refuses a shorter one.
    QByteArray salt(crypto_pwhash_SALTBYTES, '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(salt.data()), salt.size(), b64.constData(), b64.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)
            != 0
        || length != crypto_pwhash_SALTBYTES)
        return std::nullopt;
    h.salt = salt;
    // Heads asking for fewer passes or less memory than libsodium's minimum, or more memory than
    // its sensitive limit, are refused, so proof() never runs with parameters outside those
    // bounds.
    if (h.passes < crypto_pwhash_OPSLIMIT_MIN || h.memory_kib * 1024 < crypto_pwhash_MEMLIMIT_MIN
        || h.memory_kib * 1024 > crypto_pwhash_MEMLIMIT_SENSITIVE)
        return std::nullopt;
    return h;
}
}

QString make(const QString &password)
{
    ready();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // New hashes always use the interactive limits; a failure here is reported as lack of memory.
    if (crypto_pwhash_str(out, pw.constData(), pw.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory making a password hash");
    return QString::fromLatin1(out);
}

std::optional<QString> head(const QString &hash)
{
    // The head ends just before the last '$': in "$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>" it
    // is everything up to "<salt>". cut is -1 with no '$' and 0 with only the leading one; both
    // give nothing.
    const qsizetype cut = hash.lastIndexOf(QLatin1Char('$'));
    if (cut <= 0)
        return std::nullopt;
    const QString h = hash.left(cut);
    // A head is returned only if parse() accepts it, so head() and proof() accept exactly the same
    // texts.
    if (!parse(h))
        return std::nullopt;
    return h;
}

std::optional<QString> proof(const QString &head_text, const QString &password)
{
    ready();
    const std::optional<Head> h = parse(head_text);
    if (!h)
        return std::nullopt;
    const QByteArray pw = password.toUtf8();
    unsigned char out[hash_bytes];
    // Memory is passed in bytes: m=65536 KiB becomes 64 MiB.
    if (crypto_pwhash(out, sizeof out, pw.constData(), pw.size(),
                      reinterpret_cast<const unsigned char *>(h->salt.constData()), h->passes, h->memory_kib * 1024,
                      crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return std::nullopt;
    char b64[sodium_base64_ENCODED_LEN(hash_bytes, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)];
    sodium_bin2base64(b64, sizeof b64, out, sizeof out, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    // The raw result is wiped from the stack once it is encoded.
    sodium_memzero(out, sizeof out);
    return QString::fromLatin1(b64);
}

bool matches(const QString &hash, const QString &password)
{
    ready();
    const QByteArray h = hash.toLatin1();
    const QByteArray pw = password.toUtf8();
    // An empty hash is refused before libsodium is asked.
    return !h.isEmpty() && crypto_pwhash_str_verify(h.constData(), pw.constData(), pw.size()) == 0;
}

}
