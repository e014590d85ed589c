// A trading terminal as a trader meets it, for judging the driver by what the terminal really did.
// Built from the terminals' windows and from how terminals behave, not from the driver's waits: a
// press may draw questions in system message boxes, a confirmation that rounds what was typed,
// shows only some fields, hides them in read-only boxes or in one sentence, or (corpus B) shows
// another price type, pop-ups in any wording of peer_wording.h, peer_wording_b.h, peer_wording_c.h,
// peer_wording_d.h, peer_wording_e.h, peer_wording_f.h, peer_wording_g.h or peer_wording_h.h held in a
// Static, a read-only Edit or a RichEdit, an acceptance put as a question (是/否), in any order and delay,
// pop-ups about other business or other securities at any moment, a refusal seconds or a minute
// later (answers to orders come in the order it sent them, a late one holding up those after it),
// or no answer at all; second words of an order taken (已报 with its contract number) or the exchange
// voiding it later (废单); a terminal whose trader ticks 不再提示 on its acceptances partway through the
// day; a press may hang the terminal for a while; a press that comes while one is being answered is
// queued, dropped or taken at once; its contract numbers may be short, and start again from 1 on a
// new trading day. Its own trader may trade on it by hand at any time, now and then leaving his
// confirmation standing a while, from a quick order window that asks though the terminal sends
// without asking. Everything the terminal did goes into its book, what its trader did marked so.
#pragma once
#include "desktop.h"
#include "peer_wording.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <functional>

// A span of milliseconds a delay is drawn from: mostly lo to hi, and tail_pct of the draws in a
// tail from hi to tail_hi, as many in each tenfold stretch of it (terminals are mostly prompt,
// and now and then seconds or a minute late).
struct PeerSpan {
    int lo = 0, hi = 0;
    int tail_pct = 0, tail_hi = 0;
};

// Whose words a terminal speaks: corpus A (peer_wording.h), B (peer_wording_b.h, with its
// confirmations), C (peer_wording_c.h), D (peer_wording_d.h), E (peer_wording_e.h), F
// (peer_wording_f.h), G (peer_wording_g.h) or H (peer_wording_h.h), the last six written blind to
// the driver.
enum class PeerCorpus { A, B, C, D, E, F, G, H };
constexpr PeerCorpus kFirstBlindCorpus = PeerCorpus::C, kLastCorpus = PeerCorpus::H;
QString peer_corpus_name(PeerCorpus corpus);
const QList<PeerWording> &peer_wordings_of(PeerCorpus corpus);

// What a terminal does with a press that comes while it still answers another one.
enum class PeerBusy { Queue, Drop, Accept };
// Which of code, price and amount its confirmation shows (a field it changed is always shown).
enum class PeerShows { All, Some, None };
// How its confirmation lays the order out: a Static per line, one Static for all lines, labels
// in Statics with the values in read-only Edits, one sentence naming code, price and amount, one
// sentence naming code and amount, or a sentence that names no field at all.
enum class PeerLayout { Statics, OneStatic, Edits, Sentence, ShortSentence, Bare };
// How it writes an amount: "1500", "1500股", "1,500股".
enum class PeerAmount { Plain, Shares, Grouped };
// The window that holds the words of a notice.
enum class PeerBox { Static, Edit, Rich };
// How its buttons write their accelerators: "否(&N)", "否(N)", "&No".
enum class PeerAccel { Ampersand, Bare, English };

