// The picture a chart pane painted last, kept with a key of everything it was painted from: a
// paint whose key is unchanged copies the picture instead of drawing the bars, grid and labels
// again. The key holds values, not addresses, so a change of any of them repaints.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <type_traits>

class QWidget;

class PaneKey {
public:
    template <class T> PaneKey &operator<<(T value)
    {
        static_assert(std::is_arithmetic<T>::value, "plain numbers only");
        m_bytes.append(reinterpret_cast<const char *>(&value), int(sizeof value));
        return *this;
    }
    PaneKey &operator<<(const QString &text);
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

class PaneLayer {
public:
    // The picture to paint anew (black, the widget's size and pixel ratio) when the kept one was
    // painted from another key or for another size; null when the kept one is current.
    QImage *stale(const QWidget *widget, const PaneKey &key);
    const QImage &image() const { return m_image; }
    void clear();

private:
    QImage m_image;
    QByteArray m_key;
};
