// A trading terminal as a trader meets it, for judging the driver by what the terminal really
// did. Built from the terminals' windows and from how terminals behave, not from the driver's
// waits: a press may draw a question, a confirmation that rounds what was typed, shows only some
// fields, hides them in read-only boxes or in one sentence, several pop-ups in any wording, order
// and delay, pop-ups about other business or other securities at any moment, a refusal seconds
// or a minute later, or no answer at all; a press that comes while one is being answered is
// queued, dropped or taken at once. Everything the terminal did goes into its book.
#pragma once
#include "desktop.h"

#include <QList>
#include <QMap>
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
// How its confirmation lays the order out: a Static per line, one Static for all lines, labels
// in Statics with the values in read-only Edits, or one sentence that leaves the price out.
enum class PeerLayout { Statics, OneStatic, Edits, Sentence };
// How it writes an amount: "1500", "1500股", "1,500股".
enum class PeerAmount { Plain, Shares, Grouped };

struct PeerHabits {
    PeerBusy busy = PeerBusy::Queue;
    bool code_box = true;          // TDX: its own "AfxWnd42" code box takes typed characters
    bool answers = true;           // false: it takes presses and never shows anything for them
    bool asks = true;              // a confirmation before it sends
    PeerSpan confirm_ms{0, 30};
    PeerShows shows = PeerShows::All;
    PeerLayout layout = PeerLayout::Statics;
    PeerAmount amounts = PeerAmount::Plain;
    bool decoys = false;           // "可用数量"/"最新价格" lines before the order's own fields
    bool side_ok = false;          // TDX: its confirmation's button says "买入确认"/"卖出确认", not "确认"
    // its confirmation rounds the amount down to a lot of 100 and the price to the tick, shows
    // that and sends it so (a terminal that does not ask sends what was typed)
    bool rounds = false;
    bool fills = true;             // puts its own price into the price box once the code is complete
    PeerSpan fill_ms{0, 30};
    bool clears = false;           // empties its amount box once it took an order
    bool tells_taken = true;       // TDX: a notice once an order is taken
    PeerSpan taken_ms{0, 150};     // ... and its answer to a confirmed order, whatever it says
    int refuses_pct = 0;           // of confirmed orders refused instead of sent
    PeerSpan refuse_ms{0, 150};    // after the confirmation (or the press, when it does not ask)
    int unsure_pct = 0;            // of confirmed orders answered with "outcome unknown" words
    int strange_pct = 0;           // of answers in words the driver's table does not know
    int business_pct = 0;         // of confirmed orders followed by a notice about other business
    int reminds_pct = 0;           // of presses that also get a reminder, before or after the answer
    PeerSpan remind_ms{0, 500};
    bool one_at_a_time = false;    // its pop-ups wait until the one on screen is closed
    // Wenhua: of presses that first get one to three questions in its "操作确认" ("…是否继续下单？")
    int questions_pct = 0;
    // TDX: of presses that first get a 是/否 question the close message does not close; never
    // drawn, so that a caller that knows nothing of 是/否 can still use draw()
    int yes_no_pct = 0;

    // One prompt confirmation showing what was typed, one prompt notice, nothing else.
    static PeerHabits tame();
    // tame(), in any layout a trader can read, any of the table's acceptance wordings, and (on
    // Wenhua) questions before the confirmation.
    static PeerHabits tame_variant(QRandomGenerator &rng);
    // Anything terminals do that the driver's manual describes, but yes_no_pct.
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
        Closed,     // a pop-up went: by a button (via its caption) or the close message
        Sent,       // an order went to the exchange, as sent
        Refused,    // it refused the press: nothing went out (its words may come later)
        Confirmed,  // a confirmation was confirmed
        Cancelled,  // a confirmation was turned down or closed
        Answered,   // a question was answered (yes)
    };
    // What a pop-up is. Taken, Refusal and Unsure answer an order; the others decide nothing.
    enum Role { NoRole, Confirmation, Question, Taken, Refusal, Unsure, Business, Reminder, Unrelated };
    Kind kind = Pressed;
    qint64 at_ms = 0;  // since the terminal started
    int press = 0;     // 1, 2, ...; 0 for a pop-up about nothing pressed
    int call = 0;      // the caller's tag when the press came
    int popup = 0;     // Shown, Closed, Confirmed, Cancelled, Answered: which pop-up, 1, 2, ...
    Role role = NoRole;
    bool buy = true;
    // Pressed, Handled, Sent: the order; a confirmation's Shown: the fields it shows under their
    // labels (empty when not shown so)
    QString code, price, amount;
    QString text;          // Shown: everything it shows; Closed, Cancelled, Answered: how
    QStringList words;     // Shown: the texts of its Statics
    bool known = true;     // Shown answer: in wording the driver's table knows
    bool readable = true;  // Shown confirmation: code, price and amount under their labels
    bool side_shown = true;  // Shown confirmation: its caption or a label says the side
    bool closable = true;  // Shown: the close message closes it
    bool yes = false;      // Answered: yes
    bool deciding() const { return role == Taken || role == Refusal || role == Unsure; }
    bool prompt() const { return role == Confirmation || role == Question; }
    QString describe() const;
};