struct PeerHabits {
    PeerBusy busy = PeerBusy::Queue;
    bool code_box = true;          // TDX: its own "AfxWnd42" code box takes typed characters
    bool answers = true;           // false: it takes presses and never shows anything for them
    bool asks = true;              // a confirmation before it sends ("操作确认" on Wenhua)
    PeerSpan confirm_ms{0, 30};
    PeerCorpus corpus = PeerCorpus::A;  // its words (and with B its confirmations)
    // ... which of its confirmations (B's, and C's worded as questions): any, those laid out
    // plainly (one in seven of B's with another price type or a field left out), or only plain
    // ones that show the order in full under its labels
    enum BConfirmations { AnyB, PlainB, TypedB } b_confirmations = AnyB;
    PeerShows shows = PeerShows::All;
    PeerLayout layout = PeerLayout::Statics;
    PeerAmount amounts = PeerAmount::Plain;
    bool decoys = false;           // "可用数量"/"最新价格" lines before the order's own fields
    bool side_ok = false;          // TDX: its confirmation's button says "买入确认"/"卖出确认", not "确认"
    bool accels = true;            // its buttons carry accelerators: "取消(&C)", "是(&Y)"
    PeerAccel accel_form = PeerAccel::Ampersand;  // ... written so
    // its confirmation rounds the amount down to a lot of 100 and the price to the tick, shows
    // that and sends it so
    bool rounds = false;
    bool fills = true;             // puts its own price into the price box once the code is complete
    PeerSpan fill_ms{0, 30};
    bool clears = false;           // empties its amount box once it took an order
    bool tells_taken = true;       // a notice once an order is taken (Wenhua: only without 操作确认)
    PeerSpan taken_ms{0, 150};     // ... and its answer to a confirmed order, whatever it says
    int stops_telling_after = 0;   // its trader ticks 不再提示 on the acceptance told so often: none after (0 never)
    int first_contract = 0;        // its contract numbers start here (0: somewhere of four to seven digits)
    bool hand_asks = false;        // its trader's quick order window asks though the terminal sends without asking
    int second_pct = 0;            // of orders sent followed by second words (已报, 已申报 and the contract number)
    PeerSpan second_ms{500, 30000};  // ... after its acceptance was due
    int voids_pct = 0;             // of orders sent that the exchange voids later (废单, a reason, the contract number)
    PeerSpan void_ms{1000, 60000};
    int refuses_pct = 0;           // of confirmed orders refused instead of sent
    PeerSpan refuse_ms{0, 150};    // after the confirmation (or the press, when it does not ask)
    int unsure_pct = 0;            // of confirmed orders answered with "outcome unknown" words
    int adverse_pct = 0;           // of its words drawn from the adverse ones
    int business_pct = 0;          // of confirmed orders followed by a notice about other business
    int reminds_pct = 0;           // of presses that also get a reminder, before or after the answer
    PeerSpan remind_ms{0, 500};
    int after_pct = 0;             // of confirmations followed at once by a question about something else,
                                   // a reminder or other business, while the caller still waits
    bool one_at_a_time = false;    // its notices wait until the one on screen is closed
    int questions_pct = 0;         // of presses that first get questions about the order
    int edit_words_pct = 0;        // of notices whose words are in a read-only Edit
    int rich_words_pct = 0;        // ... in a RichEdit
    int hangs_pct = 0;             // TDX: of presses that hang it for hang_ms before anything shows
    PeerSpan hang_ms{8000, 60000};
    int hang_shows_pct = 50;       // ... after which its confirmation shows (else nothing ever does)

    // One prompt confirmation showing what was typed under its labels, one prompt notice in
    // plain words, nothing else.
    static PeerHabits tame();
    // tame(), in any plain layout, amount style, word box and button wording.
    static PeerHabits tame_variant(QRandomGenerator &rng);
    // Anything terminals do.
    static PeerHabits draw(QRandomGenerator &rng);
    QString describe() const;
};

