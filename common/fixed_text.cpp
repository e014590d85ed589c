/*
 * Moves text between byte arrays and fixed-size, zero-padded record fields, and converts between
 * QString and GBK. Writers truncate and report it by their result.
 */
#include "fixed_text.h"

#include <QCryptographicHash>
#include <QTextCodec>
#include <cstring>

QByteArray fixed_bytes(const char *field, size_t cap)
{
    const void *end = std::memchr(field, 0, cap);
    // A field without a zero is full, so all cap bytes count.
    size_t n = end ? size_t(static_cast<const char *>(end) - field) : cap;
    return QByteArray(field, int(n));
}

bool set_fixed_bytes(char *field, size_t cap, const QByteArray &src)
{
    // Without this, cap - 1 would wrap round to a huge size.
    if (cap == 0)
        return src.isEmpty();
    // With cap 4, "abcdef" is stored as "abc" plus a zero, and the result is false.
    size_t n = std::min(size_t(src.size()), cap - 1);
    std::memcpy(field, src.constData(), n);
    std::memset(field + n, 0, cap - n);
    return size_t(src.size()) <= cap - 1;
}

bool set_fixed_gbk(char *field, size_t cap, const QByteArray &gbk)
{
    if (cap == 0)
        return gbk.isEmpty();
    size_t n = 0;
    const size_t limit = cap - 1;
    const size_t len = size_t(gbk.size());
    while (n < len) {
        // A lead byte takes its follower along: two double-byte characters with limit 3 stop at n
        // = 2.
        size_t step = (static_cast<unsigned char>(gbk[int(n)]) >= 0x81 && n + 1 < len) ? 2 : 1;
        if (n + step > limit)
            break;
        n += step;
    }
    std::memcpy(field, gbk.constData(), n);
    std::memset(field + n, 0, cap - n);
    return n == len;
}

static QTextCodec *gbk_codec()
{
    static QTextCodec *codec = QTextCodec::codecForName("GBK");
    return codec;
}

QByteArray to_gbk(const QString &text) { return gbk_codec()->fromUnicode(text); }

QString from_gbk(const QByteArray &gbk) { return gbk_codec()->toUnicode(gbk); }

QString from_gbk_field(const char *field, size_t cap) { return from_gbk(fixed_bytes(field, cap)); }

QByteArray md5_hex_gbk(const QString &text)
{
    return QCryptographicHash::hash(to_gbk(text), QCryptographicHash::Md5).toHex();
}
