/*
 * Produces the inputs of the updater's tests: archives, a key pair with detached signatures, and
 * plain files with chosen permission bits. make_zip describes the entries as JSON and pipes that
 * to an embedded Python script, which writes the archive itself. SigningKey::sign_file chains
 * read_file, sign and write_file, so a signature lands beside the file it covers. Failures come
 * back as false or an empty array, not as a failed test, so the caller has to check the result.
 */
#include "package_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {
// Entry data travels as base64 because JSON strings cannot hold arbitrary bytes. Damage is done
// after the archive is closed, so the recorded CRC is still that of the intact data. The data is
// located by its first 16 bytes, which works only for stored entries; a deflated one ends the
// script with an error. For 4096 bytes the flipped byte is the one 2048 past the match.
const char *const kZipScript = R"PY(
import base64, json, sys, zipfile
spec = json.load(sys.stdin)
with zipfile.ZipFile(spec["path"], "w") as z:
    for e in spec["entries"]:
        info = zipfile.ZipInfo(e["name"], date_time=(2026, 12, 14, 10, 0, 0))
        info.create_system = 3
        info.external_attr = (0o100000 | e["mode"]) << 16
        info.compress_type = zipfile.ZIP_DEFLATED if e["deflate"] else zipfile.ZIP_STORED
        z.writestr(info, base64.b64decode(e["data"]))
data = bytearray(open(spec["path"], "rb").read())
for e in spec["entries"]:
    if e["corrupt"]:
        raw = base64.b64decode(e["data"])
        at = data.find(raw[:16] if len(raw) >= 16 else raw)
        if at < 0 or e["deflate"]:
            sys.exit("corrupt entries must be stored and findable")
        data[at + len(raw) // 2] ^= 0xFF
open(spec["path"], "wb").write(bytes(data))
)PY";
}

bool make_zip(const QString &path, const QList<ZipEntry> &entries)
{
    QJsonArray list;
    for (const ZipEntry &e : entries) {
        QJsonObject o;
        o["name"] = e.name;
        o["data"] = QString::fromLatin1(e.data.toBase64());
        o["mode"] = e.mode;
        o["deflate"] = e.deflate;
        o["corrupt"] = e.corrupt;
        list.append(o);
    }
    QJsonObject spec;
    spec["path"] = path;
    spec["entries"] = list;
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        qWarning("python3 not found");
        return false;
    }
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kZipScript)});
    if (!p.waitForStarted(30000))
        return false;
    p.write(QJsonDocument(spec).toJson());
    // json.load reads to the end of its input; with the channel left open, Python would wait for
    // more until the 60 second limit ran out.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("zip fixture failed: %s", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

SigningKey::SigningKey() : m_key(nullptr)
{
    EVP_PKEY *key = nullptr;
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (ctx && EVP_PKEY_keygen_init(ctx) == 1)
        EVP_PKEY_keygen(ctx, &key);
    // Freeing a null context does nothing, so a failed allocation needs no branch of its own.
    EVP_PKEY_CTX_free(ctx);
    m_key = key;
}

SigningKey::~SigningKey() { EVP_PKEY_free(static_cast<EVP_PKEY *>(m_key)); }

QByteArray SigningKey::public_pem() const
{
    BIO *bio = BIO_new(BIO_s_mem());
    QByteArray pem;
    if (bio && PEM_write_bio_PUBKEY(bio, static_cast<EVP_PKEY *>(m_key)) == 1) {
        char *data = nullptr;
        long n = BIO_get_mem_data(bio, &data);
        // The pointer leads into the BIO's own buffer, so the bytes are copied before BIO_free
        // releases it.
        pem = QByteArray(data, int(n));
    }
    BIO_free(bio);
    return pem;
}

QByteArray SigningKey::sign(const QByteArray &data) const
{
    // An Ed25519 signature is 64 bytes long; len goes in as the room available and comes back as
    // the bytes written.
    QByteArray sig(64, '\0');
    size_t len = size_t(sig.size());
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // No digest is named because Ed25519 hashes the message itself, and it is signed in one call
    // because the scheme has no incremental update.
    bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY *>(m_key)) == 1 &&
              EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(sig.data()), &len,
                             reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size())) == 1;
    EVP_MD_CTX_free(ctx);
    return ok ? sig.left(int(len)) : QByteArray();
}

bool SigningKey::sign_file(const QString &path) const
{
    const QByteArray sig = sign(read_file(path));
    return !sig.isEmpty() && write_file(path + QStringLiteral(".sig"), sig);
}

bool write_file(const QString &path, const QByteArray &bytes, int mode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    // Starts from no rights at all, so the result depends on mode alone: 0755 sets all seven flags
    // below, 0644 just the owner's read and write and the two other read flags.
    QFileDevice::Permissions p;
    if (mode & 0400) p |= QFileDevice::ReadOwner;
    if (mode & 0200) p |= QFileDevice::WriteOwner;
    if (mode & 0100) p |= QFileDevice::ExeOwner;
    if (mode & 0040) p |= QFileDevice::ReadGroup;
    if (mode & 0010) p |= QFileDevice::ExeGroup;
    if (mode & 0004) p |= QFileDevice::ReadOther;
    if (mode & 0001) p |= QFileDevice::ExeOther;
    return f.setPermissions(p);
}

// An empty result stands both for an empty file and for one that could not be opened.
QByteArray read_file(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