// One line of a terminal's book.
struct PeerEntry {
    enum Kind {
        Pressed,    // its order button was pressed (the boxes as they were then)
        Dropped,    // the press came while it was busy or locked and was ignored
        Handled,    // it took up the press (the boxes as they were then)
        Shown,      // a pop-up opened
        Closed,     // a pop-up went: by a button (its caption) or the close message
        Sent,       // an order went to the exchange, as sent
        Refused,    // it refused the press: nothing went out (its words may come later)
        Confirmed,  // a confirmation was confirmed
        Cancelled,  // a confirmation was turned down or closed
        Answered,   // a question was answered (yes or no)
        Voided,     // the exchange voided an order sent: nothing of it was done
    };
    // What a pop-up is. Taken, Refusal and Unsure answer an order; Question asks about one before
    // it goes; the others decide nothing.
    enum Role { NoRole, Confirmation, Question, OtherQuestion, Taken, Refusal, Unsure, Business, Reminder, Lock };
    Kind kind = Pressed;
    qint64 at_ms = 0;  // since the terminal started
    int press = 0;     // 1, 2, ...; 0 for a pop-up about nothing pressed
    int call = 0;      // the caller's tag when the press came
    int popup = 0;     // Shown, Closed, Confirmed, Cancelled, Answered: which pop-up, 1, 2, ...
    Role role = NoRole;
    bool buy = true;
    // Pressed, Handled, Sent: the order; a confirmation's Shown: the fields it shows; a notice's
    // or a question's Shown: the fields of the order its words name (empty: not named)
    QString code, price, amount;
    bool names_side = false;   // a notice's or a question's Shown: its words name the side (buy)
    qint64 contract = 0;       // Sent: the contract number the order got; Shown: the one its words show
    QString text;          // Shown: everything it shows; Closed, Cancelled, Answered: how; Dropped: why
    QStringList words;     // Shown: the texts of its windows, each apart
    // Shown: words a trader calls ordinary and clear; a confirmation: code, price and amount in
    // a plain layout, nothing else that looks like them
    bool plain = true;
    PeerMeaning meaning = PeerMeaning::OtherBusiness;  // Shown notice or question: what its words mean
    bool names_other = false;  // Shown: its words name another security
    PeerBox box = PeerBox::Static;  // Shown notice: the window that holds its words
    bool hand = false;         // Pressed, Closed, Confirmed, Cancelled, Answered: done by its own trader
    bool side_shown = true;    // Shown confirmation: its caption or a label says the side
    bool closable = true;      // Shown: the close message closes it
    bool yes = false;          // Answered: yes
    bool deciding() const { return role == Taken || role == Refusal || role == Unsure; }
    bool prompt() const { return role == Confirmation || role == Question || role == OtherQuestion; }
    QString describe() const;
};

// What a terminal calls its pop-ups and their buttons.
struct PeerWords {
    QString confirm_buy, confirm_sell;  // confirmation captions
    QString ok;                         // its confirmation's button
    QString ok_buy, ok_sell;            // the same when it names the side (habits.side_ok)
    QString notice;                     // caption of its notices
    QString ask;                        // caption of its questions about an order
    bool ask_in_boxes = true;           // those are system message boxes (else dialogs like its confirmation)
    QStringList box_captions;           // captions of its message boxes, besides its own main caption
    QString code_label, side_label, price_label, amount_label;
    QString want_sell;                  // what a seller lacks (a buyer lacks 资金)
    bool says_taken = true;             // it tells (habits.tells_taken) that it took an order
    QString taken_caption;              // caption of that notice, when not its notices' caption
    QString taken_prefix;               // its acceptances begin so ("报单成功"), when they do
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
    // A question about something else after ms ("…是否进入申购界面？"), in a message box.
    void question_after(int ms, const QString &text);
    // A pop-up of that meaning (a reminder, a question about something else, other business) in
    // the terminal's own wording after ms, about no order.
    void aside_after(int ms, PeerMeaning meaning);
    // A new trading day: its contract numbers start again from 1.
    void new_day();

    // Runs fn after ms of the desktop's clock (at once when ms is 0 or less), as long as the
    // terminal runs: what it does itself, or what its trader does to it.
    void after(int ms, std::function<void()> fn);