// What a terminal calls its pop-ups and says in them.
struct PeerWords {
    QString confirm_buy, confirm_sell;  // confirmation captions
    QString ok;                         // its confirmation's button
    QString ok_buy, ok_sell;            // the same when it names the side (habits.side_ok)
    QString notice;                     // caption of its notices
    QString ask;                        // caption of its questions
    QString yes, no;                    // their buttons
    bool yes_no = false;                // its questions are 是/否 that the close message leaves
    QString code_label, side_label, price_label, amount_label;
    // answers; %1 a contract number, %2 what the order wanted (资金 or 股份)
    QStringList taken, taken_strange;
    QStringList refused, refused_strange;
    QStringList unsure, unsure_strange;
    QStringList questions;              // %1 买入 or 卖出
    QString want_sell;                  // what a seller lacks (a buyer lacks 资金)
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
    // Milliseconds since the terminal started, the clock of its book.
    qint64 clock_ms() const;
    // A pop-up about something else (a lost quote link, an announcement) after ms.
    void unrelated_after(int ms, const QString &text);
    // A question about something else after ms ("…是否进入申购界面？"); on TDX a 是/否 one.
    void question_after(int ms, const QString &text);

    QList<PeerEntry> book() const;
    int book_size() const;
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
        bool known;
    };
    // A line of a pop-up: a Static, and when value is set a read-only Edit after it.
    struct Line {
        QString text, value;
    };
    using Buttons = QList<QPair<QString, std::function<void()>>>;
    void handle(const Press &p);
    void ask(const Press &p, const Boxes &order, const QStringList &changed, int questions);
    void confirm(const Press &p, const Boxes &shown, const QStringList &changed);
    QList<Line> confirmation_lines(const Press &p, const Boxes &shown, const QStringList &changed, PeerEntry *e);
    void take(const Press &p, const Boxes &order);
    void done_with(int press);
    void notice_after(int ms, int press, PeerEntry::Role role, const QString &text, bool known = true);
    // One of the known or the strange wordings, with the contract number and the want filled in.
    QString say(const QStringList &known, const QStringList &strange, bool buy, bool *is_known);
    void show(const Notice &n);
    void next_notice();
    void question(int press, const QString &text, std::function<void()> yes, std::function<void()> no);
    // A top-level "#32770" window with the caption, its lines and buttons; a button ends it
    // with its action, the close message with on_close unless it is not closable. Books the
    // pop-up as shown with e's role, press and fields, and its closing; returns its number.
    int dialog(const QString &caption, const QList<Line> &lines, const Buttons &buttons,
               std::function<void()> on_close, bool closable, PeerEntry e);
    void note(PeerEntry e);
    void note_order(PeerEntry::Kind kind, int press, bool buy, const Boxes &order);
    QString amount_text(const QString &amount) const;
    QString pick(const QStringList &from);
    QString pick_reminder();
    PeerEntry entry(PeerEntry::Kind kind, int press) const;

    const PeerWords m_words;
    PeerHabits m_habits;
    QRandomGenerator m_rng;
    qint64 m_born_ms = 0;
    int m_call = 0;
    int m_presses = 0;
    int m_popups = 0;
    qint64 m_contract;
    QList<int> m_answering;      // presses taken up whose confirmation is not answered yet
    QList<Press> m_queue;        // presses waiting for those
    QList<Notice> m_waiting;     // pop-ups waiting for the one on screen
    HWND m_notice_open = nullptr;
    QMap<int, HWND> m_popup_windows;
    QList<int> m_press_calls;    // the call of each press, by number - 1
    QList<PeerEntry> m_book;
};
