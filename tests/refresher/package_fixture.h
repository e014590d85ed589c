// Fixtures for the updater's tests: zip archives made by Python's zipfile (any entry name,
// including hostile ones, and corrupt entries), Ed25519 keys and signatures.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

struct ZipEntry {
    QString name;
    QByteArray data;
    int mode = 0644;        // Unix mode stored with the entry
    bool deflate = true;
    bool corrupt = false;   // one byte of the stored data is changed afterwards (CRC no longer matches)
};

// Writes a zip with the entries in order; false (and a QWARN) when Python failed.
bool make_zip(const QString &path, const QList<ZipEntry> &entries);

// An Ed25519 key pair: the private key kept in memory, the public key as PEM text.
class SigningKey {
public:
    SigningKey();
    ~SigningKey();
    SigningKey(const SigningKey &) = delete;
    SigningKey &operator=(const SigningKey &) = delete;
    QByteArray public_pem() const;
    QByteArray sign(const QByteArray &data) const;
    // Writes path + ".sig" with the signature of the file's bytes.
    bool sign_file(const QString &path) const;

private:
    void *m_key;
};

bool write_file(const QString &path, const QByteArray &bytes, int mode = 0644);
QByteArray read_file(const QString &path);