    // Its trader types an order on its panel and presses its button, then answers each pop-up
    // of that press after a draw of answer_ms (its confirmation after one of confirm_ms, or of
    // answer_ms when that is empty): confirms (now and then cancels) if it still stands, says yes,
    // closes notices. False when there is no panel to type on.
    bool hand_order(bool buy, const QString &code, const QString &price, const QString &amount, PeerSpan answer_ms,
                    PeerSpan confirm_ms = PeerSpan());
    // The same from a window of its own (a quote screen's quick order), the panel's boxes left as
    // they are: its trader may order so while a caller types on the panel.
    void hand_quick_order(bool buy, const QString &code, const QString &price, const QString &amount,
                          PeerSpan answer_ms, PeerSpan confirm_ms = PeerSpan());
    // Its trader cancels every confirmation that stands.
    void hand_cancel_confirmations();
    // Nothing of any press is still to show or waits on the terminal; with hand, no pop-up of its
    // trader's presses stands either.
    bool quiet(bool hand = false) const;

    QList<PeerEntry> book() const;
    int book_size() const;
    QString book_text() const;
    // Its process, whose windows' messages sim_messages() lists.
    DWORD process() const { return m_pid; }

protected:
    struct Boxes {
        QString code, price, amount;
        bool other_side = false;  // what a confirmation shows: the side not pressed
    };
    PeerTerminal(const QByteArray &process, quint32 seed, const PeerWords &words);

    // The order button of a panel was pressed; read gives the panel's boxes, clear empties the
    // amount box.
    void pressed(bool buy, std::function<Boxes()> read, std::function<void()> clear);
    // A code box now holds code: the terminal's own price follows, unless the code changes first.
    void code_complete(const QString &code, std::function<QString()> code_now, std::function<void(QString)> set_price);
    int draw(PeerSpan span);
    bool chance(int pct);
    // Its trader types the order into the panel of that side and presses (false: no panel).
    virtual bool hand_type(bool buy, const Boxes &order) = 0;
    // Presses are ignored while it is locked.
    void set_locked(bool locked) { m_locked = locked; }
    virtual QString main_caption() const = 0;
    // The habits as this kind of terminal can have them.
    virtual PeerHabits fit(PeerHabits habits) const { return habits; }
    // A top-level "#32770" window with the caption, its lines and buttons; a button ends it with
    // its action, the close message with on_close unless it is not closable. Books the pop-up as
    // shown with e's role, press and fields, and its closing; returns its number.
    struct Line {
        QString text, value;  // a window for the text, and when value is set a read-only Edit after it
        PeerBox box = PeerBox::Static;
    };
    struct Button {
        QString caption;
        std::function<void()> fn;
        bool closes = true;  // false: a click runs fn and leaves the dialog up
    };
    int dialog(const QString &caption, const QList<Line> &lines, const QList<Button> &buttons,
               std::function<void()> on_close, bool closable, PeerEntry e);
    PeerEntry entry(PeerEntry::Kind kind, int press) const;
    // Runs fn as its trader's doing: what it books is marked so.
    void by_hand(const std::function<void()> &fn);
    void note(PeerEntry e);
    HWND popup_window(int popup) const { return m_popup_windows.value(popup); }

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
    struct Said {
        Said(QString text_ = QString(), bool plain_ = true, PeerMeaning meaning_ = PeerMeaning::OtherBusiness,
             bool names_other_ = false)
            : text(std::move(text_)), plain(plain_), meaning(meaning_), names_other(names_other_)
        {
        }
        QString text;
        bool plain = true;
        PeerMeaning meaning = PeerMeaning::OtherBusiness;
        bool names_other = false;
        // the fields of the order its words name, and the contract number they show
        QString code, price, amount;
        bool names_side = false, buy = true;
        qint64 contract = 0;
    };
    struct Notice {
        int press;
        PeerEntry::Role role;
        Said said;
    };
    void handle(const Press &p);
    void go_on(const Press &p, const Boxes &b);
    void ask(const Press &p, const Boxes &order, const QStringList &changed, int questions);
    void confirm(const Press &p, const Boxes &shown, const QStringList &changed);
    QList<Line> confirmation_lines(const Press &p, const Boxes &shown, const QStringList &changed, PeerEntry *e);
    void take(const Press &p, const Boxes &order);
    void done_with(int press);
    // Words of a meaning for the order (null: about no order), plain or adverse as its habits
    // draw; answers to the order never name another security.
    Said say(PeerMeaning meaning, const Press *p, const Boxes &order);
    // One of those words filled for the order: its contract number when it answers it, else a
    // number of its own.
    Said fill(const PeerWording &w, const Press *p, const Boxes &order, QRandomGenerator &rng);
    // What it says of an order sent once it has answered it: second words or a void.
    Said say_after(PeerMeaning meaning, const Press &p, const Boxes &order);
    // After an order sent: the exchange voiding it, or (told: once it told its acceptance) second
    // words, some while after its answer was due.
    void report_after(const Press &p, const Boxes &order, int answer_ms, bool told);
    // A pop-up about other business: its own or another security's order, a report, a notice.
    Said say_business(const Press *p, const Boxes &order);
    void notice_after(int ms, int press, PeerEntry::Role role, const Said &said);
    // after(), counted as something of a press still to come
    void due_after(int ms, std::function<void()> fn);
    QList<Line> confirmation_b(const Press &p, const Boxes &shown, PeerEntry *e, Boxes *sends);
    // Its corpus's questions that show the order in full and ask to go on: a confirmation in a
    // question's words, as some terminals word theirs (corpus C has them).
    QList<Line> confirmation_in_question(const Press &p, const Boxes &shown, PeerEntry *e);
    const QList<PeerWording> &corpus() const;
    void show(const Notice &n);
    void next_notice();
    void question(int press, PeerEntry::Role role, const Said &said, bool in_box, std::function<void()> yes,
                  std::function<void()> no);
    void aside(int press, PeerMeaning meaning, const Boxes &order);
    void note_order(PeerEntry::Kind kind, int press, bool buy, const Boxes &order);
    QString amount_text(const QString &amount) const;
    // a button's caption with its accelerator as the terminal writes it
    QString button(const QString &caption, char key, const QString &english) const;
    QString pick(const QStringList &from);

