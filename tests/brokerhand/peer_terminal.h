// A trading terminal as a trader meets it, for judging the driver by what the terminal really
// did. Built from the terminals' windows and from how terminals behave, not from the driver's
// waits: a press may draw a confirmation that rounds what was typed, several pop-ups in any
// order at any delay, pop-ups about other things at any moment, a refusal seconds later, or no
// answer at all; a press that comes while one is being answered is queued, dropped or taken at
// once. Everything the terminal did goes into its book.
#pragma once
#include "desktop.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <functional>

// A span of milliseconds a delay is drawn from.
struct PeerSpan {
    int lo = 0, hi = 0;
};

// What a terminal does with a press that comes while it still answers another one.
enum class PeerBusy { Queue, Drop, Accept };
// Which of code, price and amount its confirmation shows (a field it changed is always shown).
enum class PeerShows { All, Some, None };

struct PeerHabits {
    PeerBusy busy = PeerBusy::Queue;
    bool code_box = true;          // TDX: its own "AfxWnd42" code box takes typed characters
    bool asks = true;              // a confirmation before it sends
    PeerSpan confirm_ms{0, 30};
    PeerShows shows = PeerShows::All;
    bool one_static = false;       // the confirmation's lines share one Static
    bool side_ok = false;          // TDX: its confirmation's button says "买入确认"/"卖出确认", not "确认"
    // its confirmation rounds the amount down to a lot of 100 and the price to the tick, shows
    // that and sends it so (a terminal that does not ask sends what was typed)
    bool rounds = false;
    bool fills = true;             // puts its own price into the price box once the code is complete
    PeerSpan fill_ms{0, 30};
    bool clears = false;           // empties its amount box once it took an order
    bool tells_taken = true;       // TDX: a notice with the contract number once an order is taken
    PeerSpan taken_ms{0, 150};
    int refuses_pct = 0;           // of confirmed orders refused instead of sent
    PeerSpan refuse_ms{0, 150};    // after the confirmation (or the press, when it does not ask)
    int reminds_pct = 0;           // of presses that also get a reminder, before or after the answer
    PeerSpan remind_ms{0, 500};
    bool one_at_a_time = false;    // its pop-ups wait until the one on screen is closed

    // One prompt confirmation showing what was typed, one prompt notice, nothing else.
    static PeerHabits tame();
    // Anything terminals do.
    static PeerHabits draw(QRandomGenerator &rng);
    QString describe() const;
};

// One line of a terminal's book.
struct PeerEntry {
    enum Kind {
        Pressed,    // its order button was pressed (the boxes as they were then)
        Dropped,    // the press came while it was busy and was ignored
        Handled,    // it took up the press (the boxes as they were then)
        Shown,      // a pop-up opened
        Closed,     // a pop-up was closed
        Sent,       // an order went to the exchange, as sent
        Confirmed,  // a confirmation was confirmed
        Cancelled,  // a confirmation was turned down or closed
    };
    enum Role { NoRole, Confirmation, Taken, Refusal, Reminder, Unrelated };
    Kind kind = Pressed;
    qint64 at_ms = 0;  // since the terminal started
    int press = 0;  // 1, 2, ...; 0 for a pop-up about nothing pressed
    int call = 0;   // the caller's tag when the press came
    Role role = NoRole;
    bool buy = true;
    QString code, price, amount, text;
    QString describe() const;
};

// What a terminal calls its pop-ups and says in them.
struct PeerWords {
    QString confirm_buy, confirm_sell;  // confirmation captions
    QString ok;                         // its confirmation's button
    QString ok_buy, ok_sell;            // the same when it names the side (habits.side_ok)
    QString notice;                     // caption of its notices
    QString taken;                      // %1 the contract number; empty: it never says so
    QString refused;                    // what a refusal begins with
    QString short_buy, short_sell;      // the buyer's and the seller's want
    QStringList reasons;                // other reasons for a refusal
};

class PeerTerminal {
public:
    virtual ~PeerTerminal();
    PeerTerminal(const PeerTerminal &) = delete;
    PeerTerminal &operator=(const PeerTerminal &) = delete;

    // The title a caller passes to the driver (GBK).
    virtual QByteArray title() const = 0;
    // Whether a caller can find it; a terminal that is being logged in again cannot.
    virtual void set_found(bool found) = 0;

    void set_habits(const PeerHabits &habits);
    PeerHabits habits() const;
    // Tags the presses that come from now on.
    void set_call(int call);
    // A pop-up about something else (a lost quote link, an announcement) after ms.
    void unrelated_after(int ms, const QString &text);

    QList<PeerEntry> book() const;
    QString book_text() const;

protected:
    struct Boxes {
        QString code, price, amount;
    };
    PeerTerminal(const QByteArray &process, quint32 seed, const PeerWords &words);

    // The order button of a panel was pressed; read gives the panel's boxes, clear empties the
    // amount box.
    void pressed(bool buy, std::function<Boxes()> read, std::function<void()> clear);
    // A code box now holds code: the terminal's own price follows, unless the code changes first.
    void code_complete(const QString &code, std::function<QString()> code_now, std::function<void(QString)> set_price);
    // Runs fn after ms of the desktop's clock (at once when ms is 0 or less).
    void after(int ms, std::function<void()> fn);
    int draw(PeerSpan span);
    bool chance(int pct);

    DWORD m_pid = 0;
    HWND m_main = nullptr;
    int m_refusal_within_ms = 1 << 30;  // refusals come no later than this after the confirmation

private:
    struct Press {
        int number;
        bool buy;
        std::function<Boxes()> read;
        std::function<void()> clear;
    };
    struct Notice {
        int press;
        PeerEntry::Role role;
        QString text;
    };
    void handle(const Press &p);
    void confirm(const Press &p, const Boxes &shown, const QStringList &changed);
    void take(const Press &p, const Boxes &order);
    void done_with(int press);
    void notice_after(int ms, int press, PeerEntry::Role role, const QString &text);
    void show(const Notice &n);
    void next_notice();
    // A top-level "#32770" window with the caption, a Static per line (or one for all) and the
    // buttons; a button ends it with its action, the close message with on_close.
    HWND dialog(const QString &caption, const QStringList &lines, bool one_static,
                const QList<QPair<QString, std::function<void()>>> &buttons, std::function<void()> on_close);
    void note(PeerEntry e);
    void note_order(PeerEntry::Kind kind, int press, bool buy, const Boxes &order);
    QString reminder();
    PeerEntry entry(PeerEntry::Kind kind, int press) const;

    const PeerWords m_words;
    PeerHabits m_habits;
    QRandomGenerator m_rng;
    qint64 m_born_ms = 0;
    int m_call = 0;
    int m_presses = 0;
    int m_contract;
    QList<int> m_answering;      // presses taken up whose confirmation is not answered yet
    QList<Press> m_queue;        // presses waiting for those
    QList<Notice> m_waiting;     // pop-ups waiting for the one on screen
    HWND m_notice_open = nullptr;
    QList<int> m_press_calls;    // the call of each press, by number - 1
    QList<PeerEntry> m_book;
};
