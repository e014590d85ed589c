// Fixed-size text fields of records: read with their bound, written with their bound, always
// terminated. Local 8-bit text is GBK, never the locale's code page.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>

// Bytes of a field up to its first zero, never past cap.
QByteArray fixed_bytes(const char *field, size_t cap);

// Copies src into a field of cap bytes, zero-filling the rest; the last byte is always zero.
// Returns false (and still writes the truncated, terminated text) when src did not fit.
bool set_fixed_bytes(char *field, size_t cap, const QByteArray &src);

// Like set_fixed_bytes, but never cuts a GBK double-byte character in half.
bool set_fixed_gbk(char *field, size_t cap, const QByteArray &gbk);

QByteArray to_gbk(const QString &text);
QString from_gbk(const QByteArray &gbk);
QString from_gbk_field(const char *field, size_t cap);
// MD5 of the text's GBK bytes as 32 lowercase hex digits: how user names and passwords travel.
QByteArray md5_hex_gbk(const QString &text);

template <size_t N> QByteArray fixed_bytes(const char (&field)[N]) { return fixed_bytes(field, N); }
template <size_t N> bool set_fixed_bytes(char (&field)[N], const QByteArray &src) { return set_fixed_bytes(field, N, src); }
template <size_t N> QString from_gbk_field(const char (&field)[N]) { return from_gbk_field(field, N); }