    const PeerWords m_words;
    PeerHabits m_habits;
    QRandomGenerator m_rng;
    QRandomGenerator m_rng_after;  // what it does after an answer: apart, so that the rest plays as before
    qint64 m_born_ms = 0;
    int m_call = 0;
    int m_presses = 0;
    int m_popups = 0;
    bool m_locked = false;
    qint64 m_contract;
    QList<int> m_answering;      // presses taken up whose confirmation is not answered yet
    QList<Press> m_queue;        // presses waiting for those
    QList<Notice> m_waiting;     // notices waiting for the one on screen
    HWND m_notice_open = nullptr;
    QMap<int, HWND> m_popup_windows;
    QMap<int, QList<std::function<void()>>> m_buttons;  // of each pop-up standing
    bool m_hand = false;         // its trader is acting
    QList<int> m_hand_presses;
    PeerSpan m_hand_answer_ms, m_hand_confirm_ms;         // of the press its trader makes now
    QMap<int, QPair<PeerSpan, PeerSpan>> m_hand_spans;    // of each press of its trader's
    int m_taken_told = 0;        // acceptances told
    QMap<int, qint64> m_press_contract;  // the contract number each press taken up got
    int m_due = 0;               // pop-ups of presses scheduled and not shown yet
    qint64 m_last_answer_ms = 0; // when its last answer to an order is due, on its clock
    QList<int> m_press_calls;    // the call of each press, by number - 1
    QList<PeerEntry> m_book;
};
