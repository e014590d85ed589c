/*
 * Keeps a pane's last picture until its key, size or pixel ratio changes; the new key is stored
 * before painting, so the caller must paint the returned picture.
 */
#include "pane_layer.h"

#include <QWidget>

// The length goes in ahead of the characters, so "ab" then "c" and "a" then "bc" give different
// keys.
PaneKey &PaneKey::operator<<(const QString &text)
{
    *this << text.size();
    m_bytes.append(reinterpret_cast<const char *>(text.constData()), text.size() * int(sizeof(QChar)));
    return *this;
}

QImage *PaneLayer::stale(const QWidget *widget, const PaneKey &key)
{
    const qreal ratio = widget->devicePixelRatioF();
    const QSize size = widget->size() * ratio;
    if (size.isEmpty()) {
        clear();
        return nullptr;
    }
    if (!m_image.isNull() && m_image.size() == size && m_image.devicePixelRatio() == ratio && m_key == key.bytes())
        return nullptr;
    if (m_image.size() != size)
        m_image = QImage(size, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Qt::black);
    m_key = key.bytes();
    return &m_image;
}

void PaneLayer::clear()
{
    m_image = QImage();
    m_key.clear();
}
