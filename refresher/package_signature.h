// Checking the program files of an unpacked update package: every executable file carries a
// detached Ed25519 signature "<name>.sig" made by the key whose public half lies beside the
// updater (UPDATE_PUBLIC_KEY_FILE in its folder, PEM).
#pragma once
#include <QByteArray>
#include <QString>

extern const char *const UPDATE_PUBLIC_KEY_FILE;
extern const char *const SIGNATURE_SUFFIX;

enum SignatureResult {
    SIG_OK = 0,
    SIG_NO_KEY = -1,      // the public key file is missing or not an Ed25519 key
    SIG_BAD_FILE = -2,    // a program file has no signature, or one that does not verify
};

// Loads the trusted key (PEM text); null result on failure. Kept as bytes so it can be read
// before anything from the package touches the disk.
QByteArray read_public_key(const QString &path);

// Checks every executable file directly in folder. bad_name gets the first failing file.
int verify_package_signatures(const QString &folder, const QByteArray &public_key_pem, QString *bad_name);

// An executable: any execute bit, or an ELF image, or a script with "#!".
bool is_executable_file(const QString &path);
