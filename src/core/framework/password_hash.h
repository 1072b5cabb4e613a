#pragma once
#include <QString>
#include <optional>

// Passwords kept as Argon2id hashes (libsodium's crypto_pwhash_str), never
// as themselves: "$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>".
//
// A hash can also be checked without handing it over: whoever holds it
// gives out its head (the parameters and the salt, no secret), the one who
// knows the password computes the last part from them (`proof`), and the
// holder compares.  The server keeps the operators' hashes that way, away
// from the office's database login.
namespace password_hash {

// A new hash of `password` with a fresh salt.  Takes about a tenth of a
// second and 64 MB: not for the console's thread.
QString make(const QString &password);

// The hash's head: everything but its last part; nothing for a text that
// is not an Argon2id hash of this form.
std::optional<QString> head(const QString &hash);

// The last part of the hash `password` gives under `head`'s parameters and
// salt; nothing when the head is not one.  As slow as make().
std::optional<QString> proof(const QString &head, const QString &password);

// Whether `password` is the one `hash` was made of.
bool matches(const QString &hash, const QString &password);

}
