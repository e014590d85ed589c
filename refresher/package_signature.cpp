/*
 * Decides whether the files of an unpacked package may be installed, using OpenSSL to check a
 * detached signature for each. read_public_key hands back the PEM bytes only if they parse as an
 * Ed25519 key; verify_package_signatures parses them again, walks the folder in name order and
 * stops at the first entry that fails.
 */
#include "package_signature.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

const char *const UPDATE_PUBLIC_KEY_FILE = "refresher.pub";
const char *const SIGNATURE_SUFFIX = ".sig";

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct CtxFree {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
struct BioFree {
    void operator()(BIO *b) const { BIO_free(b); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

Pkey load_key(const QByteArray &pem)
{
    if (pem.isEmpty())
        return nullptr;
    // The BIO reads straight from pem without copying it, so pem must outlive it.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), pem.size()));
    if (!bio)
        return nullptr;
    Pkey key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // PEM can hold other key types, such as RSA; they are turned away here.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

bool read_all(const QString &path, QByteArray *out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *out = f.readAll();
    // readAll() returns what it got even after a read error, so the error state is what tells a
    // full read from a partial one.
    return f.error() == QFileDevice::NoError;
}

bool verify_file(EVP_PKEY *key, const QString &path)
{
    QByteArray data, sig;
    // A raw Ed25519 signature is exactly 64 bytes, so one stored as hex or base64 text is refused.
    if (!read_all(path, &data) || !read_all(path + QLatin1String(SIGNATURE_SUFFIX), &sig) || sig.size() != 64)
        return false;
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    // No digest is named because Ed25519 does its own hashing. It also works only in one call over
    // the whole message, which is why the file is read into memory.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1)
        return false;
    // Only 1 means a match; 0 and negative values are both failures.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(sig.constData()), size_t(sig.size()),
                            reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size())) == 1;
}

}  // namespace

QByteArray read_public_key(const QString &path)
{
    QByteArray pem;
    if (!read_all(path, &pem) || !load_key(pem))
        return QByteArray();
    return pem;
}

int verify_package_signatures(const QString &folder, const QByteArray &public_key_pem, QString *bad_name,
                              QStringList *files)
{
    Pkey key = load_key(public_key_pem);
    if (!key)
        return SIG_NO_KEY;
    // Hidden and System bring in dot files and broken links, which would otherwise go unlisted and
    // unchecked.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    QStringList names;
    for (const QFileInfo &e : entries) {
        const QString name = e.fileName();
        // A folder or link named "x.sig" is not skipped; it falls through and is refused as
        // SIG_NOT_A_FILE.
        if (name.endsWith(QLatin1String(SIGNATURE_SUFFIX)) && e.isFile() && !e.isSymLink())
            continue;
        int result = SIG_OK;
        // isFile() follows links, so a link to a plain file needs the second test.
        if (!e.isFile() || e.isSymLink())
            result = SIG_NOT_A_FILE;
        else if (!verify_file(key.get(), e.filePath()))
            result = SIG_BAD_FILE;
        if (result != SIG_OK) {
            qDebug() << "verify_package_signatures()  refused:" << name << result;
            if (bad_name)
                *bad_name = name;
            return result;
        }
        names << name;
    }
    // Set only once every entry has passed; after a failure the caller's list is unchanged.
    if (files)
        *files = names;
    return SIG_OK;
}
