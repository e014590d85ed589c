// Checking an unpacked update package: every file it installs carries a detached Ed25519
// signature "<name>.sig" made by the key whose public half lies beside the updater
// (UPDATE_PUBLIC_KEY_FILE in its folder, PEM), whatever the file's mode or name.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

extern const char *const UPDATE_PUBLIC_KEY_FILE;
extern const char *const SIGNATURE_SUFFIX;

enum SignatureResult {
    SIG_OK = 0,
    SIG_NO_KEY = -1,      // the public key file is missing or not an Ed25519 key
    SIG_BAD_FILE = -2,    // a file has no signature, or one that does not verify
    SIG_NOT_A_FILE = -3,  // an entry is a folder, a link or anything else but a plain file
};

// Loads the trusted key (PEM text); null result on failure. Kept as bytes so it can be read
// before anything from the package touches the disk.
QByteArray read_public_key(const QString &path);

// Checks every entry directly in folder. Names ending in SIGNATURE_SUFFIX are signatures and
// are never installed; every other entry must be a plain file with a valid signature. On
// success files gets the names to install (sorted); else bad_name gets the first failing entry.
int verify_package_signatures(const QString &folder, const QByteArray &public_key_pem, QString *bad_name,
                              QStringList *files = nullptr);
